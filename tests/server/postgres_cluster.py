"""A throwaway PostgreSQL cluster for the server's test and load run."""
import glob
import os
import pwd
import shutil
import socket
import subprocess
import tempfile


def postgres_bin():
    """The folder of the newest installed PostgreSQL's programs; empty when it cannot be run."""
    found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
    return os.path.dirname(found[-1]) if found and shutil.which("setpriv") else ""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Cluster:
    """A PostgreSQL cluster of its own in a temporary folder, run by an unprivileged user."""

    def __init__(self, bin_dir):
        self.bin = bin_dir
        self.dir = tempfile.mkdtemp(prefix="dustup-postgres-")
        self.port = free_port()
        self.as_user = []
        if os.getuid() == 0:  # PostgreSQL refuses to run as root
            nobody = pwd.getpwnam("nobody")
            os.chown(self.dir, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"]
        self.data = os.path.join(self.dir, "data")
        self.url = "postgresql://dustup@127.0.0.1:%d/postgres" % self.port

    def run(self, *args):
        return subprocess.run(self.as_user + list(args), capture_output=True, text=True, timeout=120, cwd=self.dir)

    def start(self):
        made = self.run(os.path.join(self.bin, "initdb"), "-D", self.data, "-U", "dustup", "--auth=trust",
                        "-E", "UTF8", "--no-sync")
        if made.returncode != 0:
            raise RuntimeError("initdb failed: " + made.stderr)
        self.start_again()

    def start_again(self):
        options = "-p %d -k %s -c listen_addresses=127.0.0.1 -c fsync=off" % (self.port, self.dir)
        started = self.run(os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-l", os.path.join(self.dir, "log"),
                           "-w", "-o", options, "start")
        if started.returncode != 0:
            raise RuntimeError("pg_ctl start failed: " + started.stderr + self.log())

    def stop(self):
        self.run(os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m", "fast", "-w", "stop")

    def sql(self, query):
        out = subprocess.run([os.path.join(self.bin, "psql"), self.url, "-Atc", query], capture_output=True,
                             text=True, timeout=60)
        return out.stdout.strip()

    def log(self):
        path = os.path.join(self.dir, "log")
        return open(path).read()[-2000:] if os.path.exists(path) else ""

    def remove(self):
        if os.path.exists(os.path.join(self.data, "postmaster.pid")):
            self.run(os.path.join(self.bin, "pg_ctl"), "-D", self.data, "-m", "immediate", "-w", "stop")
        shutil.rmtree(self.dir, ignore_errors=True)
