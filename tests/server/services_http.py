"""The services' HTTP API as the server tests speak it."""
import http.client
import json

BOARD = "dustup_cowboys_down"


class Checks:
    """Prints each check as it is made and keeps the failed ones."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def request(port, method, path, body=None, token=None, raw=None):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    data = raw if raw is not None else (None if body is None else json.dumps(body).encode())
    try:
        conn.request(method, path, body=data, headers=headers)
    except (BrokenPipeError, ConnectionResetError):
        pass  # the server answered before the whole body was sent
    try:
        res = conn.getresponse()
        status, text = res.status, res.read().decode()
    finally:
        conn.close()
    return status, (json.loads(text) if text else {})
