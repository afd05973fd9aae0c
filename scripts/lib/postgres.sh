# Starts a throwaway PostgreSQL server for the backend tests and exports BROADSIDE_TEST_PG_URL.
# Sourced by scripts/test; the server lives in the build folder and is stopped on exit.
start_test_postgres() {
  local root=$1 port=${BROADSIDE_TEST_PG_PORT:-55432}
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ]; then
    echo "test: no PostgreSQL server found; PostgreSQL tests will be skipped"
    return 0
  fi
  local run=()
  if [ "$(id -u)" -eq 0 ]; then run=(runuser -u postgres --); fi
  local data="$root/pgdata" sock="$root/pgsock"
  rm -rf "$data" "$sock"
  mkdir -p "$data" "$sock"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres:postgres "$data" "$sock"; fi
  "${run[@]}" "$bin/initdb" -D "$data" -U broadside --auth=trust >"$root/pg-initdb.log" 2>&1
  "${run[@]}" "$bin/pg_ctl" -D "$data" -l "$root/pg.log" -w \
    -o "-p $port -k $sock -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null
  PG_STOP=("${run[@]}" "$bin/pg_ctl" -D "$data" -m fast stop)
  trap 'stop_test_postgres' EXIT
  "${run[@]}" "$bin/createdb" -h 127.0.0.1 -p "$port" -U broadside broadside_test
  export BROADSIDE_TEST_PG_URL="postgresql://broadside@127.0.0.1:$port/broadside_test"
  echo "test: PostgreSQL for the backend tests at 127.0.0.1:$port"
}

stop_test_postgres() {
  if [ -n "${PG_STOP:-}" ]; then "${PG_STOP[@]}" >/dev/null 2>&1 || true; fi
}
