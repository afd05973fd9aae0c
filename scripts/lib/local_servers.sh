# shellcheck shell=bash
# The room server and backend that scripts/play runs on this machine when no room server is
# configured, so that online battles need no set-up. Every scripts/play of the user shares one
# pair on loopback: the first starts it, each one joins it, and the last to leave stops it. The
# pair's state lives in the user's runtime folder:
#   servers   ROOMS_URL, BACKEND_URL, ROOMS_PID and BACKEND_PID of the running pair
#   players/  one empty file per scripts/play that uses the pair, named by its process id
#   lock      held while the state changes
#   rooms.log, backend.log   what the servers print
# The backend keeps its SQLite file in the user's data folder and takes the key and secret that
# the client uses by default.
#
#   join_local_servers BUILD_DIR PLAYER_PID   exports BROADSIDE_ROOMS_URL and BROADSIDE_BACKEND_URL
#   leave_local_servers PLAYER_PID            stops the pair when no other player is left

local_servers_dir() {
  local runtime="${XDG_RUNTIME_DIR:-}"
  if [ -z "$runtime" ] || [ ! -d "$runtime" ] || [ ! -w "$runtime" ]; then
    runtime="${TMPDIR:-/tmp}/broadside-$(id -u)"
    mkdir -m 700 "$runtime" 2>/dev/null || true
  fi
  local dir="$runtime/broadside-play" folder
  mkdir -m 700 "$dir" "$dir/players" 2>/dev/null || true
  # A folder that someone else made is not ours to trust.
  for folder in "$runtime" "$dir" "$dir/players"; do
    if [ -L "$folder" ] || [ ! -O "$folder" ]; then
      echo "play: $folder is not this user's own folder" >&2
      return 1
    fi
  done
  echo "$dir"
}

# Whether PID is a live process of the program NAME.
local_server_alive() {
  local pid="$1" name="$2"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && grep -qa -- "$name" "/proc/$pid/cmdline" 2>/dev/null
}

# Whether something answers on a loopback port.
local_port_open() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

local_pair_alive() {
  local state="$1/servers"
  [ -f "$state" ] || return 1
  local ROOMS_URL="" BACKEND_URL="" ROOMS_PID="" BACKEND_PID=""
  # shellcheck source=/dev/null
  . "$state"
  local rooms_port="${ROOMS_URL##*:}" backend_port="${BACKEND_URL##*:}"
  rooms_port="${rooms_port%/}"
  local_server_alive "$ROOMS_PID" broadside-rooms &&
    local_server_alive "$BACKEND_PID" broadside-backend &&
    local_port_open "$rooms_port" && local_port_open "$backend_port"
}

local_pair_stop() {
  local state="$1/servers"
  [ -f "$state" ] || return 0
  local ROOMS_URL="" BACKEND_URL="" ROOMS_PID="" BACKEND_PID=""
  # shellcheck source=/dev/null
  . "$state"
  local pid
  for pid in "$ROOMS_PID" "$BACKEND_PID"; do
    if local_server_alive "$pid" broadside-; then kill -TERM "$pid" 2>/dev/null || true; fi
  done
  local waited=0
  while [ "$waited" -lt 50 ]; do
    local_server_alive "$ROOMS_PID" broadside- || local_server_alive "$BACKEND_PID" broadside- ||
      break
    sleep 0.1
    waited=$((waited + 1))
  done
  for pid in "$ROOMS_PID" "$BACKEND_PID"; do
    if local_server_alive "$pid" broadside-; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  rm -f "$state"
}

# Starts a server in a session of its own, so that Ctrl-C in one player's terminal leaves the
# pair to the others, and prints "PID PORT" once its start line (matched by SED_PORT) names the
# port. The lock stays with this shell.
local_server_start() {
  local log="$1" sed_port="$2"
  shift 2
  setsid "$@" </dev/null >"$log" 2>&1 9>&- &
  local pid=$! port="" tries=0
  while [ "$tries" -lt 100 ]; do
    port=$(sed -n "$sed_port" "$log" | head -n 1)
    if [ -n "$port" ]; then
      echo "$pid $port"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    tries=$((tries + 1))
  done
  echo "play: $(basename "$1") did not start; its log:" >&2
  cat "$log" >&2
  kill -KILL "$pid" 2>/dev/null || true
  return 1
}

# The client's default key or secret: the build constant NAME in the client's backend settings.
local_client_credential() {
  sed -n "s/^#define $1 \"\([0-9a-f]*\)\"$/\1/p" game/accounts/backend_settings.cpp
}

local_pair_start() {
  local dir="$1" build="$2" rooms backend
  local data="${XDG_DATA_HOME:-$HOME/.local/share}/broadside"
  mkdir -p "$data"
  rooms=$(local_server_start "$dir/rooms.log" 's/.*listening on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' \
    "$build/apps/broadside-rooms/broadside-rooms" --listen 127.0.0.1:0) || return 1
  backend=$(BROADSIDE_BACKEND_API_KEY=$(local_client_credential BROADSIDE_API_KEY) \
    BROADSIDE_BACKEND_API_SECRET=$(local_client_credential BROADSIDE_API_SECRET) \
    local_server_start "$dir/backend.log" 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' \
    "$build/apps/broadside-backend/broadside-backend" --listen 127.0.0.1:0 \
    --db "sqlite:$data/backend.db") || {
    kill -TERM "${rooms%% *}" 2>/dev/null || true
    return 1
  }
  {
    printf 'ROOMS_URL=%q\n' "ws://127.0.0.1:${rooms##* }/"
    printf 'BACKEND_URL=%q\n' "http://127.0.0.1:${backend##* }"
    printf 'ROOMS_PID=%q\n' "${rooms%% *}"
    printf 'BACKEND_PID=%q\n' "${backend%% *}"
  } >"$dir/servers.new"
  mv "$dir/servers.new" "$dir/servers"
}

join_local_servers() {
  local build="$1" player="$2" dir
  dir=$(local_servers_dir) || return 1
  (
    flock 9
    if ! local_pair_alive "$dir"; then
      local_pair_stop "$dir"
      local_pair_start "$dir" "$build" || exit 1
    fi
    : >"$dir/players/$player"
  ) 9>"$dir/lock" || return 1
  local ROOMS_URL="" BACKEND_URL="" ROOMS_PID="" BACKEND_PID=""
  # shellcheck source=/dev/null
  . "$dir/servers"
  export BROADSIDE_ROOMS_URL="$ROOMS_URL" BROADSIDE_BACKEND_URL="$BACKEND_URL"
}

leave_local_servers() {
  local player="$1" dir
  dir=$(local_servers_dir) || return 1
  (
    flock 9
    rm -f "$dir/players/$player"
    local other left=0
    for other in "$dir"/players/*; do
      [ -e "$other" ] || continue
      if kill -0 "$(basename "$other")" 2>/dev/null; then
        left=1
      else
        rm -f "$other"
      fi
    done
    if [ "$left" -eq 0 ]; then local_pair_stop "$dir"; fi
  ) 9>"$dir/lock"
}
