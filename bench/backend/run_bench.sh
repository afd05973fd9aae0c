#!/usr/bin/env bash
# Scoreboard speed of broadside-backend next to Redis sorted sets on the same million scores,
# like for like: the backend and both Redis servers pinned to the same SERVER_CORES, the load
# generator on LOAD_CORES, the servers taking turns round after round (backend, Redis in memory,
# Redis with its append-only log), the ratios printed with their spread. Then the in-process rank
# benchmark. With BENCH_POSTGRESQL=1 the same rounds run once more against a backend on a
# throwaway PostgreSQL server.
#
# What each server keeps when the power goes (each as it is configured here):
#   backend on SQLite: WAL with synchronous=NORMAL: a save is in the operating system's hands
#     when it is answered (a killed server loses nothing), on disk at the next checkpoint;
#   backend on PostgreSQL: synchronous_commit=off: a save is in the server's log buffers when it
#     is answered, written out within a fraction of a second (fsync stays on);
#   redis in memory: nothing (no snapshots, no log);
#   redis aof everysec: every write appended to its log at once, flushed to disk once a second.
#
# Usage: bench/backend/run_bench.sh [BUILD_DIR] [load-bench flags: --connections 32 --seconds 10
#                                    --rounds 3]
#   SERVER_CORES (8)  LOAD_CORES (10-13)  BENCH_BACKEND_THREADS (the backend's default)
#   BENCH_POSTGRESQL=1, BENCH_PG_PORT (55441)
# Duration: seeding about 30 s, then 3 rounds x 3 servers x 10 s and the rank benchmark: about 2
# minutes on 2 cores (add 2 minutes for PostgreSQL):
#   bench/backend/run_bench.sh build/release
#   SERVER_CORES=8,9 bench/backend/run_bench.sh build/release --rounds 3
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${1:-build/release}
shift || true
SERVER_CORES=${SERVER_CORES:-8}
LOAD_CORES=${LOAD_CORES:-10-13}
scores=1000000
work="$build/bench-backend"
mkdir -p "$work"
rm -rf "$work"/bench.db* "$work/redis-aof"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if declare -F stop_test_postgres >/dev/null; then stop_test_postgres; fi
  rm -rf "$work/redis-aof"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
secret=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
threads=()
if [ -n "${BENCH_BACKEND_THREADS:-}" ]; then threads=(--threads "$BENCH_BACKEND_THREADS"); fi

# Runs a command in the background and waits for it, so that a signal ends the script at once.
waited() {
  "$@" &
  local pid=$!
  pids+=("$pid")
  wait "$pid"
}

# Starts a backend on the given database; sets backend_port.
start_backend() {
  local db=$1 name=$2
  BROADSIDE_BACKEND_API_KEY=$key BROADSIDE_BACKEND_API_SECRET=$secret \
    taskset -c "$SERVER_CORES" "$build/apps/broadside-backend/broadside-backend" \
    --listen 127.0.0.1:0 --db "$db" "${threads[@]}" >"$work/$name.out" 2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 1 1200); do
    grep -q "listening on" "$work/$name.out" 2>/dev/null && break
    sleep 0.1
  done
  backend_port=$(sed -n 's/.*listening on .*:\([0-9]*\)$/\1/p' "$work/$name.out")
  [ -n "$backend_port" ] || { echo "broadside-backend did not start:"; cat "$work/$name.log"; exit 1; }
  echo "broadside-backend ($name) on $backend_port, cores $SERVER_CORES: $(head -n 1 "$work/$name.log")"
}

# Starts a redis-server with the given persistence flags; sets redis_port.
start_redis() {
  local name=$1
  shift
  redis_port=$(free_port)
  taskset -c "$SERVER_CORES" redis-server --port "$redis_port" --bind 127.0.0.1 --save "" \
    --daemonize no "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do
    redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
    sleep 0.1
  done
}

load() {
  waited taskset -c "$LOAD_CORES" "$build/bench/backend/backend_load_bench" "$@"
}

echo "servers on cores $SERVER_CORES, load generator on cores $LOAD_CORES"
load seed --db "$work/bench.db" --scores "$scores"
start_redis redis --appendonly no
memory_port=$redis_port
mkdir -p "$work/redis-aof"
start_redis redis-aof --appendonly yes --appendfsync everysec --dir "$root/$work/redis-aof"
aof_port=$redis_port

start_backend "sqlite:$work/bench.db" sqlite
echo "durability: backend sqlite WAL synchronous=NORMAL; redis in memory: none; redis aof" \
  "everysec: log flushed to disk once a second"
load run --backend-port "$backend_port" --redis-port "$memory_port" --redis-aof-port "$aof_port" \
  --api-key "$key" --api-secret "$secret" --scores "$scores" --backend-storage sqlite "$@"

if [ "${BENCH_POSTGRESQL:-0}" = 1 ]; then
  . scripts/lib/postgres.sh
  BROADSIDE_TEST_PG_SETTINGS="-c synchronous_commit=off" \
    BROADSIDE_TEST_PG_PORT=${BENCH_PG_PORT:-55441} start_test_postgres
  echo
  load seed --db "$BROADSIDE_TEST_PG_URL" --scores "$scores"
  start_backend "$BROADSIDE_TEST_PG_URL" postgresql
  # The database server and the sessions it forks run on the backend's cores too.
  taskset -a -p -c "$SERVER_CORES" "$(head -n 1 "$PG_ROOT/data/postmaster.pid")" >/dev/null
  echo "durability: backend postgresql synchronous_commit=off (fsync on), PostgreSQL on cores" \
    "$SERVER_CORES"
  load run --backend-port "$backend_port" --redis-port "$memory_port" --redis-aof-port "$aof_port" \
    --api-key "$key" --api-secret "$secret" --scores "$scores" --backend-storage postgresql "$@"
fi
echo
waited taskset -c "$SERVER_CORES" "$build/bench/backend/backend_rank_bench" --benchmark_min_time=1
