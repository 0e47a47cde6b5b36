#!/usr/bin/env python3
"""The web build in a real browser: headless chromium, driven over its DevTools protocol, plays
the page served from a local server the way a phone would.

usage: browser_test.py SITE OUT_DIR --dustup PROGRAM --services SERVER [--figures FILE.json]
  SITE     the web build's site folder (build/web/site)
  OUT_DIR  where the screenshots and the page's replays go
  PROGRAM  the native dustup, which replays what the page recorded
  SERVER   dustup-services, which serves the page and the services API from one port
Exits 0 when every check held, 1 at the first that failed, 77 (skipped) without chromium or
without a web build.
"""
import argparse
import base64
import http.client
import json
import os
import shutil
import socket
import re
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 2400, 1080  # a phone held sideways
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)
    print("ok:", what, flush=True)


class Server:
    """dustup-services serving the site and the API from one port (0: a free one), over a SQLite
    file of its own; from a network address with --lan, as `./run web --lan` serves it."""

    program = None  # dustup-services, from --services

    def __init__(self, site, host="127.0.0.1"):
        self.work = tempfile.mkdtemp(prefix="dustup-services-")
        flags = ["--port", "0", "--site", site, "--database", "sqlite:" + os.path.join(self.work, "services.sqlite"),
                 "--content", os.path.join(ROOT, "content")]
        if host != "127.0.0.1":
            flags += ["--host", host, "--lan"]
        self.log = os.path.join(self.work, "server.log")
        self.process = subprocess.Popen([Server.program] + flags, stdout=subprocess.PIPE,
                                        stderr=open(self.log, "w"), text=True)
        found = re.search(r":(\d+)/v1", self.process.stdout.readline())
        if not found:
            raise Failed("dustup-services did not start: " + open(self.log).read()[-500:])
        self.port = int(found.group(1))
        self.url = f"http://{host}:{self.port}/"
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def shutdown(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        shutil.rmtree(self.work, ignore_errors=True)


def start_server(site, host="127.0.0.1"):
    server = Server(site, host)
    return server, server.url


def lan_addresses():
    """The machine's address on its network: the interface a packet out would take (none is sent)."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))
            found = s.getsockname()[0]
    except OSError:
        return []
    return [] if found.startswith("127.") else [found]


# --- pictures ---------------------------------------------------------------------------------

def png_pixels(data):
    """(width, height, channels, rows) of an 8-bit, non-interlaced PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0
            channels = {2: 3, 6: 4, 0: 1, 4: 2}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def picture_summary(data):
    """Distinct colours and the share of pixels that are not black, over a sample grid."""
    width, height, channels, rows = png_pixels(data)
    colours, lit, seen = set(), 0, 0
    for y in range(0, height, 7):
        row = rows[y]
        for x in range(0, width, 7):
            px = row[x * channels:x * channels + 3]
            colours.add(px)
            lit += max(px) > 24
            seen += 1
    return width, height, len(colours), lit / seen


# --- driving the page -------------------------------------------------------------------------

class Game:
    def __init__(self, page):
        self.page = page
        self.rect = None

    def query(self, path=""):
        return self.page.evaluate(f"JSON.stringify(window.dustup && window.dustup.query({json.dumps(path)}))")

    def state(self, path=""):
        text = self.query(path)
        return json.loads(text) if text else None

    def wait(self, predicate, what, seconds=20, path=""):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            s = self.state(path)
            if s and predicate(s):
                return s
            self.page.pump(0.05)
        raise Failed(f"timed out waiting for {what}")

    def to_css(self, at):
        left, top, width, height = self.page.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        return left + at[0] * width, top + at[1] * height

    def touch(self, kind, points):
        self.page.send("Input.dispatchTouchEvent", type=kind,
                       touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                    for i, (x, y) in points])

    def tap(self, path):
        # Shown and placed: a panel switched on between frames is anchored in the next frame.
        def shown(s):
            o = s.get("object")
            return o and o["active"] and all(0 <= v <= 1 for v in o["at"])
        s = self.wait(shown, f"{path} to show", path=path)
        x, y = self.to_css(s["object"]["at"])
        self.touch("touchStart", [(0, (x, y))])
        self.page.pump(0.15)
        self.touch("touchEnd", [])
        self.page.pump(0.15)


def hold(page, width, height, ratio=1):
    """The phone's screen: held sideways when wider than tall, else upright."""
    sideways = width > height
    page.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio, mobile=True,
              screenOrientation={"type": "landscapePrimary" if sideways else "portraitPrimary",
                                 "angle": 90 if sideways else 0})


def open_game(page, url, width=WIDTH, height=HEIGHT, ratio=1, insets=None):
    page.send("Runtime.enable")
    page.send("Log.enable")
    page.send("Page.enable")
    hold(page, width, height, ratio)
    if insets:
        page.send("Emulation.setSafeAreaInsetsOverride", insets=insets)
    page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.send("Page.navigate", url=url)
    return page


def choose_level_one(game):
    """From the character panel: a character, the level button and level one, with taps."""
    game.wait(lambda s: s["object"] and s["object"]["active"], "the character panel", path="Canvas/CharacterPanel")
    game.tap("Canvas/CharacterPanel/GoodButton")
    game.tap("Canvas/CharacterPanel/LevelButton")
    game.tap("Canvas/LevelPanel/LevelOneButton")
    return game.wait(lambda s: s["scene"] == 1 and s.get("player") and s["enemies"], "level one", seconds=30)


CANVAS_BOX = ("(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
              " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")


def screenshot(page, path):
    raw = base64.b64decode(page.send("Page.captureScreenshot", format="png")["data"])
    with open(path, "wb") as f:
        f.write(raw)
    return raw


