#!/usr/bin/env python3
"""The services end to end: dustup-services on a free loopback port over a temporary SQLite
file; a headless run of level one signs in, presses Submit and its score is proven by its replay;
forged, edited, foreign and cut replays and a table of bad requests are refused, each with a
status and a message, the board unchanged and the server still serving."""
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

from services_http import BOARD, Checks, request

SERVER, DUSTUP, CONTENT, SCENARIO, WORK = sys.argv[1:6]


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    check = Checks()

    server = subprocess.Popen([SERVER, "--port", "0", "--database", "sqlite:" + os.path.join(WORK, "services.sqlite"),
                               "--content", CONTENT, "--verify-seconds", "10", "--stop-after", "280"],
                              stdout=subprocess.PIPE, stderr=open(os.path.join(WORK, "server.log"), "w"), text=True)
    try:
        started = server.stdout.readline()
        port = int(re.search(r"127\.0\.0\.1:(\d+)/v1", started).group(1))
        url = "http://127.0.0.1:%d" % port
        play(port, url, check)
        replayed_to_the_server(port, url, check)
        refusals(port, check)
        bad_requests(port, check)
        check(request(port, "GET", "/v1")[0] == 200, "the server still serves")
        log = open(os.path.join(WORK, "server.log")).read()
        check(ACCOUNT["secret"] not in log, "the server's log holds no secret")
    finally:
        server.terminate()
        server.wait(timeout=30)
    print("%d failed" % len(check.failures))
    return 1 if check.failures else 0


ACCOUNT = {}


def board(port, token=None):
    return request(port, "GET", "/v1/boards/" + BOARD, token=token)[1]


def play(port, url, check):
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(WORK, "player"))
    run = subprocess.run([DUSTUP, "--content", CONTENT, "-v", "sim", SCENARIO, "--services", url,
                          "--record", os.path.join(WORK, "run.replay")], env=env, capture_output=True, text=True,
                         timeout=240)
    check(run.returncode == 0, "the headless run passes: " + run.stderr[-400:])
    check("Logged in successfully" in run.stderr, "the run signs in")
    accounts = os.path.join(WORK, "player", "dustup", "services-accounts.json")
    check(stat.S_IMODE(os.stat(accounts).st_mode) == 0o600, "the account's secret is kept in a file of mode 0600")
    saved = json.load(open(accounts))["servers"][url]
    ACCOUNT.update(saved, token=saved["account"] + "." + saved["secret"])
    b = board(port, ACCOUNT["token"])
    top = b.get("top", [])
    check(len(top) == 1 and top[0]["kills"] == 2 and top[0]["name"].startswith("Player-"),
          "the board holds the run's 2 kills under the player's name: %s" % b)
    check(b.get("player", {}) and b["player"]["rank"] == 1, "the player's standing is first")


def replayed_to_the_server(port, url, check):
    """`dustup replay --services` of the run, by another player: it signs in with an account of
    its own and the replay up to the Submit press proves the same score on the board."""
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(WORK, "second-player"))
    run = subprocess.run([DUSTUP, "--content", CONTENT, "-v", "replay", os.path.join(WORK, "run.replay"),
                          "--services", url], env=env, capture_output=True, text=True, timeout=240)
    check(run.returncode == 0 and "kills 2" in run.stdout, "the replay plays: " + (run.stdout + run.stderr)[-400:])
    check("Logged in successfully" in run.stderr, "the replay signs in")
    check("score recorded" in run.stderr, "the replay's score was recorded: " + run.stderr[-300:])
    top = board(port).get("top", [])
    check(len(top) == 2 and all(r["kills"] == 2 for r in top) and top[0]["name"] != top[1]["name"],
          "the board holds the replayed run's 2 kills under the second player's name: %s" % top)


