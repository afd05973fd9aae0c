#!/usr/bin/env bash
# Three room servers forming one service through Redis against one room server, on the same
# cores: how many captains each set-up carries in rooms of 10 at the battle's traffic mix (no
# loss, p99 delivery under 50 ms).
#
# The three servers run one per core of SERVER_CORES, each with one socket thread besides its room
# thread, and Redis shares those cores with them; the one server runs on all of SERVER_CORES with
# one socket thread per core. In both set-ups three load generators, one per core of LOAD_CORES,
# carry a third of the rooms each: in the service each talks to its own server, as players do
# once the directory has placed them (the redirect costs one message at joining, not measured
# here). A step's p99 is the largest of the three generators' p99s. Each step runs the two
# set-ups in turn, A B A B, from fresh servers.
#
# Usage: bench/rooms/scale_out.sh [BUILD_DIR]
#   BUILD_DIR holds apps/broadside-rooms and apps/broadside-loadgen (default build/release).
#   SERVER_CORES (0,1,2: exactly three)  LOAD_CORES (3,4,5: exactly three)
#   STEPS: clients per step, multiples of 30 ("3000 6000 9000 12000")  RUN_SECONDS (10)
#   REPEATS: runs of each set-up per step (2); a step counts as carried when every run carried it
# Duration: about (RUN_SECONDS + 12 s) x REPEATS x 2 x steps until both are past their limit:
# 3 to 6 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
SERVER_CORES=${SERVER_CORES:-0,1,2}
LOAD_CORES=${LOAD_CORES:-3,4,5}
. bench/rooms/bench_lib.sh
build=${1:-build/release}
rooms_binary="$build/apps/broadside-rooms/broadside-rooms"
loadgen="$build/apps/broadside-loadgen/broadside-loadgen"
seconds=${RUN_SECONDS:-10}
repeats=${REPEATS:-2}
steps=${STEPS:-3000 6000 9000 12000}
IFS=, read -ra server_core <<<"$SERVER_CORES"
IFS=, read -ra load_core <<<"$LOAD_CORES"
if [ "${#server_core[@]}" != 3 ] || [ "${#load_core[@]}" != 3 ]; then
  echo "SERVER_CORES and LOAD_CORES must each name three cores as a comma list (0,1,2)" >&2
  exit 2
fi
command -v redis-server >/dev/null || { echo "redis-server is not installed" >&2; exit 2; }

# Pids and ports of the servers of the running set-up.
setup_pids=()
setup_ports=()

# Starts one broadside-rooms on CORES with IO socket threads and the extra options after them.
start_one() {
  local cores=$1 io=$2 log="$bench_work/rooms-${#setup_pids[@]}.log"
  shift 2
  taskset -c "$cores" "$rooms_binary" --listen 127.0.0.1:0 --max-users 100000 \
    --messages-per-second 1000 --max-connections-per-address 0 --io-threads "$io" "$@" \
    >"$log" 2>&1 &
  setup_pids+=("$!")
  bench_pids+=("$!")
  for _ in $(seq 100); do grep -q ' port ' "$log" && break; sleep 0.1; done
  local port
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] || { echo "broadside-rooms did not start:"; cat "$log"; exit 1; }
  setup_ports+=("$port")
}

start_single() {
  start_one "$SERVER_CORES" 3
  setup_ports=("${setup_ports[0]}" "${setup_ports[0]}" "${setup_ports[0]}")
}

start_service() {
  local redis_port=$((20000 + RANDOM % 20000))
  taskset -c "$SERVER_CORES" redis-server --port "$redis_port" --bind 127.0.0.1 --save '' \
    --appendonly no >"$bench_work/redis.log" 2>&1 &
  setup_pids+=("$!")
  bench_pids+=("$!")
  for _ in $(seq 100); do grep -q 'Ready to accept' "$bench_work/redis.log" && break; sleep 0.1; done
  grep -q 'Ready to accept' "$bench_work/redis.log" ||
    { echo "redis-server did not start:"; cat "$bench_work/redis.log"; exit 1; }
  setup_ports=()
  local core
  for core in "${server_core[@]}"; do start_one "$core" 1 --redis "127.0.0.1:$redis_port"; done
}

stop_setup() {
  local pid
  for pid in "${setup_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${setup_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  setup_pids=()
  setup_ports=()
}

# A whole-number field of a result line, 0 when it has none (a generator that could not start).
count() {
  local value
  value=$(field "$1" "$2")
  echo "${value:-0}"
}

# Runs the three load generators against the set-up's servers; sets run_line to their sum.
run_three() {
  local rooms=$1 i pids=()
  for i in 0 1 2; do
    taskset -c "${load_core[$i]}" "$loadgen" --url "ws://127.0.0.1:${setup_ports[$i]}" \
      --rooms "$rooms" --players-per-room 10 --seconds "$seconds" --threads 1 \
      --seed "$((i + 1))" >"$bench_work/load-$i.out" 2>&1 &
    pids+=("$!")
    bench_pids+=("$!")
  done
  for i in 0 1 2; do wait "${pids[$i]}" || true; done
  local clients=0 lost=0 p99=0 line
  for i in 0 1 2; do
    line=$(tail -n 1 "$bench_work/load-$i.out")
    clients=$((clients + $(count clients "$line")))
    lost=$((lost + $(count lost "$line")))
    p99=$(awk -v a="$p99" -v b="$(field p99_ms "$line")" 'BEGIN { print (b == "" ? 1e9 : (b > a ? b : a)) }')
  done
  run_line="clients=$clients lost=$lost p99_ms=$p99"
}

for clients in $steps; do
  if [ $((clients % 30)) != 0 ]; then
    echo "STEPS must be multiples of 30 (three generators of whole rooms of 10): $clients" >&2
    exit 2
  fi
done

# One run at CLIENTS of the service (INDEX 0) or the one server (1).
run_contender() {
  if [ "$1" = 0 ]; then start_service; else start_single; fi
  run_three "$(($2 / 30))"
  stop_setup
}

echo "scale-out: on cores $SERVER_CORES, three broadside-rooms (one core and one socket thread" \
  "each) with redis-server against one broadside-rooms (3 socket threads); three load" \
  "generators on cores $LOAD_CORES; rooms of 10, $seconds s per run, $repeats runs per set-up and" \
  "step, carried = no loss and p99 < 50 ms"
compare_steps "three servers and Redis" "one server"