def play_level_one(browser, url, out_dir, figures):
    page, page_id = browser.first_page()
    open_game(page, url)
    game = Game(page)
    game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, "the menu's first frames", seconds=60)
    figures["first_menu_frame_ms"] = round(page.evaluate("window.dustup.firstFrameAt"))
    figures["start_marks_ms"] = {k: round(v) for k, v in json.loads(page.evaluate("JSON.stringify(window.dustup.startMarks)")).items()}
    check(page.evaluate("document.getElementById('loading').style.display") == "none", "the loading bar went")
    left, top, width, height, _, _ = page.evaluate(CANVAS_BOX)
    check([left, top, width, height] == [0, 0, WIDTH, HEIGHT],
          f"the canvas covers the whole screen ({width:.0f}x{height:.0f} at {left:.0f},{top:.0f})")

    sound = "(window.Module && Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'"
    # Headless chromium lets pages play sound at once; a phone's browser holds it back until a
    # gesture, as it is held here.
    page.evaluate("Module.SDL2.audioContext.suspend()")
    check(page.evaluate(sound) == "suspended", "the sound is held back before the first touch")
    game.tap("Canvas/MainPanel/PlayButton")
    end = time.monotonic() + 5
    while time.monotonic() < end and page.evaluate(sound) != "running":
        page.pump(0.05)
    check(page.evaluate(sound) == "running", "the first touch started the sound")
    page.evaluate("Module.SDL2.audioContext.suspend()")
    choose_level_one(game)
    check(True, "Play, a character and level one picked with taps")
    page.pump(0.5)

    frames_before, clock = game.state()["frames"], time.monotonic()
    page.pump(3)
    figures["level_one_fps"] = round((game.state()["frames"] - frames_before) / (time.monotonic() - clock), 1)

    shot = screenshot(page, os.path.join(out_dir, "web-level-one-2400x1080.png"))
    w, h, colours, lit = picture_summary(shot)
    check(w == WIDTH and h == HEIGHT and colours > 40 and lit > 0.3,
          f"level one's screenshot is a picture ({w}x{h}, {colours} colours, {lit:.0%} lit)")

    # One finger drives the joystick right; a second finger is held on the nearest enemy.
    s = game.state("Canvas/Joystick")
    start = s["player"]["world"]
    stick = game.to_css(s["object"]["at"])
    player_at = s["player"]["at"]
    enemy = min(s["enemies"], key=lambda e: (e[0] - player_at[0]) ** 2 + (e[1] - player_at[1]) ** 2)
    target = game.to_css(enemy)
    shots0, hits0, touches0 = s.get("shots", 0), s.get("hits", 0), s["touches"]
    game.touch("touchStart", [(0, stick)])
    page.pump(0.1)
    pushed = (stick[0] + 60, stick[1])
    game.touch("touchMove", [(0, pushed)])
    page.pump(0.1)
    game.touch("touchStart", [(0, pushed), (1, target)])
    moved = shot_and_hit = None
    end = time.monotonic() + 6
    while time.monotonic() < end:
        page.pump(0.2)
        s = game.state()
        moved = abs(s["player"]["world"][0] - start[0]) > 0.2
        shot_and_hit = s.get("shots", 0) > shots0 and s.get("hits", 0) > hits0
        if s["enemies"] and not shot_and_hit:
            # The second finger follows the nearest enemy, as a player's would.
            p = s["player"]["at"]
            nearest = min(s["enemies"], key=lambda e: (e[0] - p[0]) ** 2 + (e[1] - p[1]) ** 2)
            target = game.to_css(nearest)
            game.touch("touchMove", [(0, pushed), (1, target)])
        if moved and shot_and_hit:
            break
    game.touch("touchEnd", [(0, pushed)])
    page.pump(0.1)
    game.touch("touchEnd", [])
    page.pump(0.2)
    s = game.state()
    check(moved, f"the joystick finger moved the character ({start[0]:.2f} -> {s['player']['world'][0]:.2f})")
    check(s.get("shots", 0) > shots0, f"the second finger fired ({s.get('shots', 0) - shots0} shots)")
    check(s.get("hits", 0) > hits0, f"a shot hit an enemy ({s.get('hits', 0) - hits0} hits)")
    grew = {phase: s["touches"][phase] - touches0[phase] for phase in ("began", "moved", "stationary", "ended")}
    check(all(n > 0 for n in grew.values()), f"the fingers came through in every phase {grew}")

    # The browser takes a finger away (touchcancel): the game sees it cancelled, not lifted.
    game.touch("touchStart", [(0, stick)])
    page.pump(0.2)
    before = game.state()["touches"]
    game.touch("touchCancel", [])
    after = game.wait(lambda s: s["touches"]["cancelled"] > before["cancelled"], "a cancelled touch")["touches"]
    check(after["ended"] == before["ended"], "a cancelled touch reaches the game as cancelled")
    portrait_turn(page, game, out_dir)
    return page, page_id, game


