#!/usr/bin/env bash
# Scoreboard speed of broadside-backend (SQLite) next to Redis sorted sets on the same million
# scores. Starts a private redis-server and a backend on free loopback ports, runs the load bench
# and the in-process rank benchmark, and stops both servers. With BENCH_POSTGRESQL=1 it also runs
# the load against a backend on a throwaway PostgreSQL server.
# Usage: bench/backend/run_bench.sh [BUILD_DIR] [load-bench flags, e.g. --connections 32 --seconds 10]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${1:-build/release}
shift || true
scores=1000000
work="$build/bench-backend"
mkdir -p "$work"
rm -f "$work"/bench.db*

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
key=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
secret=$(head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n')
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if declare -F stop_test_postgres >/dev/null; then stop_test_postgres; fi
}
trap cleanup EXIT

# Starts a backend on the given database; sets backend_port.
start_backend() {
  local db=$1 name=$2
  BROADSIDE_BACKEND_API_KEY=$key BROADSIDE_BACKEND_API_SECRET=$secret \
    "$build/apps/broadside-backend/broadside-backend" --listen 127.0.0.1:0 --db "$db" \
    --threads "${BENCH_BACKEND_THREADS:-8}" >"$work/$name.out" 2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 1 1200); do
    grep -q "listening on" "$work/$name.out" 2>/dev/null && break
    sleep 0.1
  done
  backend_port=$(sed -n 's/.*listening on .*:\([0-9]*\)$/\1/p' "$work/$name.out")
  [ -n "$backend_port" ] || { echo "broadside-backend did not start:"; cat "$work/$name.log"; exit 1; }
  echo "broadside-backend ($name) on $backend_port: $(head -n 1 "$work/$name.log")"
}

"$build/bench/backend/backend_load_bench" seed --db "$work/bench.db" --scores "$scores"

redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no \
  --daemonize no >"$work/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.1
done

start_backend "sqlite:$work/bench.db" sqlite
"$build/bench/backend/backend_load_bench" run --backend-port "$backend_port" \
  --redis-port "$redis_port" --api-key "$key" --api-secret "$secret" --scores "$scores" \
  --backend-storage sqlite "$@"

if [ "${BENCH_POSTGRESQL:-0}" = 1 ]; then
  . scripts/lib/postgres.sh
  mkdir -p "$root/$work/pg"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$root/$work/pg"; fi
  BROADSIDE_TEST_PG_PORT=${BENCH_PG_PORT:-55441} start_test_postgres "$root/$work/pg"
  echo
  "$build/bench/backend/backend_load_bench" seed --db "$BROADSIDE_TEST_PG_URL" --scores "$scores"
  start_backend "$BROADSIDE_TEST_PG_URL" postgresql
  "$build/bench/backend/backend_load_bench" run --backend-port "$backend_port" \
    --redis-port "$redis_port" --api-key "$key" --api-secret "$secret" --scores "$scores" \
    --backend-storage postgresql "$@"
fi
echo
"$build/bench/backend/backend_rank_bench" --benchmark_min_time=1
