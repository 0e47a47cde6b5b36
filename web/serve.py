#!/usr/bin/env python3
"""Serves the web build's site folder on a local port and prints where to open it.

usage: serve.py SITE [--port N] [--host ADDRESS]   (port 0 picks a free one)
Prints "serving http://HOST:PORT/" once listening, then the addresses a phone on the same
network can use. Files are sent compressed when the browser accepts it.
"""
import argparse
import gzip
import http.server
import os
import socket
import sys

COMPRESSED = {".wasm", ".js", ".data", ".html", ".webmanifest"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json"}
    cache = {}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in COMPRESSED or "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().send_head()
        stamp = os.stat(path).st_mtime_ns
        cached = self.cache.get(path)
        if not cached or cached[0] != stamp:
            with open(path, "rb") as f:
                cached = (stamp, gzip.compress(f.read(), 6))
            self.cache[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        # What the page's loading bar counts: the bytes after decompression.
        self.send_header("X-Size", str(os.path.getsize(path)))
        self.end_headers()
        return _Bytes(body)

    def log_message(self, format, *args):
        if os.environ.get("DUSTUP_SERVE_LOG"):
            super().log_message(format, *args)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that stops a download (a reload, a closed tab) is not a fault of the server.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class _Bytes:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def lan_addresses():
    found = set()
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the outgoing interface
            found.add(s.getsockname()[0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="0.0.0.0")
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.site, **k)
    server = Server((args.host, args.port), handler)
    port = server.server_address[1]
    shown = "localhost" if args.host in ("0.0.0.0", "") else args.host
    print(f"serving http://{shown}:{port}/", flush=True)
    if args.host in ("0.0.0.0", ""):
        for a in lan_addresses():
            print(f"  on the same network: http://{a}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