def portrait_turn(page, game, out_dir):
    """The phone turned upright mid-level: the game asks to turn it back, in its own drawing, and
    holds the level still, taps and all; turned sideways again the level goes on from there."""
    before = game.wait(lambda s: s["timeScale"] == 1, "the level running")
    hold(page, HEIGHT, WIDTH)
    s = game.wait(lambda s: s["timeScale"] == 0, "the level to hold while the phone is upright")
    held = s["player"]["world"]
    page.pump(0.5)
    w, h, colours, lit = picture_summary(screenshot(page, os.path.join(out_dir, "web-turn-upright.png")))
    check(w == HEIGHT and h == WIDTH and colours > 8, f"upright, the game asks to turn the phone ({w}x{h}, {colours} colours)")
    x, y = game.to_css((0.5, 0.5))
    game.touch("touchStart", [(0, (x, y))])
    page.pump(0.15)
    game.touch("touchEnd", [])
    page.pump(0.5)
    s = game.state()
    check(s["timeScale"] == 0 and s["player"]["world"] == held and s["scene"] == 1,
          "while upright the level stays where it was, and a tap does not reach it")
    hold(page, WIDTH, HEIGHT)
    s = game.wait(lambda s: s["timeScale"] == 1, "the level to resume once the phone is sideways again")
    check(s["scene"] == 1 and abs(s["player"]["world"][0] - held[0]) < 0.05 and len(s["enemies"]) == len(before["enemies"]),
          f"turned sideways again, the level resumes where it was (player at {s['player']['world']})")


def replayed_natively(page, game, dustup, out_dir, name, copy=None):
    """The page's replay of its run so far (`copy`, else fetched), played by the native program
    with --check: every second's state hash matches, and the outcome is the one the page reports."""
    if copy is None:
        copy = json.loads(page.evaluate("JSON.stringify(window.dustup.replay())"))
    s = game.state()
    check(copy["replay"].startswith("dustup-replay 1\n") and copy["replay"].endswith("end " + copy["outcome"] + "\n"),
          f"the page hands out its replay ({len(copy['replay'])} bytes), closed by its outcome: {copy['outcome']}")
    page_kills = re.search(r"kills (\S+),", copy["outcome"]).group(1)
    check(copy["outcome"].startswith(f"scene {s['scene']},") and page_kills == str(s.get("kills", "-")),
          f"the outcome names the page's scene and kills ({s['scene']}, {s.get('kills')})")
    path = os.path.join(out_dir, name)
    with open(path, "w") as f:
        f.write(copy["replay"])
    run = subprocess.run([dustup, "replay", path, "--check"], capture_output=True, text=True, timeout=120)
    lines = run.stdout.splitlines()
    checked = next((line for line in lines if line.startswith("check: ")), "")
    matched = re.fullmatch(r"check: (\d+) of (\d+) seconds match", checked)
    check(run.returncode == 0 and matched and matched.group(1) == matched.group(2) and int(matched.group(1)) > 0,
          f"the native replay of {name} matches every second: {checked or run.stderr.strip()}")
    check(f"outcome: {copy['outcome']}" in lines,
          f"the native replay ends as the page did: {next((l for l in lines if l.startswith('outcome')), run.stdout)}")
    return copy


def advertisement_and_focus(page, game, out_dir):
    item = "Canvas/Shop/GunAdItem"
    game.wait(lambda s: s["object"] and s["object"]["active"] and s["object"].get("interactable"),
              "the gun advertisement to load", path=item, seconds=20)
    game.tap(item)
    s = game.wait(lambda s: s["page"] == "advertisement", "the full-screen test advertisement")
    screenshot(page, os.path.join(out_dir, "web-advertisement.png"))
    check(True, "a rewarded advertisement shows the local ads service's full-screen page")
    # The back button is the services page's while it covers the game: the page stays (an
    # advertisement plays on, as the platform's own player does).
    url = page.evaluate("location.href")
    page.evaluate("history.back()")
    page.pump(0.5)
    s = game.state()
    check(page.evaluate("location.href") == url and s["page"] == "advertisement",
          "back navigation over the advertisement stays on the page")
    x, y = game.to_css(s["pageControl"])
    game.touch("touchStart", [(0, (x, y))])
    page.pump(0.15)
    game.touch("touchEnd", [])
    game.wait(lambda s: s["page"] == "none" and s["timeScale"] > 0, "Skip to close the advertisement")
    check(True, "Skip closed the advertisement and the level plays on")

    page.evaluate("window.dispatchEvent(new Event('blur'))")
    game.wait(lambda s: s["timeScale"] == 0 and s["object"] and s["object"]["active"],
              "the pause panel after the page lost focus", path="Canvas/PausePanel")
    check(True, "losing the focus paused the level")
    game.tap("Canvas/PausePanel/ResumeButton")
    game.wait(lambda s: s["timeScale"] == 1, "the level to resume")


def mouse_and_keyboard(page, game):
    """The mouse's left button is a finger and the keys drive the character, as in the window."""
    def click(path):
        s = game.wait(lambda s: s["object"] and s["object"]["active"], f"{path} to show", path=path)
        x, y = game.to_css(s["object"]["at"])
        # A real pointer moves there first; SDL takes a button's position from the last move.
        page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        page.pump(0.1)
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=buttons, clickCount=1)
            page.pump(0.1)

    click("Canvas/PauseButton")
    game.wait(lambda s: s["timeScale"] == 0, "a mouse click on Pause to pause")
    click("Canvas/PausePanel/ResumeButton")
    game.wait(lambda s: s["timeScale"] == 1, "a mouse click on Resume to resume")
    check(True, "the mouse pressed Pause and Resume")

    def walked_right_holding(key):
        """How far right the character walked while the key was held for 0.6 s."""
        x0 = game.state()["player"]["world"][0]
        page.send("Input.dispatchKeyEvent", type="keyDown", **key)
        page.pump(0.6)
        page.send("Input.dispatchKeyEvent", type="keyUp", **key)
        page.pump(0.2)
        return game.state()["player"]["world"][0] - x0

    walked = walked_right_holding({"key": "d", "code": "KeyD", "windowsVirtualKeyCode": 68})
    check(walked > 0.2, f"holding D walked the character right ({walked:.2f})")

    # A key rebound on the pause panel's settings drives the character as soon as play resumes.
    click("Canvas/PauseButton")
    game.wait(lambda s: s["timeScale"] == 0, "a mouse click on Pause to pause")
    click("Canvas/PausePanel/SettingsButton")
    click("Canvas/SettingsPanel/KeyRight")
    key = {"key": "l", "code": "KeyL", "windowsVirtualKeyCode": 76}
    for kind in ("keyDown", "keyUp"):
        page.send("Input.dispatchKeyEvent", type=kind, **key)
        page.pump(0.1)
    game.wait(lambda s: s["object"] and s["object"].get("text") == "Right: L", "the settings to show L for right",
              path="Canvas/SettingsPanel/KeyRight")
    click("Canvas/SettingsPanel/BackButton")
    click("Canvas/PausePanel/ResumeButton")
    game.wait(lambda s: s["timeScale"] == 1, "the level to resume")
    walked = walked_right_holding(key)
    check(walked > 0.2, f"holding L, rebound to right, walked the character right ({walked:.2f})")


