#!/usr/bin/env bash
# The server's own ceiling on this machine: more and more captains (rooms of 10) with the battle
# traffic mix, until the p99 delivery time passes 50 ms or calls are lost.
# Usage: bench/rooms/ceiling.sh [BUILD_DIR] [RATE_SCALE] [SECONDS] [IO_THREADS] [CLIENT_THREADS]
#   (default build/release 1 15 4 8; the load generator needs threads of its own to keep up)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
scale=${2:-1}
seconds=${3:-15}
io_threads=${4:-4}
client_threads=${5:-8}

log=$(mktemp)
# Every simulated captain connects from 127.0.0.1: no limit of sockets per address.
"$build/apps/broadside-rooms/broadside-rooms" --listen 127.0.0.1:0 --max-users 100000 \
  --messages-per-second 1000 --max-connections-per-address 0 --io-threads "$io_threads" \
  >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q ' port ' "$log" && break; sleep 0.1; done
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$log")

for rooms in ${ROOMS_STEPS:-10 25 50 100 200 400 800 1600}; do
  line=$("$build/apps/broadside-loadgen/broadside-loadgen" --url "ws://127.0.0.1:$port" \
    --rooms "$rooms" --players-per-room 10 --seconds "$seconds" --rate-scale "$scale" --threads "$client_threads")
  echo "rate_scale=$scale $line"
  p99=$(sed -n 's/.*p99_ms=\([0-9.]*\).*/\1/p' <<<"$line")
  lost=$(sed -n 's/.*lost=\([0-9]*\).*/\1/p' <<<"$line")
  if awk -v p="$p99" 'BEGIN { exit !(p > 50) }' || [ "$lost" != 0 ]; then
    echo "ceiling passed at $rooms rooms"
    break
  fi
done
