#!/usr/bin/env bash
# broadside-rooms against Colyseus (0.16, a room that relays every message to the others of the
# room), like for like: both pinned to the same SERVER_CORES, broadside-rooms with IO_THREADS
# socket threads beside its room thread against Colyseus's one event loop, both driven by the
# same node load generator pinned to LOAD_CORES, in rooms of 10 at the battle's traffic mix. For
# each step of clients the two run in turn, A B A B; a server carries a step when every run of it
# lost nothing and kept p99 under 50 ms. Prints every run, the clients each server carried and
# their ratio (delivered calls per second at a fixed offered load would say nothing: both deliver
# everything until they fall over).
#
# Usage: bench/rooms/compare.sh [BUILD_DIR]
#   BUILD_DIR holds apps/broadside-rooms (default build/release); the node packages are installed
#   into BUILD_DIR/bench-rooms from the npm registry.
#   SERVER_CORES (8)  IO_THREADS (1)  LOAD_CORES (10-13, one node worker thread per core)
#   STEPS: clients per step ("500 1000 1500 2000 3000 4000 5000")  RUN_SECONDS per run (10)
#   REPEATS: runs of each server per step (2)
# Duration: about (RUN_SECONDS + 7 s) x REPEATS x 2 x steps while both carry, 3 to 5 minutes:
#   bench/rooms/compare.sh build/release
#   SERVER_CORES=8,9 IO_THREADS=2 bench/rooms/compare.sh build/release
set -euo pipefail
cd "$(dirname "$0")/../.."
. bench/rooms/bench_lib.sh
build=${1:-build/release}
io_threads=${IO_THREADS:-1}
seconds=${RUN_SECONDS:-10}
repeats=${REPEATS:-2}
steps=${STEPS:-500 1000 1500 2000 3000 4000 5000}
node_workers=$(core_count "$LOAD_CORES")
node_dir=$build/bench-rooms

bench/rooms/install_colyseus.sh "$node_dir" >/dev/null
cp bench/rooms/colyseus_server.js bench/rooms/node_loadgen.js "$node_dir/"

echo "broadside-rooms ($io_threads socket threads + the room thread) against Colyseus (one event" \
  "loop), both on cores $SERVER_CORES; node load generator on cores $LOAD_CORES ($node_workers" \
  "worker threads); rooms of 10, $seconds s per run, $repeats runs per server and step"

# One run at CLIENTS of broadside-rooms (INDEX 0) or Colyseus (1), driven by the same node client.
run_contender() {
  local kinds=(broadside colyseus)
  if [ "$1" = 0 ]; then
    start_rooms "$build/apps/broadside-rooms/broadside-rooms" "$io_threads"
  else
    start_colyseus "$node_dir"
  fi
  run_waited taskset -c "$LOAD_CORES" node "$node_dir/node_loadgen.js" "${kinds[$1]}" \
    "ws://127.0.0.1:$server_port" "$(($2 / 10))" 10 "$seconds" 1 "$node_workers"
  stop_server
}

compare_steps broadside-rooms colyseus
