#!/usr/bin/env bash
# The local room server and backend of scripts/play: the first player starts the pair, a second
# finds it, the pair outlives the first to leave and stops with the last, a player that died
# without leaving keeps nothing running, and a pair that died is replaced.
# Usage: local_servers_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build="$(cd "$2" && pwd)"
cd "$source_dir"
. scripts/lib/local_servers.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/broadside-play-test.XXXXXX")
players=()
cleanup() {
  local p
  for p in "${players[@]}"; do kill "$p" 2>/dev/null || true; done
  local_pair_stop "$scratch/run/broadside-play" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/run"
export XDG_RUNTIME_DIR="$scratch/run" XDG_DATA_HOME="$scratch/data"
dir="$scratch/run/broadside-play"

fail() {
  echo "FAILED: $*"
  for log in "$dir"/*.log; do [ -f "$log" ] && { echo "--- $log"; cat "$log"; }; done
  exit 1
}

# A player is a process that stays alive while its scripts/play would.
new_player() {
  sleep 600 &
  players+=("$!")
}

pair() {
  local ROOMS_URL="" BACKEND_URL="" ROOMS_PID="" BACKEND_PID=""
  # shellcheck source=/dev/null
  . "$dir/servers"
  echo "$ROOMS_URL $BACKEND_URL $ROOMS_PID $BACKEND_PID"
}

new_player
join_local_servers "$build" "${players[0]}"
[[ "$BROADSIDE_ROOMS_URL" =~ ^ws://127\.0\.0\.1:[0-9]+/$ ]] || fail "rooms address $BROADSIDE_ROOMS_URL"
[[ "$BROADSIDE_BACKEND_URL" =~ ^http://127\.0\.0\.1:[0-9]+$ ]] || fail "backend address $BROADSIDE_BACKEND_URL"
local_pair_alive "$dir" || fail "the first player's pair is not running"
[ -f "$XDG_DATA_HOME/broadside/backend.db" ] || fail "no backend database in the data folder"
first=$(pair)

new_player
unset BROADSIDE_ROOMS_URL BROADSIDE_BACKEND_URL
join_local_servers "$build" "${players[1]}"
[ "$(pair)" = "$first" ] || fail "the second player started another pair: $(pair) after $first"
[[ "$first" == "$BROADSIDE_ROOMS_URL $BROADSIDE_BACKEND_URL "* ]] || fail "second player's addresses"

leave_local_servers "${players[0]}"
local_pair_alive "$dir" || fail "the pair stopped while a player was left"

# A player that ended without leaving holds nothing.
new_player
join_local_servers "$build" "${players[2]}"
kill "${players[2]}"
wait "${players[2]}" 2>/dev/null || true
leave_local_servers "${players[1]}"
read -r _ _ rooms_pid backend_pid <<<"$first"
[ ! -f "$dir/servers" ] || fail "the last player's leaving left the state behind"
if local_server_alive "$rooms_pid" broadside-rooms ||
  local_server_alive "$backend_pid" broadside-backend; then
  fail "the pair outlived its last player"
fi

# A pair that died under its state file is replaced by the next player.
new_player
join_local_servers "$build" "${players[3]}"
second=$(pair)
read -r _ _ rooms_pid _ <<<"$second"
kill -KILL "$rooms_pid"
while local_server_alive "$rooms_pid" broadside-rooms; do sleep 0.05; done
new_player
join_local_servers "$build" "${players[4]}"
[ "$(pair)" != "$second" ] || fail "a dead pair was joined"
local_pair_alive "$dir" || fail "the replacement pair is not running"
leave_local_servers "${players[3]}"
leave_local_servers "${players[4]}"
[ ! -f "$dir/servers" ] || fail "the replacement pair outlived its players"
echo "local servers: every case passed"