# The page's saved account for the services (its secret among the player's files in the store),
# null while there is none.
READ_ACCOUNTS = ("(() => { try { return new TextDecoder().decode("
                 "Module.FS.readFile('/save/data/dustup/services-accounts.json')); } catch (e) { return null; } })()")
BOARD = json.load(open(os.path.join(ROOT, "content", "settings.json")))["services"]["leaderboardId"]


def api(server, method, path, token=None):
    """A request to the services as the desktop client makes it: JSON, the account as a bearer."""
    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30)
    conn.request(method, path, body=b"{}" if method == "POST" else None,
                 headers={"Content-Type": "application/json", **({"Authorization": "Bearer " + token} if token else {})})
    res = conn.getresponse()
    status, body = res.status, res.read()
    conn.close()
    return status, json.loads(body) if body else {}


def signed_in_to_the_server(page, game, server):
    """Served by dustup-services, the page found the API at its own origin, signed in at start
    and keeps the account in its saved store."""
    origin = server.url.rstrip("/")
    check(page.evaluate("window.dustup.services") == origin, f"the page reaches the services at {origin}")
    state = game.wait(lambda s: s["signIn"] is not None, "the sign-in at start", seconds=20)
    check(state["signIn"] == "Logged in successfully", f"the sign-in at start logged {state['signIn']!r}")
    end = time.monotonic() + 10
    saved = None
    while time.monotonic() < end and not saved:
        page.pump(0.1)
        saved = page.evaluate(READ_ACCOUNTS)
    check(saved is not None and origin in json.loads(saved)["servers"], "the account is kept in the page's store")
    return saved


def account_token(saved, server):
    mine = json.loads(saved)["servers"][server.url.rstrip("/")]
    return mine["account"] + "." + mine["secret"]


def escape_pauses_and_submits_score(page, game, url, server, saved):
    """Escape is not the back button: in a level it presses Pause, as in the window. Submit
    Score there sends the kill count with the run's replay; the server proves it and the board
    holds it under the player's name."""
    escape = {"key": "Escape", "code": "Escape", "windowsVirtualKeyCode": 27}
    for kind in ("keyDown", "keyUp"):
        page.send("Input.dispatchKeyEvent", type=kind, **escape)
        page.pump(0.1)
    state = game.wait(lambda s: s["timeScale"] == 0 and s["object"] and s["object"]["active"],
                      "the pause panel after Escape", path="Canvas/PausePanel")
    check(page.evaluate("location.href") == url, "Escape paused the level and stayed on the page")
    token = account_token(saved, server)
    status, me = api(server, "POST", "/v1/sign-in", token)
    check(status == 200 and me.get("name"), f"the page's account signs in ({status} {me})")
    game.tap("Canvas/PausePanel/SubmitScoreButton")
    end = time.monotonic() + 60
    standing = None
    while time.monotonic() < end and not standing:
        page.pump(0.2)
        standing = api(server, "GET", f"/v1/boards/{BOARD}", token)[1].get("player")
    check(standing is not None and standing["name"] == me["name"] and standing["kills"] == state["kills"],
          f"the server proved the page's score: {standing} for {me['name']} with {state['kills']} kills")
    # The desktop client, signed in with an account of its own, reads the same board.
    status, desktop = api(server, "POST", "/v1/accounts")
    board = api(server, "GET", f"/v1/boards/{BOARD}", desktop.get("account", "") + "." + desktop.get("secret", ""))[1]
    check(status == 201 and {"name": me["name"], "kills": state["kills"]} in
          [{"name": r["name"], "kills": r["kills"]} for r in board.get("top", [])],
          "the desktop client reads the page's score on the same board")
    return saved


def back_leaves_the_level(page, game, url):
    """The browser's back navigation is the platform's back button, which leaves the
    application: from a running level the page goes back in the history (here to the blank page
    the browser opened with). The game is then loaded again."""
    game.tap("Canvas/PausePanel/ResumeButton")
    game.wait(lambda s: s["timeScale"] == 1 and s["scene"] == 1, "level one to resume")
    page.evaluate("history.back()")
    end = time.monotonic() + 10
    where = url
    while time.monotonic() < end and where == url:
        page.pump(0.1)
        where = page.evaluate("location.href")
    check(where == "about:blank", f"back navigation in a level left the page ({where})")
    page.send("Page.navigate", url=url)
    game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, "the game loaded again", seconds=60)


