# Shared by the room benchmarks (sourced): servers pinned to the cores under test, load
# generators on cores of their own, one clean-up for everything a script starts, and the
# figures of a load generator's result line.
#
#   SERVER_CORES  cores of the server under test and of its peer (default 8)
#   LOAD_CORES    cores of the load generator (default 10-13)
#   WRITE_WINDOW_MS  broadside-rooms' write window (default: the server's own, 0: none)

SERVER_CORES=${SERVER_CORES:-8}
LOAD_CORES=${LOAD_CORES:-10-13}
bench_work=$(mktemp -d)
bench_pids=()

# Kills whatever is still running, whatever way the script ends (error, Ctrl-C, SIGTERM).
bench_cleanup() {
  local pid
  for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${bench_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$bench_work"
}
trap bench_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# How many cores a taskset list such as "8,9" or "10-13" names.
core_count() {
  local n=0 part
  IFS=, read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part == *-* ]]; then n=$((n + ${part#*-} - ${part%-*} + 1)); else n=$((n + 1)); fi
  done
  echo "$n"
}

# Starts broadside-rooms from BINARY on SERVER_CORES with IO_THREADS socket threads; sets
# server_pid and server_port.
start_rooms() {
  local binary=$1 io_threads=$2
  # Every simulated captain connects from 127.0.0.1: no limit of sockets per address, where the
  # server has one (an older build to compare with may not).
  local extra=()
  if "$binary" --help 2>&1 | grep -q -- --max-connections-per-address; then
    extra+=(--max-connections-per-address 0)
  fi
  if [ -n "${WRITE_WINDOW_MS:-}" ] && "$binary" --help 2>&1 | grep -q -- --write-window-ms; then
    extra+=(--write-window-ms "$WRITE_WINDOW_MS")
  fi
  taskset -c "$SERVER_CORES" "$binary" --listen 127.0.0.1:0 --max-users 100000 \
    --messages-per-second 1000 --io-threads "$io_threads" "${extra[@]}" \
    >"$bench_work/rooms.log" 2>&1 &
  server_pid=$!
  bench_pids+=("$server_pid")
  for _ in $(seq 100); do grep -q ' port ' "$bench_work/rooms.log" && break; sleep 0.1; done
  server_port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$bench_work/rooms.log")
  [ -n "$server_port" ] || { echo "broadside-rooms did not start:"; cat "$bench_work/rooms.log"; exit 1; }
}

# Starts the Colyseus relay from NODE_DIR on SERVER_CORES; sets server_pid and server_port.
start_colyseus() {
  local node_dir=$1
  server_port=$((20000 + RANDOM % 20000))
  taskset -c "$SERVER_CORES" node "$node_dir/colyseus_server.js" "$server_port" \
    >"$bench_work/colyseus.log" 2>&1 &
  server_pid=$!
  bench_pids+=("$server_pid")
  for _ in $(seq 100); do grep -q 'listening' "$bench_work/colyseus.log" && break; sleep 0.1; done
  grep -q 'listening' "$bench_work/colyseus.log" || { echo "colyseus did not start:"; cat "$bench_work/colyseus.log"; exit 1; }
}

stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}

# Runs a command in the background and waits for it (a signal then ends the script at once, which
# it would not inside a command substitution); its output is left in run_line.
run_waited() {
  "$@" >"$bench_work/run.out" &
  local pid=$!
  bench_pids+=("$pid")
  wait "$pid" || true
  run_line=$(cat "$bench_work/run.out")
}

field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<" $2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

# Whether a result line carried its clients: everyone got in, nothing lost, p99 under 50 ms.
carried() {
  local line=$1 clients=$2
  [ "$(field clients "$line")" = "$clients" ] && [ "$(field lost "$line")" = 0 ] &&
    awk -v p="$(field p99_ms "$line")" 'BEGIN { exit !(p != "" && p < 50) }'
}

# A comparison step by step: for each count of clients in `steps`, `repeats` runs of every
# contender still in it, taken in turn (A B A B), each through the caller's run_contender INDEX
# CLIENTS, which leaves the load generator's result in run_line. A contender that fails to carry
# a step (a loss, a client left out, p99 at 50 ms or more) leaves after it. Then what each
# carried on SERVER_CORES and, for two contenders, the ratio of the first to the second.
# Usage: compare_steps NAME [NAME]
compare_steps() {
  local names=("$@") count=$# i r clients any suffix
  local -a best alive ok
  for ((i = 0; i < count; i++)); do best[i]=0; alive[i]=1; done
  for clients in $steps; do
    for ((i = 0; i < count; i++)); do ok[i]=1; done
    for ((r = 1; r <= repeats; r++)); do
      for ((i = 0; i < count; i++)); do
        [ "${alive[i]}" = 1 ] || continue
        run_contender "$i" "$clients"
        echo "$clients clients, ${names[i]}, run $r: $run_line"
        carried "$run_line" "$clients" || ok[i]=0
      done
    done
    any=0
    for ((i = 0; i < count; i++)); do
      [ "${alive[i]}" = 1 ] || continue
      if [ "${ok[i]}" = 1 ]; then best[i]=$clients; any=1; else alive[i]=0; fi
    done
    [ "$any" = 1 ] || break
  done
  for ((i = 0; i < count; i++)); do
    suffix=""
    if [ "${alive[i]}" = 1 ]; then suffix=" (every step; the limit is higher)"; fi
    echo "${names[i]} carried ${best[i]} clients on cores $SERVER_CORES$suffix"
  done
  if [ "$count" = 2 ]; then
    echo "ratio ${names[0]} / ${names[1]}: $(ratio "${best[0]}" "${best[1]}")"
  fi
}
