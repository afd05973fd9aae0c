#!/usr/bin/env bash
# Scoreboard speed of broadside-backend (SQLite) next to Redis sorted sets on the same million
# scores. Starts a private redis-server and a backend on free loopback ports, runs the load bench
# and the in-process rank benchmark, and stops both servers.
# Usage: bench/backend/run_bench.sh [BUILD_DIR] [load-bench flags, e.g. --connections 32 --seconds 10]
set -euo pipefail
cd "$(dirname "$0")/../.."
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

"$build/bench/backend/backend_load_bench" seed --db "$work/bench.db" --scores "$scores"

redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no \
  --daemonize no >"$work/redis.log" 2>&1 &
redis_pid=$!
BROADSIDE_BACKEND_API_KEY=$key BROADSIDE_BACKEND_API_SECRET=$secret \
  "$build/apps/broadside-backend/broadside-backend" --listen 127.0.0.1:0 \
  --db "sqlite:$work/bench.db" --threads "${BENCH_BACKEND_THREADS:-8}" \
  >"$work/backend.out" 2>"$work/backend.log" &
backend_pid=$!
trap 'kill "$backend_pid" "$redis_pid" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

for _ in $(seq 1 600); do
  grep -q "listening on" "$work/backend.out" 2>/dev/null && break
  sleep 0.1
done
backend_port=$(sed -n 's/.*listening on .*:\([0-9]*\)$/\1/p' "$work/backend.out")
[ -n "$backend_port" ] || { echo "broadside-backend did not start:"; cat "$work/backend.log"; exit 1; }
for _ in $(seq 1 100); do
  redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break
  sleep 0.1
done
echo "broadside-backend on $backend_port ($(head -n 1 "$work/backend.log")), redis-server on $redis_port"

"$build/bench/backend/backend_load_bench" run --backend-port "$backend_port" \
  --redis-port "$redis_port" --api-key "$key" --api-secret "$secret" --scores "$scores" "$@"
echo
"$build/bench/backend/backend_rank_bench" --benchmark_min_time=1
