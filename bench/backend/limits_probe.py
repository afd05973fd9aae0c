#!/usr/bin/env python3
"""Hostile-client probes of broadside-backend's resource bounds, on loopback only.

Starts the given broadside-backend on a free loopback port with a SQLite database in a fresh
temporary folder, runs one probe with bounded request counts and time, prints its figures and
stops the server it started.

  limits_probe.py BINARY top          top-N answer with large attached documents: answer bytes,
                                      server memory while 8 such requests run and afterwards
  limits_probe.py BINARY connections  descriptors running out: accept-loop CPU, how long a fresh
                                      request takes, what connections beyond the caps are told
  limits_probe.py BINARY wal [SECONDS]  steady writes and reads: size of the write-ahead log
"""
import http.client
import json
import os
import resource
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

KEY = secrets.token_hex(32)
SECRET = secrets.token_hex(32)
HEADERS = {"X-Api-Key": KEY, "X-Api-Secret": SECRET, "Content-Type": "application/json"}


class Server:
    def __init__(self, binary, folder, extra=(), nofile=None):
        def limit():
            if nofile:
                resource.setrlimit(resource.RLIMIT_NOFILE, (nofile, nofile))

        self.db = os.path.join(folder, "probe.db")
        self.process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--db", "sqlite:" + self.db,
             "--password-hash-limits", "minimum", *extra],
            env={**os.environ, "BROADSIDE_BACKEND_API_KEY": KEY,
                 "BROADSIDE_BACKEND_API_SECRET": SECRET},
            stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "server.log"), "w"),
            preexec_fn=limit, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1])
        self.pid = self.process.pid

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def status(self, field):
        with open(f"/proc/{self.pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1]) * 1024
        return 0

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def descriptors(self):
        return len(os.listdir(f"/proc/{self.pid}/fd"))


class Client:
    def __init__(self, port, timeout=30):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)

    def call(self, method, target, body=None, session=None):
        headers = dict(HEADERS)
        if session:
            headers["Authorization"] = "Bearer " + session
        data = None if body is None else json.dumps(body)
        self.connection.request(method, target, data, headers)
        answer = self.connection.getresponse()
        return answer.status, answer.read()


def user(client, name):
    status, body = client.call("POST", "/v1/users", {"user_name": name, "password": "pw"})
    return json.loads(body)["session_id"]


def mib(n):
    return f"{n / (1 << 20):.1f} MiB"


def probe_top(server):
    client = Client(server.port)
    for i in range(100):
        name = f"p{i:03d}"
        session = user(client, name)
        client.call("POST", "/v1/boards/WPROBE/scores", {"user_name": name, "score": 1000 - i},
                    session)
        for d in range(20):
            client.call("POST", "/v1/documents/USERDETAILS/UserName",
                        {"document": chr(65 + d % 26) * 60000}, session)
    target = "/v1/boards/WPROBE/top?n=100&db=USERDETAILS&collection=UserName"
    request = f"GET {target} HTTP/1.1\r\nX-Api-Key: {KEY}\r\nX-Api-Secret: {SECRET}\r\n\r\n"
    status, body = client.call("GET", target)
    print(f"one request of {len(request)} bytes: status {status}, answer {len(body)} bytes "
          f"({mib(len(body))}), truncated={json.loads(body).get('truncated', False)}")
    before = server.status("VmRSS")
    peak = [before]
    running = [True]

    def sample():
        while running[0]:
            peak[0] = max(peak[0], server.status("VmRSS"))
            time.sleep(0.02)

    sampler = threading.Thread(target=sample)
    sampler.start()
    threads = [threading.Thread(target=lambda: Client(server.port, 120).call("GET", target))
               for _ in range(8)]
    started = time.time()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    took = time.time() - started
    running[0] = False
    sampler.join()
    time.sleep(2)
    print(f"8 at once: {took:.1f} s; server memory before {mib(before)}, peak {mib(peak[0])}, "
          f"2 s after {mib(server.status('VmRSS'))}")


def probe_connections(server, label):
    print(label)
    held = []
    refused = 0
    for _ in range(400):
        s = socket.create_connection(("127.0.0.1", server.port))
        held.append(s)
    time.sleep(0.5)
    for s in held:
        s.setblocking(False)
        try:
            if s.recv(4096).startswith(b"HTTP/1.1 503"):
                refused += 1
        except BlockingIOError:
            pass
    cpu = server.cpu_seconds()
    time.sleep(5)
    print(f"  400 idle connections opened, {refused} told 503 too_many_connections; "
          f"server CPU over the next 5 s: {server.cpu_seconds() - cpu:.2f} s; "
          f"descriptors open {server.descriptors()}")
    started = time.time()
    try:
        status, _ = Client(server.port, 20).call("GET", "/healthz")
        print(f"  a fresh request: status {status} after {time.time() - started:.1f} s")
    except (socket.timeout, TimeoutError, ConnectionError, http.client.HTTPException) as error:
        print(f"  a fresh request: no answer after {time.time() - started:.1f} s ({error!r})")
    for s in held:
        s.close()


def probe_wal(server, seconds):
    stop = time.time() + seconds
    sessions = []
    setup = Client(server.port)
    for i in range(16):
        sessions.append((f"w{i:02d}", user(setup, f"w{i:02d}")))
    errors = [0]
    counts = [0]

    def work(name, session):
        client = Client(server.port)
        n = 0
        while time.time() < stop:
            n += 1
            calls = [("POST", "/v1/boards/WLOAD/scores", {"user_name": name, "score": n}),
                     ("POST", "/v1/documents/LOAD/Notes", {"document": "n" * 1000}),
                     ("GET", f"/v1/documents/LOAD/Notes?owner={name}&limit=5", None),
                     ("GET", "/v1/boards/WLOAD/top?db=LOAD&collection=Notes", None)]
            for method, target, body in calls:
                status, _ = client.call(method, target, body, session)
                counts[0] += 1
                if status >= 300:
                    errors[0] += 1

    threads = [threading.Thread(target=work, args=pair) for pair in sessions]
    for thread in threads:
        thread.start()
    largest = 0
    started = time.time()
    while any(thread.is_alive() for thread in threads):
        time.sleep(5)
        wal = os.path.getsize(server.db + "-wal") if os.path.exists(server.db + "-wal") else 0
        largest = max(largest, wal)
        print(f"  {time.time() - started:5.0f} s: {counts[0]} requests, database "
              f"{mib(os.path.getsize(server.db))}, log {mib(wal)}")
    for thread in threads:
        thread.join()
    print(f"largest log {mib(largest)}; {counts[0]} requests, {errors[0]} errors")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    binary, probe = sys.argv[1], sys.argv[2]
    folder = tempfile.mkdtemp(prefix="limits-probe-")
    try:
        if probe == "top":
            server = Server(binary, folder)
            try:
                probe_top(server)
            finally:
                server.stop()
        elif probe == "connections":
            server = Server(binary, folder, nofile=256)
            try:
                probe_connections(server, "started with a descriptor limit of 256:")
            finally:
                server.stop()
            server = Server(binary, folder)
            try:
                Client(server.port).call("GET", "/healthz")
                spare = server.descriptors() + 20
                resource.prlimit(server.pid, resource.RLIMIT_NOFILE, (spare, spare))
                probe_connections(server, f"descriptor limit lowered to {spare} while running:")
            finally:
                server.stop()
        elif probe == "wal":
            server = Server(binary, folder)
            try:
                probe_wal(server, int(sys.argv[3]) if len(sys.argv) > 3 else 60)
            finally:
                server.stop()
        else:
            print(__doc__)
            return 2
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
