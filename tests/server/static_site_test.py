#!/usr/bin/env python3
"""The web page's files from dustup-services (--site): a small site with links out of it, a
folder and a hidden file; a table of hostile requests, each answered with a status (never a
file from outside the site, never a listing), the server still serving after each; a stalled
connection closed by the timeout; many connections at once; each Accept-Encoding answered with
the form asked for, decompressing to the file's bytes; the headers a browser needs.

usage: static_site_test.py DUSTUP-SERVICES CONTENT WORK"""
import gzip
import http.client
import os
import re
import shutil
import socket
import subprocess
import sys
import threading
import time

SERVER, CONTENT, WORK = sys.argv[1:4]
SECRET = b"outside the site: never served\n"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def make_site():
    """The site, and beside it a folder the site links into."""
    site, outside = os.path.join(WORK, "site"), os.path.join(WORK, "outside")
    os.makedirs(os.path.join(site, "sub"))
    os.makedirs(outside)
    files = {
        "index.html": b"<!doctype html><title>page</title>" + b"<p>the page</p>" * 400,
        "sw.js": b"'use strict'; const BUILD = 'one';" + b"// filler\n" * 300,
        "game.js": b"var Module = {};" + b"function f(){return 1;}\n" * 500,
        "game.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 40,
        "manifest.webmanifest": b'{"name": "Dustup", "display": "fullscreen"}' + b" " * 300,
        "game.0123abcd.wasm": b"\0asm\1\0\0\0" + b"\1" * 2000,
        "icon.png": bytes(range(256)) * 4,
        "sub/inner.txt": b"inside a folder\n",
        ".hidden": b"hidden\n",
    }
    for name, data in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(outside, "secret.txt"), "wb") as f:
        f.write(SECRET)
    os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "secret.txt"))
    os.symlink(outside, os.path.join(site, "outside"))
    os.symlink("/etc/passwd", os.path.join(site, "passwd.txt"))
    os.symlink("index.html", os.path.join(site, "again.html"))  # a link inside the site is served
    return site, files


def raw(port, data, wait=10.0):
    """Sends bytes as they are and returns what came back until the server closed (or `wait`)."""
    with socket.create_connection(("127.0.0.1", port), timeout=wait) as s:
        try:
            s.sendall(data)
        except (BrokenPipeError, ConnectionResetError):
            pass
        got = b""
        try:
            while chunk := s.recv(65536):
                got += chunk
        except (socket.timeout, ConnectionResetError):
            pass
    return got


def status_of(answer):
    m = re.match(rb"HTTP/1\.[01] (\d{3})", answer)
    return int(m.group(1)) if m else 0


def get(port, path, encoding=None, method="GET", headers=None):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    sent = dict(headers or {})
    if encoding is not None:
        sent["Accept-Encoding"] = encoding
    conn.request(method, path, headers=sent)
    res = conn.getresponse()
    body = res.read()
    conn.close()
    return res.status, {k.lower(): v for k, v in res.getheaders()}, body


def still_serving(port, after):
    status, _, body = get(port, "/index.html")
    check(status == 200 and b"the page" in body, f"still serving after {after}")


