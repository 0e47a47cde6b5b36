#!/usr/bin/env python3
"""The services on PostgreSQL: a throwaway cluster (initdb and pg_ctl in a temporary folder, as an
unprivileged user), two dustup-services processes started together on it, verified submissions
through both at once, and one consistent board: every player's best the same through either
process, one row per player, no lost or doubled score, a lower score never replacing a best. The
cluster is stopped and removed at the end, whatever happened. Skips (77) without PostgreSQL."""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

from postgres_cluster import Cluster, postgres_bin
from services_http import BOARD, Checks, request

SERVER, DUSTUP, CONTENT, SCENARIO, EARLY_SCENARIO, WORK = sys.argv[1:7]
ACCOUNTS = 12


def start_server(url, name):
    log = open(os.path.join(WORK, name + ".log"), "w")
    return subprocess.Popen([SERVER, "--port", "0", "--database", url, "--content", CONTENT, "--verify-seconds", "20",
                             "--workers", "4", "--queue", "64", "--stop-after", "280"],
                            stdout=subprocess.PIPE, stderr=log, text=True)


def record(port, scenario, name):
    """A headless run against the server on `port`: it signs in, submits, and its replay is kept."""
    player = os.path.join(WORK, name)
    run = subprocess.run([DUSTUP, "--content", CONTENT, "sim", scenario, "--services", "http://127.0.0.1:%d" % port,
                          "--record", player + ".replay"], env=dict(os.environ, XDG_DATA_HOME=player),
                         capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        raise RuntimeError(name + " run failed: " + run.stderr[-400:])
    return open(player + ".replay").read()


def main():
    bin_dir = postgres_bin()
    if not bin_dir:
        print("skipped: PostgreSQL is not installed (./run test installs it)")
        return 77
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    check = Checks()

    cluster = Cluster(bin_dir)
    servers = []
    try:
        cluster.start()
        servers = [start_server(cluster.url, "server-a"), start_server(cluster.url, "server-b")]
        lines = [s.stdout.readline() for s in servers]
        ports = [int(m.group(1)) if m else 0 for m in (re.search(r"127\.0\.0\.1:(\d+)/v1", l) for l in lines)]
        check(all(ports) and all("postgresql://dustup@" in l and "(schema 1)" in l for l in lines),
              "both processes start on the database, migrated once: %s" % lines)
        check(cluster.sql("SELECT version FROM schema_version") == "1", "the schema's version is kept in the database")
        submit_through_both(cluster, ports, check)
        database_lost_and_back(cluster, ports, check)
    except RuntimeError as e:
        check(False, str(e))
    finally:
        for s in servers:
            s.terminate()
            s.wait(timeout=30)
        cluster.remove()
    check(not os.path.exists(cluster.dir), "the cluster is stopped and removed")
    print("%d failed" % len(check.failures))
    return 1 if check.failures else 0


def submit_through_both(cluster, ports, check):
    two_kills = record(ports[0], SCENARIO, "player-a")
    no_kills = record(ports[1], EARLY_SCENARIO, "player-b")
    tokens = []
    for i in range(ACCOUNTS):
        status, made = request(ports[i % 2], "POST", "/v1/accounts")
        check(status == 201, "an account is made through server %d" % (i % 2))
        tokens.append(made["account"] + "." + made["secret"])

    def submit(job):
        port, token, replay, kills = job
        return request(port, "POST", "/v1/boards/%s/scores" % BOARD, {"kills": kills, "replay": replay}, token)

    # Every account submits through both processes at once: its best (2) and a lower score (0).
    jobs = [(ports[i % 2], t, two_kills, 2) for i, t in enumerate(tokens)]
    jobs += [(ports[(i + 1) % 2], t, no_kills, 0) for i, t in enumerate(tokens)]
    jobs += [(ports[(i + 1) % 2], t, two_kills, 2) for i, t in enumerate(tokens)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(jobs)) as pool:
        answers = list(pool.map(submit, jobs))
    refused = [a for a in answers if a[0] != 200 or not a[1].get("recorded")]
    check(not refused, "every verified submission through either process is recorded: %s" % refused[:3])

    boards = [request(p, "GET", "/v1/boards/" + BOARD)[1] for p in ports]
    check(boards[0] == boards[1] and len(boards[0]["top"]) == 10, "both processes show one board: %s" % boards)
    for i, token in enumerate(tokens):
        mine = [request(p, "GET", "/v1/boards/" + BOARD, token=token)[1]["player"] for p in ports]
        check(mine[0] == mine[1] and mine[0]["kills"] == 2, "account %d's best is 2 through either process: %s" % (i, mine))
        listed = [row["rank"] for row in boards[0]["top"] if row["name"] == mine[0]["name"]]
        check(listed in ([], [mine[0]["rank"]]), "account %d's rank is the one the top lists: %s" % (i, listed))
    rows = cluster.sql("SELECT COUNT(*), COUNT(DISTINCT account), SUM(kills) FROM scores WHERE board = '%s'" % BOARD)
    check(rows == "%d|%d|%d" % (ACCOUNTS + 2, ACCOUNTS + 2, 2 * ACCOUNTS + 2),
          "one row per player, none lost or doubled, the early run's 0 beside the others' 2: %s" % rows)

    status, named = request(ports[0], "PUT", "/v1/name", {"name": "Shared Name"}, tokens[0])
    check(status == 200, "a name is taken through one process: %s" % named)
    status, refused_name = request(ports[1], "PUT", "/v1/name", {"name": "Shared Name"}, tokens[1])
    check(status == 409, "the other process refuses the same name to another player: %d %s" % (status, refused_name))
    signed = request(ports[1], "POST", "/v1/sign-in", token=tokens[0])[1]
    check(signed.get("name") == "Shared Name", "the other process signs the player in under the new name: %s" % signed)


def database_lost_and_back(cluster, ports, check):
    """Without its database a process answers 503 with a message and keeps serving; once the
    database is back it answers from it again at once."""
    before = request(ports[0], "GET", "/v1/boards/" + BOARD)
    cluster.stop()
    status, answer = request(ports[0], "GET", "/v1/boards/" + BOARD)
    check(status == 503 and "records" in answer.get("error", ""), "no database: %d %s" % (status, answer))
    cluster.start_again()
    after = request(ports[0], "GET", "/v1/boards/" + BOARD)
    check(after == before, "the database back, the same board: %s" % (after,))


if __name__ == "__main__":
    sys.exit(main())
