#!/usr/bin/env python3
"""Writes the site's service worker (sw.js) from web/sw.js: the build named by the hash of the
site's files, and each file with its SHA-256.

usage: stamp-worker.py TEMPLATE SITE FILE...
"""
import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    template, site, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    sums = {}
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            sums[name] = hashlib.sha256(f.read()).hexdigest()
    build = hashlib.sha256("".join(f"{n} {s}\n" for n, s in sorted(sums.items())).encode()).hexdigest()[:16]
    with open(template) as f:
        text = f.read()
    text = text.replace("@BUILD@", build).replace("@FILES@", json.dumps(sums, indent=2))
    path = os.path.join(site, "sw.js")
    with open(path + ".new", "w") as f:
        f.write(text)
    os.replace(path + ".new", path)


if __name__ == "__main__":
    main()