def refusals(port, check):
    replay = open(os.path.join(WORK, "run.replay")).read()
    lines = replay.split("\n")
    before = board(port)
    submit = lambda text, kills=2: request(port, "POST", "/v1/boards/%s/scores" % BOARD,
                                           {"kills": kills, "replay": text}, ACCOUNT["token"])
    status, answer = submit(replay, 3)
    check(status == 422 and "kill" in answer.get("error", ""), "a forged claim is refused: %s" % answer)
    taps = [i for i, l in enumerate(lines) if l.startswith("d 9 ")]
    edited = list(lines)
    edited[taps[3]] = "d 9 40 40"  # the tap on Level one moved off its button
    status, answer = submit("\n".join(edited))
    check(status == 422 and "parts" in answer.get("error", ""), "an edited replay is refused: %s" % answer)
    foreign = re.sub(r"(?m)^content [0-9a-f]+$", "content 0123456789abcdef", replay)
    status, answer = submit(foreign)
    check(status == 422 and "other content" in answer.get("error", ""), "a replay of other content is refused: %s" % answer)
    downs = [i for i, l in enumerate(lines) if l.startswith("d ")]
    status, answer = submit("\n".join(lines[:downs[-1]]) + "\n")
    check(status == 422 and "Submit" in answer.get("error", ""), "a replay cut before the press is refused: %s" % answer)
    after = board(port)
    check(after == before, "the board is unchanged by every refusal: %s, then %s" % (before, after))


def bad_requests(port, check):
    other = request(port, "POST", "/v1/accounts")[1]
    mixed = other["account"] + "." + ACCOUNT["secret"]
    scores = "/v1/boards/%s/scores" % BOARD
    never_ends = open(os.path.join(WORK, "run.replay")).read().split("begin\n")[0] + "begin\n" + "f 0.02\n" * 500000
    cases = [
        ("malformed JSON", "POST", scores, None, ACCOUNT["token"], b"{kills: 2,", 400),
        ("a body that is not an object", "POST", scores, [1, 2], ACCOUNT["token"], None, 400),
        ("kills of the wrong type", "POST", scores, {"kills": "2", "replay": "x"}, ACCOUNT["token"], None, 400),
        ("a negative kill count", "POST", scores, {"kills": -1, "replay": "x"}, ACCOUNT["token"], None, 400),
        ("a replay of the wrong type", "POST", scores, {"kills": 2, "replay": 7}, ACCOUNT["token"], None, 400),
        ("a huge body", "POST", scores, None, ACCOUNT["token"], b"x" * (5 << 20), 413),
        ("a replay of 100 MB", "POST", scores, None, ACCOUNT["token"],
         b'{"kills": 2, "replay": "' + b"f 0.02\\n" * (100 << 17) + b'"}', 413),
        ("no secret", "POST", scores, {"kills": 2, "replay": "x"}, None, None, 401),
        ("a wrong secret", "POST", scores, {"kills": 2, "replay": "x"}, ACCOUNT["account"] + "." + "0" * 64, None, 401),
        ("another account's secret", "POST", scores, {"kills": 2, "replay": "x"}, mixed, None, 401),
        ("a name with control characters", "PUT", "/v1/name", {"name": "Bad\x07Name"}, ACCOUNT["token"], None, 400),
        ("a name of 10,000 characters", "PUT", "/v1/name", {"name": "n" * 10000}, ACCOUNT["token"], None, 400),
        ("a board id with SQL characters", "POST", "/v1/boards/x';DROP%20TABLE%20scores;--/scores",
         {"kills": 2, "replay": "x"}, ACCOUNT["token"], None, 400),
        ("a board id with path characters", "GET", "/v1/boards/..%2f..%2fetc", None, None, None, 404),
        ("a board id with a quote", "GET", "/v1/boards/x'%20OR%20'1'='1", None, None, None, 400),
        ("a replay that never ends", "POST", scores, {"kills": 2, "replay": never_ends}, ACCOUNT["token"], None, 422),
        ("an achievement's progress that is no number", "POST", "/v1/achievements/dustup_first_cowboy",
         {"percent": "all"}, ACCOUNT["token"], None, 400),
    ]
    before = board(port)
    for what, method, path, body, token, raw, expected in cases:
        status, answer = request(port, method, path, body, token, raw)
        check(status == expected and isinstance(answer.get("error"), str) and answer["error"],
              "%s: %d %s" % (what, status, answer.get("error")))
        check(request(port, "GET", "/v1")[0] == 200, "still serving after " + what)
    after = board(port, ACCOUNT["token"])
    check(after["top"] == before["top"] and after["player"]["name"].startswith("Player-"), "nothing was stored")


if __name__ == "__main__":
    sys.exit(main())