def saved_replay_button(page, game, dustup, out_dir):
    """"Save replay" beside the canvas downloads the run so far; the native program replays the
    downloaded file as the page ran it (the advertisement, the pauses, mouse, keys and back)."""
    folder = tempfile.mkdtemp(prefix="dustup-downloads-")
    try:
        page.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder, eventsEnabled=True)
        x, y, width, canvas_left = page.evaluate(
            "(() => { const b = document.getElementById('save').getBoundingClientRect();"
            " const c = document.getElementById('canvas').getBoundingClientRect();"
            " return [b.left + b.width / 2, b.top + b.height / 2, b.width, c.left]; })()")
        check(0 < width and x - width / 2 >= canvas_left, "\"Save replay\" shows while the level is paused")
        expected = json.loads(page.evaluate("JSON.stringify(window.dustup.replay())"))
        page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=buttons, clickCount=1)
        end = time.monotonic() + 15
        done = []
        while time.monotonic() < end and not done:
            page.pump(0.1)
            done = [e["params"] for e in page.events if e["method"] == "Browser.downloadProgress"
                    and e["params"].get("state") == "completed"]
        names = [n for n in os.listdir(folder) if n.endswith(".replay")]
        check(done and len(names) == 1 and re.fullmatch(r"dustup-\d{8}-\d{6}\.replay", names[0]),
              f"\"Save replay\" downloaded the run: {names}")
        with open(os.path.join(folder, names[0])) as f:
            text = f.read()
        outcome = text.rstrip("\n").rsplit("\n", 1)[-1][len("end "):]
        # The same run, a few frames on at most: the page still plays while the file is made.
        before = expected["replay"][:-len("end " + expected["outcome"] + "\n")]
        check(text.startswith(before) and len(text) >= len(expected["replay"]),
              f"the downloaded replay is the run's ({len(text)} bytes)")
        replayed_natively(page, game, dustup, out_dir, "web-saved.replay", {"replay": text, "outcome": outcome})
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def reload_keeps_score(page, game, stored, server):
    """After a reload the page signs in with the same account, and the board holds its one
    score."""
    page.pump(1)  # the store's write back to IndexedDB
    seen = len(page.events)
    page.send("Page.reload")
    end = time.monotonic() + 60
    while time.monotonic() < end and not any(e["method"] == "Page.loadEventFired" for e in page.events[seen:]):
        page.pump(0.05)
    state = game.wait(lambda s: s["frames"] > 2 and s["signIn"] is not None, "the game after a reload", seconds=60)
    again = page.evaluate(READ_ACCOUNTS)
    check(again is not None and json.loads(again) == json.loads(stored), "the account survived the reload intact")
    check(state["signIn"] == "Logged in successfully", "the page signed in again with it")
    top = api(server, "GET", f"/v1/boards/{BOARD}", account_token(stored, server))[1]
    check(top["player"] and sum(1 for r in top["top"] if r["name"] == top["player"]["name"]) == 1,
          "one score on the board for the page's player, as submitted once")


def second_tab(browser, page, first_id, url, stored, how=""):
    """A second tab of the game leaves the store alone, says why, and starts once the first closes."""
    check(page.evaluate("typeof navigator.locks") == ("undefined" if how else "object"),
          "the tabs " + (how or "share Web Locks"))
    second, second_id = browser.new_page()
    open_game(second, url)
    end = time.monotonic() + 10
    text = ""
    while time.monotonic() < end and "another tab" not in text:
        second.pump(0.2)
        text = second.evaluate("document.body.innerText")
    check("already open in another tab" in text, "a second tab says the game is open in another tab")
    check(second.evaluate("typeof window.Module") == "undefined", "the second tab did not start the game")
    errors = page.errors()
    page.close()
    browser.close_page(first_id)
    game = Game(second)
    game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, "the second tab to start", seconds=60)
    check(True, "with the first tab closed the second started by itself")
    if stored is not None:
        check(json.loads(second.evaluate(READ_ACCOUNTS)) == json.loads(stored), "the second tab has the same account")
    return second, second_id, errors + second.errors()


def high_density_screen(browser, url):
    """A screen of three device pixels to the point: the drawing buffer is capped at two, and a
    mouse click still lands where it points (SDL gives it in points, the game draws in pixels)."""
    page, target = browser.new_page()
    page.send("Runtime.enable")
    page.send("Log.enable")
    page.send("Page.enable")
    page.send("Emulation.setDeviceMetricsOverride", width=WIDTH // 2, height=HEIGHT // 2, deviceScaleFactor=3,
              mobile=False)
    page.send("Page.navigate", url=url)
    game = Game(page)
    game.wait(lambda s: s["frames"] > 2, "the game on a dense screen", seconds=60)
    size = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height,"
                         " document.getElementById('canvas').getBoundingClientRect().width]")
    check(size[0] == 2 * size[2] and size[1] == HEIGHT, f"the drawing buffer is two pixels to the point ({size})")
    s = game.state("Canvas/MainPanel/PlayButton")
    x, y = game.to_css(s["object"]["at"])
    page.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
        page.pump(0.1)
        page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=buttons, clickCount=1)
    game.wait(lambda s: s["object"] and s["object"]["active"], "a mouse click on Play on a dense screen",
              path="Canvas/CharacterPanel")
    check(True, "a mouse click on Play lands on Play on a dense screen")
    errors = page.errors()
    page.close()
    browser.close_page(target)
    return errors


# A gamepad of the page's own, reported through the browser's gamepad interface before the game
# starts: window.emulatedPad.press(button) holds a button of the standard layout for a moment.
EMULATED_PAD = """
(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: "Emulated gamepad", index: 0, connected: true, mapping: "standard",
                 timestamp: performance.now(), axes: [0, 0, 0, 0], buttons};
    navigator.getGamepads = () => [pad, null, null, null];
    window.emulatedPad = {
        set(button, down) {
            buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
            pad.timestamp = performance.now();
        },
        press(button) {
            this.set(button, true);
            setTimeout(() => this.set(button, false), 150);
        },
    };
})();
"""
PAD_A, PAD_UP, PAD_DOWN = 0, 12, 13