def hostile_requests(port):
    # (what, request path as sent, statuses allowed)
    table = [
        ("a link to a file out of the site", "/secret.txt", {404}),
        ("a link to a folder out of the site", "/outside/secret.txt", {404}),
        ("a link to /etc/passwd", "/passwd.txt", {404}),
        ("'..' in the path", "/../outside/secret.txt", {400}),
        ("'..' inside a folder", "/sub/../../outside/secret.txt", {400}),
        ("'..' encoded", "/%2e%2e/outside/secret.txt", {400}),
        ("'/' and '..' encoded", "/..%2f..%2foutside%2fsecret.txt", {400}),
        ("a backslash", "/..%5coutside%5csecret.txt", {400}),
        ("'.' as a part", "/./index.html", {400}),
        ("%00", "/index.html%00.png", {400}),
        ("a bare NUL byte", "/index.html\0", {400}),
        ("a control byte", "/index%0a.html", {400}),
        ("an overlong '.' in UTF-8", "/%c0%ae%c0%ae/outside/secret.txt", {400}),
        ("bytes outside ASCII", "/%ff%fe", {400}),
        ("an odd escape", "/%zz%", {400, 404}),
        ("a folder", "/sub", {404}),
        ("a folder with its slash", "/sub/", {404}),
        ("a doubled slash", "//index.html", {404}),
        ("a hidden file", "/.hidden", {404}),
        ("a file that is not there", "/nothing.js", {404}),
        ("a path of 8000 characters", "/" + "a/" * 4000, {400, 404, 414}),
    ]
    for what, path, allowed in table:
        answer = raw(port, b"GET " + path.encode("latin-1") + b" HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
        head, _, body = answer.partition(b"\r\n\r\n")
        status = status_of(answer)
        check(status in allowed and SECRET not in answer and b"root:" not in answer and b"inner.txt" not in body,
              f"{what}: {status} (wanted {sorted(allowed)}), nothing from outside, no listing")
        still_serving(port, what)
    check(get(port, "/again.html")[0] == 200, "a link to a file inside the site is served")
    check(get(port, "/sub/inner.txt")[2] == b"inside a folder\n", "a file in a folder is served")

    huge = b"GET /index.html HTTP/1.1\r\nHost: x\r\nX-Huge: " + b"a" * 200_000 + b"\r\n\r\n"
    answer = raw(port, huge)
    check(status_of(answer) in (0, 400, 413, 431), f"a header of 200 KB is refused ({status_of(answer)})")
    still_serving(port, "a huge header")
    many = b"GET /index.html HTTP/1.1\r\nHost: x\r\n" + b"X-A: b\r\n" * 50_000 + b"\r\n"
    answer = raw(port, many)
    check(status_of(answer) in (0, 200, 400, 413, 431), f"50,000 headers answered or closed ({status_of(answer)})")
    still_serving(port, "50,000 headers")


def stalled_connection(port):
    start = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(b"GET /index.html HTTP/1.1\r\n")  # and nothing more
        try:
            closed = s.recv(1024) is not None
        except (socket.timeout, ConnectionResetError):
            closed = False
    took = time.monotonic() - start
    check(closed and took < 15, f"a connection that stops sending is closed by the server ({took:.1f} s)")
    still_serving(port, "a stalled connection")


def many_connections(port, count=200):
    """Connections opened at once, each asking for the page: every one answered in full."""
    answers = [None] * count
    sockets = [socket.create_connection(("127.0.0.1", port), timeout=60) for _ in range(count)]

    def ask(i):
        try:
            sockets[i].sendall(b"GET /game.js HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            got = b""
            while chunk := sockets[i].recv(65536):
                got += chunk
            answers[i] = got
        except OSError as e:
            answers[i] = str(e).encode()
        finally:
            sockets[i].close()

    threads = [threading.Thread(target=ask, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    served = sum(1 for a in answers if a and status_of(a) == 200)
    check(served == count, f"{count} connections at once: {served} answered with the file")
    still_serving(port, "many connections")


def idle_connections(port, count=300):
    """Connections that send nothing hold no thread for long: all closed, then the server serves."""
    held = [socket.create_connection(("127.0.0.1", port), timeout=60) for _ in range(count)]
    start = time.monotonic()
    status, _, _ = get(port, "/index.html")
    took = time.monotonic() - start
    for s in held:
        s.close()
    check(status == 200 and took < 60, f"with {count} silent connections open the page still came ({took:.1f} s)")


def backlog(port):
    try:
        out = subprocess.run(["ss", "-ltnH", f"sport = :{port}"], capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.TimeoutExpired):
        print("note: no ss; the listen backlog is not checked")
        return
    fields = out.split()
    check(len(fields) >= 3 and int(fields[2]) >= 512, f"the listen backlog is wide ({out.strip()})")


def decoded(coding, body):
    if coding == "gzip":
        return gzip.decompress(body)
    if coding == "br":
        return subprocess.run(["brotli", "-dc"], input=body, capture_output=True, check=True).stdout
    return body


def encodings(port, files):
    # (Accept-Encoding sent, the coding wanted for a compressible file)
    table = [("br", "br"), ("gzip, deflate, br", "br"), ("gzip", "gzip"), ("x-gzip", "gzip"),
             ("br;q=0, gzip", "gzip"), ("identity", None), (None, None), ("deflate", None), ("*", "br"),
             ("gzip;q=0", None)]
    for sent, wanted in table:
        for name in ("index.html", "game.wasm", "game.js", "icon.png"):
            status, headers, body = get(port, "/" + name, sent)
            coding = headers.get("content-encoding")
            expected = wanted if name != "icon.png" else None  # a picture is sent as it is
            check(status == 200 and coding == expected and decoded(coding, body) == files[name]
                  and headers.get("x-size") == str(len(files[name])),
                  f"Accept-Encoding {sent!r}: {name} as {coding} (wanted {expected}), the file's bytes")
        still_serving(port, f"Accept-Encoding {sent!r}")


def headers_for_browsers(port, site, files):
    # (path, content type, cache control)
    table = [("/", "text/html", "no-cache"), ("/index.html", "text/html", "no-cache"),
             ("/sw.js", "text/javascript", "no-cache"), ("/game.wasm", "application/wasm", "no-cache"),
             ("/manifest.webmanifest", "application/manifest+json", "no-cache"),
             ("/game.0123abcd.wasm", "application/wasm", "immutable"), ("/icon.png", "image/png", "no-cache")]
    for path, kind, cache in table:
        status, headers, _ = get(port, path, "gzip")
        check(status == 200 and headers.get("content-type", "").startswith(kind)
              and cache in headers.get("cache-control", "") and headers.get("x-content-type-options") == "nosniff",
              f"{path}: {headers.get('content-type')}, {headers.get('cache-control')}, nosniff")
    for path in ("/index.html", "/game.wasm"):
        check(get(port, path, "gzip")[1].get("vary") == "Accept-Encoding", f"{path} varies by Accept-Encoding")
    status, headers, body = get(port, "/game.js", "gzip", method="HEAD")
    check(status == 200 and body == b"" and headers.get("content-encoding") == "gzip", "HEAD: the headers only")
    tag = get(port, "/game.wasm", "br")[1].get("etag")
    check(get(port, "/game.wasm", "br", headers={"If-None-Match": tag})[0] == 304, "a file the browser holds: 304")
    check(get(port, "/game.wasm", "gzip", headers={"If-None-Match": tag})[0] == 200,
          "another coding's tag is not the same file")
    # A new build written over the old one is what the next request gets.
    time.sleep(0.01)
    with open(os.path.join(site, "sw.js.new"), "wb") as f:
        f.write(b"'use strict'; const BUILD = 'two';")
    os.replace(os.path.join(site, "sw.js.new"), os.path.join(site, "sw.js"))
    status, headers, body = get(port, "/sw.js", "gzip")
    check(decoded(headers.get("content-encoding"), body) == b"'use strict'; const BUILD = 'two';",
          "a file rebuilt on disk is served anew")
    status, headers, body = get(port, "/v1", "gzip")
    check(status == 200 and b'"api"' in decoded(headers.get("content-encoding"), body), "the API beside the site")


def refused_starts(site):
    # (flags, why it must not start)
    table = [(["--host", "0.0.0.0"], "plain HTTP off loopback"),
             (["--lan"], "plain HTTP on the local network without the page"),
             (["--site", os.path.join(WORK, "none")], "a site folder that is not there")]
    for flags, why in table:
        code = subprocess.run([SERVER, "--port", "0", "--database", "sqlite:" + os.path.join(WORK, "refused.sqlite"),
                               "--content", CONTENT, "--stop-after", "2"] + flags,
                              capture_output=True, timeout=30).returncode
        check(code != 0, f"does not start with {' '.join(flags)}: {why} (exit {code})")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    site, files = make_site()
    server = subprocess.Popen([SERVER, "--port", "0", "--database", "sqlite:" + os.path.join(WORK, "s.sqlite"),
                               "--content", CONTENT, "--site", site, "--stop-after", "280"],
                              stdout=subprocess.PIPE, stderr=open(os.path.join(WORK, "server.log"), "w"), text=True)
    try:
        port = int(re.search(r"127\.0\.0\.1:(\d+)/v1", server.stdout.readline()).group(1))
        check("the web page on http://127.0.0.1:%d/" % port in server.stdout.readline(), "the page's address said")
        hostile_requests(port)
        stalled_connection(port)
        many_connections(port)
        idle_connections(port)
        backlog(port)
        encodings(port, files)
        headers_for_browsers(port, site, files)
        check(server.poll() is None, "the server ran throughout")
    finally:
        server.terminate()
        server.wait(timeout=30)
    refused_starts(site)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
