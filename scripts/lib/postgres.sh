# Starts a throwaway PostgreSQL server for the backend tests and exports BROADSIDE_TEST_PG_URL.
# Sourced by scripts/test and the backend benchmark; the server lives in a private temporary
# folder. A caller with an EXIT trap of its own calls stop_test_postgres from it; otherwise the
# server is stopped on exit by a trap set here. BROADSIDE_TEST_PG_SETTINGS are the server's
# settings ("-c fsync=off" by default: test data need not survive a power cut).
start_test_postgres() {
  local port=${BROADSIDE_TEST_PG_PORT:-55432}
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ]; then
    echo "test: no PostgreSQL server found; PostgreSQL tests will be skipped"
    return 0
  fi
  local run=()
  # The server refuses to run as root; it runs as the postgres account that the package made.
  if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi
  PG_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/broadside-pg.XXXXXX")
  chmod 755 "$PG_ROOT"
  mkdir -p "$PG_ROOT/data" "$PG_ROOT/sock"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$PG_ROOT"; fi
  "${run[@]}" "$bin/initdb" -D "$PG_ROOT/data" -U broadside --auth=trust >"$PG_ROOT/initdb.log" 2>&1
  "${run[@]}" "$bin/pg_ctl" -D "$PG_ROOT/data" -l "$PG_ROOT/server.log" -w \
    -o "-p $port -k $PG_ROOT/sock -c listen_addresses=127.0.0.1 ${BROADSIDE_TEST_PG_SETTINGS:--c fsync=off}" \
    start >/dev/null
  PG_STOP=("${run[@]}" "$bin/pg_ctl" -D "$PG_ROOT/data" -m fast stop)
  if [ -z "$(trap -p EXIT)" ]; then trap 'stop_test_postgres' EXIT; fi
  "${run[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U broadside broadside_test
  export BROADSIDE_TEST_PG_URL="postgresql://broadside@127.0.0.1:$port/broadside_test"
  echo "test: PostgreSQL for the backend tests at 127.0.0.1:$port"
}

stop_test_postgres() {
  if [ -n "${PG_STOP:-}" ]; then "${PG_STOP[@]}" >/dev/null 2>&1 || true; fi
  if [ -n "${PG_ROOT:-}" ]; then rm -rf "$PG_ROOT"; fi
  PG_STOP=()
  PG_ROOT=
}