KEYS = {"Return": {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13},
        "Down": {"key": "ArrowDown", "code": "ArrowDown", "windowsVirtualKeyCode": 40},
        "Up": {"key": "ArrowUp", "code": "ArrowUp", "windowsVirtualKeyCode": 38}}


def menus_by_keys_and_by_gamepad(browser, url):
    """The menus walked to level one with the keys alone, then with an emulated gamepad alone: the
    focus shows on the first press, moves and presses as in the window (Play, Good, down to Back,
    up to "Choose level", level one)."""
    errors = []
    for hands in ("keys", "gamepad"):
        page, target = browser.new_page()
        page.send("Runtime.enable")
        page.send("Log.enable")
        page.send("Page.enable")
        page.send("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=False)
        if hands == "gamepad":
            page.send("Page.addScriptToEvaluateOnNewDocument", source=EMULATED_PAD)
        page.send("Page.navigate", url=url)
        game = Game(page)
        game.wait(lambda s: s["frames"] > 2, f"the game for the {hands}", seconds=60)

        def press(name):
            if hands == "keys":
                for kind in ("keyDown", "keyUp"):
                    page.send("Input.dispatchKeyEvent", type=kind, **KEYS[name])
                    page.pump(0.05)
            else:
                page.evaluate(f"window.emulatedPad.press({ {'Return': PAD_A, 'Down': PAD_DOWN, 'Up': PAD_UP}[name]})")
            page.pump(0.35)

        if hands == "gamepad":
            game.wait(lambda s: s["frames"] > 30, "the gamepad to be found")
        press("Return")
        game.wait(lambda s: s["object"] and s["object"]["active"], f"the {hands} to press Play",
                  path="Canvas/CharacterPanel")
        for name in ("Return", "Down", "Down", "Down", "Up", "Return"):
            press(name)
        game.wait(lambda s: s["object"] and s["object"]["active"], f"the {hands} to reach the level choice",
                  path="Canvas/LevelPanel")
        press("Return")
        game.wait(lambda s: s["scene"] == 1, f"the {hands} to start level one", seconds=30)
        check(True, f"the {hands} alone walked the menus to level one")
        errors += page.errors()
        page.close()
        browser.close_page(target)
    return errors


# Phones held sideways with a notch at one end and rounded corners (20:9, 19.5:9, and a 915 x 412
# phone at 2.625 pixels to the point), then tablets (16:10, 4:3) without: width, height, pixel
# ratio, safe-area insets in CSS pixels.
NO_INSETS = {"left": 0, "right": 0, "top": 0, "bottom": 0}
SCREENS = [
    (2400, 1080, 1, {"left": 96, "right": 40, "top": 0, "bottom": 24}),
    (2340, 1080, 1, {"left": 40, "right": 88, "top": 0, "bottom": 24}),
    (915, 412, 2.625, {"left": 34, "right": 16, "top": 0, "bottom": 10}),
    (1280, 800, 1, NO_INSETS),
    (1024, 768, 1, NO_INSETS),
]
SMALLEST_TARGET = 44  # CSS pixels: a thumb's width


def outside_safe_area(widgets, width, height, insets):
    """The widgets whose box (fractions of a width x height canvas) reaches past the safe area."""
    left, top, right, bottom = insets["left"], insets["top"], width - insets["right"], height - insets["bottom"]
    return [f"{w['path']} {[round(v) for v in px]}" for w in widgets
            for px in [[w["box"][0] * width, w["box"][1] * height, w["box"][2] * width, w["box"][3] * height]]
            if px[0] < left - 0.5 or px[1] < top - 0.5 or px[2] > right + 0.5 or px[3] > bottom + 0.5]


def too_small_to_tap(widgets, width, height):
    """The buttons whose smaller side is under a thumb's width, and a joystick not larger."""
    small = []
    for w in widgets:
        side = min((w["box"][2] - w["box"][0]) * width, (w["box"][3] - w["box"][1]) * height)
        least = {"button": SMALLEST_TARGET, "joystick": 2 * SMALLEST_TARGET}.get(w["kind"])
        if least and side < least:
            small.append(f"{w['path']} ({side:.0f} px)")
    return small


def thumb_sized(page, width, height, what):
    widgets = json.loads(page.evaluate("JSON.stringify(window.dustup.widgets())"))
    small = too_small_to_tap(widgets, width, height)
    check(widgets and not small, f"{what} buttons are a thumb wide or more ({SMALLEST_TARGET} CSS px) {small}")


def screens_of_every_shape(browser, url, out_dir):
    """Level one on phones and tablets of every shape: the canvas covers the screen, its drawing
    buffer follows the pixel ratio (capped at two) and the whole interface keeps inside the safe
    area, and every button on the menu, in the level and on the pause panel is a thumb wide."""
    errors = []
    for width, height, ratio, insets in SCREENS:
        name = f"{width}x{height}" + (f"@{ratio}" if ratio != 1 else "")
        page, target = browser.new_page()
        open_game(page, url, width, height, ratio, insets)
        game = Game(page)
        game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, f"the menu at {name}", seconds=60)
        thumb_sized(page, width, height, f"{name}: the main menu's")
        game.tap("Canvas/MainPanel/PlayButton")
        game.wait(lambda s: s["object"] and s["object"]["active"], "the character panel", path="Canvas/CharacterPanel")
        page.pump(0.3)
        thumb_sized(page, width, height, f"{name}: the character panel's")
        choose_level_one(game)
        page.pump(0.5)
        box = page.evaluate(CANVAS_BOX)
        drawn = min(ratio, 2)
        check(box[:4] == [0, 0, width, height] and box[4:] == [round(width * drawn), round(height * drawn)],
              f"{name}: the canvas covers the screen, drawn at {drawn} pixels to the point ({box})")
        widgets = json.loads(page.evaluate("JSON.stringify(window.dustup.widgets())"))
        outside = outside_safe_area(widgets, width, height, insets)
        check(widgets and not outside, f"{name}: the level's {len(widgets)} widgets keep inside the safe area {outside}")
        thumb_sized(page, width, height, f"{name}: level one's")
        game.tap("Canvas/PauseButton")
        game.wait(lambda s: s["object"] and s["object"]["active"], "the pause panel", path="Canvas/PausePanel")
        page.pump(0.3)
        thumb_sized(page, width, height, f"{name}: the pause panel's")
        game.tap("Canvas/PausePanel/ResumeButton")
        game.wait(lambda s: s["object"] and not s["object"]["active"], "the level again", path="Canvas/PausePanel")
        shot = screenshot(page, os.path.join(out_dir, f"web-level-one-{name}.png"))
        w, h, colours, lit = picture_summary(shot)
        check(colours > 40 and lit > 0.3, f"{name}: level one's screenshot is a picture ({w}x{h}, {colours} colours)")
        errors += page.errors()
        page.close()
        browser.close_page(target)
    return errors


