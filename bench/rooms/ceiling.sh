#!/usr/bin/env bash
# How many captains one broadside-rooms carries on the given cores: rooms of 10 at the battle's
# traffic mix, more and more of them, until a run loses calls or its p99 delivery time reaches
# 50 ms. The server runs pinned to SERVER_CORES with one socket thread per core (besides its room
# thread); the load generator runs pinned to LOAD_CORES. Every server is started afresh for each
# run. Given a second server binary (another build of broadside-rooms), each step runs the two in
# turn, A B A B, and prints the ratio of what they carried.
#
# Usage: bench/rooms/ceiling.sh [BUILD_DIR] [OTHER_BROADSIDE_ROOMS]
#   BUILD_DIR holds apps/broadside-rooms and apps/broadside-loadgen (default build/release).
#   SERVER_CORES (8,9)  LOAD_CORES (10-13)  IO_THREADS (one per server core)
#   STEPS: clients per step ("1000 2000 3000 4000 5000 6000 8000")  RUN_SECONDS per run (10)
#   REPEATS: runs of each server per step (2); a step counts as carried when every run carried it
# Duration: about (RUN_SECONDS + 12 s) x REPEATS x servers x steps until the limit: 3 to 4 minutes
# for one server on 2 cores, 6 to 8 for two.
#   SERVER_CORES=8,9 bench/rooms/ceiling.sh build/release
#   SERVER_CORES=8 STEPS="1000 2000 3000 4000" bench/rooms/ceiling.sh build/release
set -euo pipefail
cd "$(dirname "$0")/../.."
SERVER_CORES=${SERVER_CORES:-8,9}
. bench/rooms/bench_lib.sh
build=${1:-build/release}
servers=("$build/apps/broadside-rooms/broadside-rooms")
[ -n "${2:-}" ] && servers+=("$2")
io_threads=${IO_THREADS:-$(core_count "$SERVER_CORES")}
load_threads=$(core_count "$LOAD_CORES")
seconds=${RUN_SECONDS:-10}
repeats=${REPEATS:-2}
steps=${STEPS:-1000 2000 3000 4000 5000 6000 8000}

echo "broadside-rooms ceiling: server on cores $SERVER_CORES ($io_threads socket threads + the" \
  "room thread), load generator on cores $LOAD_CORES ($load_threads threads), rooms of 10," \
  "$seconds s per run, $repeats runs per server and step, carried = no loss and p99 < 50 ms"
for i in "${!servers[@]}"; do echo "server $((i + 1)): ${servers[$i]}"; done

# One run of server INDEX (from 0) at CLIENTS.
run_contender() {
  start_rooms "${servers[$1]}" "$io_threads"
  run_waited taskset -c "$LOAD_CORES" "$build/apps/broadside-loadgen/broadside-loadgen" \
    --url "ws://127.0.0.1:$server_port" --rooms "$(($2 / 10))" --players-per-room 10 \
    --seconds "$seconds" --threads "$load_threads"
  stop_server
}

names=()
for i in "${!servers[@]}"; do names+=("server $((i + 1))"); done
compare_steps "${names[@]}"
