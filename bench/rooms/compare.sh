#!/usr/bin/env bash
# broadside-rooms against Colyseus on the same workload, in one run, driven by the same node
# load generator; then broadside-rooms once more under our own C++ load generator.
# Usage: bench/rooms/compare.sh [BUILD_DIR] [ROOMS] [PLAYERS] [SECONDS] [RATE_SCALE]
#   BUILD_DIR holds apps/broadside-rooms and apps/broadside-loadgen (default build/release).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
rooms=${2:-20}
players=${3:-10}
seconds=${4:-20}
scale=${5:-1}
node_dir=$build/bench-rooms

bench/rooms/install_colyseus.sh "$node_dir" >/dev/null
cp bench/rooms/colyseus_server.js bench/rooms/node_loadgen.js "$node_dir/"

log=$(mktemp -d)
cleanup() { kill "${rooms_pid:-}" "${colyseus_pid:-}" 2>/dev/null || true; rm -rf "$log"; }
trap cleanup EXIT

# Every simulated captain connects from 127.0.0.1: no limit of sockets per address.
"$build/apps/broadside-rooms/broadside-rooms" --listen 127.0.0.1:0 --max-users 100000 \
  --messages-per-second 1000 --max-connections-per-address 0 --io-threads 4 >"$log/rooms" 2>&1 &
rooms_pid=$!
for _ in $(seq 50); do grep -q ' port ' "$log/rooms" && break; sleep 0.1; done
rooms_port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$log/rooms")

colyseus_port=$((20000 + RANDOM % 20000))
(cd "$node_dir" && exec node colyseus_server.js "$colyseus_port") >"$log/colyseus" 2>&1 &
colyseus_pid=$!
for _ in $(seq 100); do grep -q 'listening' "$log/colyseus" && break; sleep 0.1; done

echo "workload: rooms=$rooms players_per_room=$players seconds=$seconds rate_scale=$scale"
ours=$(cd "$node_dir" && node node_loadgen.js broadside "ws://127.0.0.1:$rooms_port" \
  "$rooms" "$players" "$seconds" "$scale")
echo "broadside-rooms (node client): $ours"
theirs=$(cd "$node_dir" && node node_loadgen.js colyseus "ws://127.0.0.1:$colyseus_port" \
  "$rooms" "$players" "$seconds" "$scale")
echo "colyseus        (node client): $theirs"
native=$("$build/apps/broadside-loadgen/broadside-loadgen" --url "ws://127.0.0.1:$rooms_port" \
  --rooms "$rooms" --players-per-room "$players" --seconds "$seconds" --rate-scale "$scale" \
  --threads 4)
echo "broadside-rooms (C++ client):  $native"

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "ratios broadside/colyseus: msgs_per_s=$(ratio "$(field msgs_per_s "$ours")" "$(field msgs_per_s "$theirs")")" \
  "p50=$(ratio "$(field p50_ms "$ours")" "$(field p50_ms "$theirs")")" \
  "p99=$(ratio "$(field p99_ms "$ours")" "$(field p99_ms "$theirs")")"
