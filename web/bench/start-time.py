#!/usr/bin/env python3
"""The web page's start against a bare SDL2 page's, side by side in one run: headless chromium
with a phone's network emulated (9 Mbit/s down, 1.5 Mbit/s up, 170 ms round trip), no cache and
no service worker, the time from navigation to each page's first frame, runs interleaved; the
bytes each page downloaded, as the server sent them (compressed where it negotiated it); and
where the game's start went (main entered, the session read, the sound made, the menu loaded).

usage: start-time.py SITE BARE_SITE DUSTUP_SERVICES [RUNS]   (./run bench web builds all and runs this)
Both pages are served by dustup-services, as ./run web serves the game.
"""
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))
import browser_test  # noqa: E402  the test's server and page helpers
import devtools  # noqa: E402

PHONE = dict(offline=False, latency=170, downloadThroughput=9e6 / 8, uploadThroughput=1.5e6 / 8)


def one_start(browser, url):
    page, target = browser.new_page()
    page.send("Page.enable")
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", cacheDisabled=True)
    page.send("Network.setBypassServiceWorker", bypass=True)
    page.send("Network.emulateNetworkConditions", **PHONE)
    browser_test.hold(page, 915, 412, 1)
    seen = len(page.events)
    page.send("Page.navigate", url=url)
    end = time.monotonic() + 60
    first = None
    while time.monotonic() < end:
        page.pump(0.05)
        first = page.evaluate("(window.dustup && window.dustup.firstFrameAt) || window.firstFrameAt")
        if first:
            break
    if not first:
        raise SystemExit(f"{url}: no first frame within 60 s")
    marks = json.loads(page.evaluate("JSON.stringify((window.dustup && window.dustup.startMarks) || null)"))
    sent = sum(e["params"]["encodedDataLength"] for e in page.events[seen:]
               if e["method"] == "Network.loadingFinished")
    page.close()
    browser.close_page(target)
    return first, sent, marks


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    site, bare_site = sys.argv[1], sys.argv[2]
    browser_test.Server.program = sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    chromium = devtools.find_chromium()
    if not chromium:
        raise SystemExit("chromium is not installed")
    servers = [browser_test.start_server(site), browser_test.start_server(bare_site)]
    browser = devtools.Browser(chromium, 915, 412)
    times = {"game": [], "bare": []}
    sizes = {}
    marks = []
    try:
        for _ in range(runs):
            for name, (_, url) in zip(("game", "bare"), servers):
                ms, sent, start = one_start(browser, url)
                times[name].append(ms)
                sizes[name] = sent
                if start:
                    marks.append(start)
    finally:
        browser.close()
        for server, _ in servers:
            server.shutdown()
    game, bare = statistics.median(times["game"]), statistics.median(times["bare"])
    print(f"first frame, phone network, median of {runs} (min): game {game:.0f} ms ({min(times['game']):.0f}),"
          f" bare {bare:.0f} ms ({min(times['bare']):.0f}), ratio {game / bare:.2f}")
    print(f"downloaded: game {sizes['game'] / 1e6:.3f} MB, bare {sizes['bare'] / 1e6:.3f} MB")
    if marks:
        steps = ["main", "session", "sound", "menu", "firstFrame"]
        medians = {s: statistics.median(m[s] for m in marks) for s in steps}
        print("the game's start, median ms after navigation: " +
              ", ".join(f"{s} {medians[s]:.0f}" for s in steps))
    print(json.dumps({"times_ms": times, "bytes": sizes}))


if __name__ == "__main__":
    main()
