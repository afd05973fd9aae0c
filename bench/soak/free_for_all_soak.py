#!/usr/bin/env python3
"""Soak of the online free-for-all: one broadside-rooms on loopback and many headless broadside
clients on autopilot (ten a room), for minutes of wall time. It reports

  crashes   clients that ended before the end, or ended with an error (goal 0)
  desyncs   where each ship was, on every client of its room, at the moment it took a heading
            it was sent (BROADSIDE_LOG_TURNS=1); every client sails at full throttle, so the
            places should agree: the largest spread per turn (goal within 0.5 m)
  memory    resident memory of the server and of the clients, at the start and at the end
  CPU       the server's CPU time over the run, per client

Usage: bench/soak/free_for_all_soak.py [--build build/release] [--clients 30] [--minutes 10]
       [--match 120] [--pause 10] [--logs DIR]
"""

import argparse
import math
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

ROOM_PLAYERS = 10
TURN = re.compile(r"^ship turn: view (\d+) sent ([0-9.]+) at (\S+) (\S+) (\S+)$")
JOINED = re.compile(r'^battle: joined room "([^"]*)" as player (\d+)')


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def start_rooms(binary, logs):
    log = open(os.path.join(logs, "rooms.log"), "w+")
    server = subprocess.Popen([binary, "--listen", "127.0.0.1:0"], stdout=log,
                              stderr=subprocess.STDOUT)
    for _ in range(100):
        log.seek(0)
        found = re.search(r"port (\d+)", log.read())
        if found:
            return server, int(found.group(1))
        time.sleep(0.1)
    server.kill()
    sys.exit("soak: broadside-rooms did not say its port")


def turns_by_room(paths):
    """{(room, view, sent): [(x, y, z), ...]}, one place a client, from every client's log."""
    places = defaultdict(list)
    for path in paths:
        room = None
        with open(path, errors="replace") as log:
            for line in log:
                joined = JOINED.match(line)
                if joined:
                    room = joined.group(1)
                    continue
                turn = TURN.match(line.rstrip("\n"))
                if turn and room is not None:
                    key = (room, int(turn.group(1)), turn.group(2))
                    places[key].append(tuple(float(turn.group(i)) for i in (3, 4, 5)))
    return places


def spread(points):
    return max(math.dist(a, b) for a in points for b in points)


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--clients", type=int, default=30)
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--match", type=int, default=120, help="seconds of a match")
    parser.add_argument("--pause", type=int, default=10, help="seconds of the pause")
    parser.add_argument("--logs", help="keep the logs here (default: a folder removed after)")
    args = parser.parse_args()

    game = os.path.join(args.build, "apps/broadside/broadside")
    rooms_binary = os.path.join(args.build, "apps/broadside-rooms/broadside-rooms")
    for binary in (game, rooms_binary):
        if not os.access(binary, os.X_OK):
            sys.exit(f"soak: {binary} is missing; build {args.build} first")
    scratch = None if args.logs else tempfile.TemporaryDirectory(prefix="broadside-soak-")
    logs = args.logs or scratch.name
    os.makedirs(logs, exist_ok=True)
    seconds = args.minutes * 60.0

    server, port = start_rooms(rooms_binary, logs)
    env = dict(os.environ, BROADSIDE_ROOMS_URL=f"ws://127.0.0.1:{port}/",
               BROADSIDE_MATCH_SECONDS=str(args.match), BROADSIDE_PAUSE_SECONDS=str(args.pause),
               BROADSIDE_LOG_TURNS="1")
    clients, paths = [], []
    for i in range(args.clients):
        path = os.path.join(logs, f"client-{i:02d}.log")
        paths.append(path)
        # Each runs past the soak's end; the soak ends them itself.
        clients.append(subprocess.Popen(
            [game, "--headless", "--scene", "BattleMap", "--autopilot", "--seconds",
             str(int(seconds) + 600)], stdout=open(path, "w"), stderr=subprocess.STDOUT,
            env=env))
        # One at a time, so that each room fills before the next is made.
        time.sleep(0.4)
    time.sleep(5.0)

    began = time.monotonic()
    server_cpu_start = cpu_seconds(server.pid)
    server_rss_start = rss_kib(server.pid)
    client_rss_start = [rss_kib(c.pid) for c in clients]
    print(f"soak: {args.clients} clients on port {port}, {args.minutes:g} min, "
          f"matches of {args.match} s, pauses of {args.pause} s; logs in {logs}", flush=True)

    ended_early = {}
    while time.monotonic() - began < seconds:
        for i, client in enumerate(clients):
            if i not in ended_early and client.poll() is not None:
                ended_early[i] = client.returncode
                print(f"soak: client {i} ended early with {client.returncode}", flush=True)
        time.sleep(1.0)

    wall = time.monotonic() - began
    server_cpu = cpu_seconds(server.pid) - server_cpu_start
    server_rss_end = rss_kib(server.pid)
    client_rss_end = [rss_kib(c.pid) for c in clients]
    for client in clients:
        if client.poll() is None:
            client.send_signal(signal.SIGTERM)
    codes = []
    for client in clients:
        try:
            codes.append(client.wait(timeout=30))
        except subprocess.TimeoutExpired:
            client.kill()
            codes.append("hung")
    server.send_signal(signal.SIGTERM)
    server.wait(timeout=30)

    crashes = sorted(set(ended_early) | {i for i, code in enumerate(codes) if code != 0})
    places = turns_by_room(paths)
    shared = {key: points for key, points in places.items() if len(points) > 1}
    spreads = sorted(spread(points) for points in shared.values())
    rooms = {key[0] for key in places}
    live = [kib for kib in client_rss_end if kib > 0]

    print(f"rooms: {len(rooms)} ({', '.join(sorted(rooms))})")
    print(f"crashes: {len(crashes)}" + (f" (clients {crashes}, exit codes "
                                        f"{[codes[i] for i in crashes]})" if crashes else ""))
    if spreads:
        over = sum(1 for s in spreads if s > 0.5)
        p99 = spreads[min(len(spreads) - 1, int(len(spreads) * 0.99))]
        print(f"desyncs: {over} of {len(spreads)} turns seen by two or more clients spread over "
              f"0.5 m; spread median {spreads[len(spreads) // 2]:.3f} m, p99 {p99:.3f} m, "
              f"max {spreads[-1]:.3f} m")
    else:
        print("desyncs: no turn was seen by two clients")
    print(f"server memory: {mib(server_rss_start)} at the start, {mib(server_rss_end)} at the end")
    print(f"client memory: {mib(sum(client_rss_start) / len(clients))} a client at the start, "
          f"{mib(sum(live) / max(len(live), 1))} at the end "
          f"(largest {mib(max(client_rss_end, default=0))})")
    print(f"server CPU: {server_cpu:.2f} s over {wall:.0f} s, "
          f"{100.0 * server_cpu / wall / args.clients:.3f} % of a core per client")
    return 1 if crashes else 0


if __name__ == "__main__":
    sys.exit(main())
