#!/usr/bin/env python3
"""The services under load (./run bench services): CLIENTS clients at once, each from a loopback
address of its own, submit level one's verified replay for SECONDS, to dustup-services on SQLite
and then on a throwaway PostgreSQL cluster, the server held to CORES processor cores with as
many verification workers. Prints recorded submissions a second and per core, the server's
processor time per submission, p50 and p99 answer times, the server's memory before and after,
and what one verification costs beside the replay's seconds of play.

    bench/services_bench.py BUILD CONTENT [--seconds 60] [--clients 100] [--cores 3]"""
import argparse
import http.client
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "server"))
from postgres_cluster import Cluster, postgres_bin  # noqa: E402

BOARD = "dustup_cowboys_down"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ACCOUNTS_PER_CLIENT = 10  # each account may submit once in two seconds after a burst of ten


def post(port, source, path, body=None, token=None):
    """One request on a connection of its own from `source`: (status, answer, seconds)."""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60, source_address=(source, 0))
    headers = {"Content-Type": "application/json", "Connection": "close"}
    if token:
        headers["Authorization"] = "Bearer " + token
    began = time.monotonic()
    try:
        conn.request("POST", path, body=None if body is None else json.dumps(body), headers=headers)
        res = conn.getresponse()
        status, text = res.status, res.read()
    except OSError:
        status, text = 0, b""
    finally:
        conn.close()
    return status, (json.loads(text) if text else {}), time.monotonic() - began


def resident_mib(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    return 0.0


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p / 100 * len(ordered)))] if ordered else float("nan")


class Client(threading.Thread):
    def __init__(self, index, port, replay, until):
        super().__init__(daemon=True)
        self.source = "127.0.%d.%d" % (1 + index // 250, 2 + index % 250)
        self.port, self.replay, self.until = port, replay, until
        self.tokens, self.times, self.statuses = [], [], {}

    def sign_up(self):
        for _ in range(ACCOUNTS_PER_CLIENT):
            status, made, _ = post(self.port, self.source, "/v1/accounts")
            if status == 201:
                self.tokens.append(made["account"] + "." + made["secret"])

    def run(self):
        turn = 0
        while time.monotonic() < self.until[0] and self.tokens:
            token = self.tokens[turn % len(self.tokens)]
            turn += 1
            status, _, seconds = post(self.port, self.source, "/v1/boards/%s/scores" % BOARD,
                                      {"kills": 2, "replay": self.replay}, token)
            self.statuses[status] = self.statuses.get(status, 0) + 1
            if status == 200:
                self.times.append(seconds)


def load(server_args, replay, o, label):
    cores = sorted(os.sched_getaffinity(0))[:o.cores]
    server = subprocess.Popen(["taskset", "-c", ",".join(map(str, cores)), os.path.join(o.build, "dustup-services"),
                               "--port", "0", "--content", o.content, "--workers", str(len(cores)), "--queue", "256",
                               "--verify-seconds", "30"] + server_args,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = int(re.search(r"127\.0\.0\.1:(\d+)/v1", server.stdout.readline()).group(1))
    until = [0.0]
    clients = [Client(i, port, replay, until) for i in range(o.clients)]
    for c in clients:
        c.sign_up()
    before = resident_mib(server.pid)
    until[0] = time.monotonic() + o.seconds
    began = time.monotonic()
    for c in clients:
        c.start()
    for c in clients:
        c.join()
    elapsed = time.monotonic() - began
    after = resident_mib(server.pid)
    server.terminate()
    _, server.returncode, usage = os.wait4(server.pid, 0)  # the server's and its verifications' time
    times = [t for c in clients for t in c.times]
    statuses = {}
    for c in clients:
        for status, n in c.statuses.items():
            statuses[status] = statuses.get(status, 0) + n
    rate = len(times) / elapsed
    cpu = usage.ru_utime + usage.ru_stime
    print("| %s | %d | %.1f | %.1f | %.1f | %.0f | %.0f | %.1f | %.1f | %s |" % (
        label, len(cores), rate, rate / len(cores), 1000 * cpu / max(1, len(times)),
        1000 * percentile(times, 50), 1000 * percentile(times, 99), before, after,
        ", ".join("%s: %d" % (s, n) for s, n in sorted(statuses.items()))))
    sys.stdout.flush()


def record(o, scenario, work):
    out = os.path.join(work, os.path.basename(scenario) + ".replay")
    subprocess.run([os.path.join(o.build, "dustup"), "--content", o.content, "sim", scenario, "--record", out],
                   check=True, capture_output=True, env=dict(os.environ, XDG_DATA_HOME=work))
    return open(out).read()


def verification_cost(o, replay, name):
    """One verification child on its own: wall-clock seconds and largest memory, beside the
    replay's seconds of play."""
    played = sum(float(line.split()[1]) for line in replay.splitlines() if line.startswith("f "))
    began = time.monotonic()
    child = subprocess.Popen([os.path.join(o.build, "dustup-services"), "--content", o.content, "verify",
                              "--board", BOARD, "--kills", "2"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    child.stdin.write(replay.encode())
    child.stdin.close()
    _, child.returncode, usage = os.wait4(child.pid, 0)
    seconds = time.monotonic() - began
    print("| %s | %.1f | %.3f | %.4f | %.0f |" % (name, played, seconds, seconds / max(played, 1e-9),
                                                usage.ru_maxrss / 1024))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("content")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--clients", type=int, default=100)
    parser.add_argument("--cores", type=int, default=3)
    o = parser.parse_args()
    work = tempfile.mkdtemp(prefix="dustup-services-bench-")
    submit = record(o, os.path.join(ROOT, "tests", "server", "submit_level_one.json"), work)
    whole = record(o, os.path.join(ROOT, "tests", "scenarios", "playthrough_level_one.json"), work)
    print("| replay | seconds of play | verification, s | s per s of play | largest memory, MB |")
    print("|---|---|---|---|---|")
    verification_cost(o, submit, "into level one, two kills, Submit")
    verification_cost(o, whole, "level one's whole playthrough")
    print("\n%d clients for %.0f s, level one's replay of two kills and Submit:\n" % (o.clients, o.seconds))
    print("| database | cores | recorded / s | per core | CPU ms / submission | p50 ms | p99 ms "
          "| memory before, MB | after, MB | answers |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    load(["--database", "sqlite:" + os.path.join(work, "bench.sqlite")], submit, o, "SQLite")
    bin_dir = postgres_bin()
    if not bin_dir:
        print("PostgreSQL is not installed: its row is left out")
        return 0
    cluster = Cluster(bin_dir)
    try:
        cluster.start()
        load(["--database", cluster.url], submit, o, "PostgreSQL")
    finally:
        cluster.remove()
    return 0


if __name__ == "__main__":
    sys.exit(main())