def tabs_over_the_network(browser, site):
    """The page from the machine's network address, as a phone would load it: no secure
    context, so no Web Locks; the tabs still take turns."""
    addresses = lan_addresses()
    if not addresses:
        print("note: no network address; the tabs' turn-taking without Web Locks is not tested")
        return []
    server, url = start_server(site, addresses[0])
    try:
        first, first_id = browser.new_page()
        open_game(first, url)
        Game(first).wait(lambda s: s["frames"] > 2, "the game from the network address", seconds=60)
        second, second_id, errors = second_tab(browser, first, first_id, url, None,
                                               how="over plain http from the network: no Web Locks")
        second.close()
        browser.close_page(second_id)
        return errors
    finally:
        server.shutdown()


CACHES = "caches.keys().then(k => JSON.stringify(k.filter(n => n.startsWith('dustup-'))))"


def build_of(site):
    """The cache name the site's service worker keeps its build under."""
    with open(os.path.join(site, "sw.js")) as f:
        return "dustup-" + re.search(r"const BUILD = '([0-9a-f]+)'", f.read()).group(1)


def wait_for_caches(page, wanted, what):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        if json.loads(page.evaluate(CACHES)) == wanted:
            return
        page.pump(0.2)
    workers = page.evaluate("navigator.serviceWorker.getRegistration().then(r => JSON.stringify(r && "
                            "[r.installing && r.installing.state, r.waiting && r.waiting.state, r.active && r.active.state]))")
    raise Failed(f"timed out waiting for {what}: caches {page.evaluate(CACHES)}, workers {workers}")


def reload_and_wait(page, game, what):
    """Reloads the page and waits for the menu's first frames."""
    seen = len(page.events)
    page.send("Page.reload")
    end = time.monotonic() + 60
    while time.monotonic() < end and not any(e["method"] == "Page.loadEventFired" for e in page.events[seen:]):
        page.pump(0.05)
    return game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, what, seconds=60)


def installable_and_offline(browser, site):
    """The page installs (a manifest, its icons, a service worker), starts without a network and
    plays level one."""
    # A server of its own: an origin whose worker and caches no other page has touched.
    server, url = start_server(site)
    try:
        page, target = browser.new_page()
        open_game(page, url)
        game = Game(page)
        game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, "the menu", seconds=60)
        first = build_of(site)
        wait_for_caches(page, [first], "the service worker's cache of this build")
        errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
        check(not errors, f"the page can be installed (installability errors: {errors})")

        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        reload_and_wait(page, game, "the game reloaded without a network")
        game.tap("Canvas/MainPanel/PlayButton")
        choose_level_one(game)
        check(True, "offline, a reload started the game and reached level one")
        found = page.errors()
        page.close()
        browser.close_page(target)
        return found
    finally:
        server.shutdown()


def screen_kept_awake(browser, url):
    """The page keeps the screen awake while a level runs, and lets it sleep in the menu and on a
    pause."""
    page, target = browser.new_page()
    origin = url.rstrip("/")
    page.send("Browser.grantPermissions", origin=origin, permissions=["wakeLockScreen"])
    open_game(page, url)
    game = Game(page)
    game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, "the menu", seconds=60)
    awake = lambda: page.evaluate("window.dustup.screenKeptAwake()")  # noqa: E731

    def until(wanted, what):
        end = time.monotonic() + 10
        while time.monotonic() < end and awake() != wanted:
            page.pump(0.1)
        check(awake() == wanted, what)

    page.pump(1)
    check(not awake(), "in the menu the screen may sleep")
    game.tap("Canvas/MainPanel/PlayButton")
    choose_level_one(game)
    until(True, "while level one runs the screen is kept awake")
    game.tap("Canvas/PauseButton")
    until(False, "paused, the screen may sleep again")
    game.tap("Canvas/PausePanel/ResumeButton")
    until(True, "resumed, the screen is kept awake again")
    found = page.errors()
    page.close()
    browser.close_page(target)
    return found


BUILD_MARKS = "JSON.stringify([window.pageBuildMark || null, window.gameBuildMark || null])"


def new_build_taken_up(browser, site):
    """A new build served over a cached one: the page that runs the old build keeps it whole, the
    next load runs the new build whole, and the old build's cache goes. Each load is a page of its
    own, as when a player opens the game again later."""
    served = tempfile.mkdtemp(prefix="dustup-builds-")
    found = []

    def load(url, what):
        page, target = browser.new_page()
        # A small screen: a frame drawn in software leaves the page's thread time for the worker.
        open_game(page, url, 480, 270)
        game = Game(page)
        game.wait(lambda s: s["frames"] > 2 and s["scene"] == 0, what, seconds=60)
        return page, target, game, json.loads(page.evaluate(BUILD_MARKS))

    def close(page, target):
        found.extend(page.errors())
        page.close()
        browser.close_page(target)

    try:
        old_site = os.path.join(served, "site")
        shutil.copytree(site, old_site)
        server, url = start_server(old_site)
        try:
            page, target, _, marks = load(url, "the first build's menu")
            old = build_of(old_site)
            wait_for_caches(page, [old], "the first build's cache")
            check(marks == [None, None], "the first build runs")
            close(page, target)

            # The next build: its page and its game.js each carry a mark, and its worker a new list.
            with open(os.path.join(old_site, "index.html"), "a") as f:
                f.write("<script>window.pageBuildMark = 'next';</script>\n")
            with open(os.path.join(old_site, "game.js"), "a") as f:
                f.write("\nwindow.gameBuildMark = 'next';\n")
            with open(os.path.join(old_site, "sw.js")) as f:
                files = json.loads(re.search(r"const FILES = (\{.*?\});", f.read(), re.S).group(1))
            subprocess.run([sys.executable, os.path.join(ROOT, "web", "stamp-worker.py"),
                            os.path.join(ROOT, "web", "sw.js"), old_site, *files], check=True)
            new = build_of(old_site)
            check(new != old, "the next build has a name of its own")

            page, target, _, marks = load(url, "the first load after the next build was served")
            check(marks in ([None, None], ["next", "next"]), f"the page runs one build whole ({marks})")
            wait_for_caches(page, [new], "the next build's cache to replace the first's")
            close(page, target)
            page, target, game, marks = load(url, "the load after the next build took over")
            check(marks == ["next", "next"], f"the next load runs the next build whole ({marks})")
            game.tap("Canvas/MainPanel/PlayButton")
            choose_level_one(game)
            check(True, "the next build reaches level one")
            close(page, target)
            return found
        finally:
            server.shutdown()
    finally:
        shutil.rmtree(served, ignore_errors=True)


def missing_data_file(browser, site):
    bare = tempfile.mkdtemp(prefix="dustup-site-")
    try:
        for name in os.listdir(site):
            if name != "game.data":  # copies: the server follows no link out of its site
                shutil.copy(os.path.join(site, name), os.path.join(bare, name))
        server, url = start_server(bare)
        page, target = browser.new_page()
        page.send("Page.enable")
        page.send("Page.navigate", url=url)
        end = time.monotonic() + 15
        text = ""
        while time.monotonic() < end and "game.data" not in text:
            page.pump(0.2)
            text = page.evaluate("document.body.innerText")
        check("did not load" in text and "game.data" in text,
              "without its data file the page says so: " + " ".join(text.split())[:120])
        page.close()
        browser.close_page(target)
        server.shutdown()
    finally:
        shutil.rmtree(bare, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("out_dir")
    parser.add_argument("--dustup", required=True)
    parser.add_argument("--figures")
    parser.add_argument("--services", required=True, help="dustup-services, which serves the page")
    args = parser.parse_args()
    Server.program = args.services
    chromium = devtools.find_chromium()
    if not chromium:
        print("SKIPPED: chromium is not installed (apt-get install chromium); the web build is not tested")
        return SKIP
    if not os.path.isfile(os.path.join(args.site, "game.wasm")):
        print(f"SKIPPED: no web build in {args.site}: emscripten could not be installed or the build "
              "was not made (./run web --build)")
        return SKIP
    os.makedirs(args.out_dir, exist_ok=True)
    server, url = start_server(args.site)
    browser = devtools.Browser(chromium, WIDTH, HEIGHT)
    figures = {}
    page = None
    try:
        page, first_id, game = play_level_one(browser, url, args.out_dir, figures)
        saved = signed_in_to_the_server(page, game, server)
        replayed_natively(page, game, args.dustup, args.out_dir, "web-two-fingers.replay")
        advertisement_and_focus(page, game, args.out_dir)
        mouse_and_keyboard(page, game)
        stored = escape_pauses_and_submits_score(page, game, url, server, saved)
        saved_replay_button(page, game, args.dustup, args.out_dir)
        back_leaves_the_level(page, game, url)
        reload_keeps_score(page, game, stored, server)
        page, page_id, errors = second_tab(browser, page, first_id, url, stored)
        errors += tabs_over_the_network(browser, args.site)
        page.close()
        browser.close_page(page_id)
        page = None
        errors += high_density_screen(browser, url)
        errors += menus_by_keys_and_by_gamepad(browser, url)
        errors += screens_of_every_shape(browser, url, args.out_dir)
        errors += installable_and_offline(browser, args.site)
        errors += new_build_taken_up(browser, args.site)
        errors += screen_kept_awake(browser, url)
        check(not errors, "the console holds no error" + ("".join("\n  " + e for e in errors)))
        missing_data_file(browser, args.site)
    except Failed as f:
        print("FAILED:", f, flush=True)
        if page:
            for e in page.errors():
                print("  page:", e)
            screenshot(page, os.path.join(args.out_dir, "web-failure.png"))
        return 1
    finally:
        browser.close()
        server.shutdown()
    print("figures:", json.dumps(figures))
    if args.figures:
        with open(args.figures, "w") as f:
            json.dump(figures, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
