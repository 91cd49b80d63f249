# Sourced by the service measuring scripts: a temporary folder cleaned on exit, the service on a free
# loopback port, and a private PostgreSQL 15 server in the temporary folder.
# Before sourcing, set `exe` (the service binary) and `work` (mktemp -d).
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -f "$work/pg/data/postmaster.pid" ]; then
    runas /usr/lib/postgresql/15/bin/pg_ctl -D "$work/pg/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
runas() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=postgres --regid=postgres --clear-groups -- "$@"; else "$@"; fi; }

# start_service DATABASE [OPTION...]: starts the service in the background and sets `port`.
start_service() {
  local db=$1; shift
  rm -f "$work/port"
  "$exe" --database "$db" --listen 127.0.0.1:0 --port-file "$work/port" --access-log off "$@" &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  port=$(cat "$work/port")
}

stop_service() { kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; }

# have_postgres: whether PostgreSQL 15's server programs are installed.
have_postgres() { [ -x /usr/lib/postgresql/15/bin/initdb ]; }

# start_postgres [SERVER OPTION...]: a private server on a Unix socket in $work/pg; sets `pgport`
# and `pgdb` (the service's --database address).
start_postgres() {
  mkdir -p "$work/pg"; [ "$(id -u)" = 0 ] && chown postgres "$work" "$work/pg"
  runas /usr/lib/postgresql/15/bin/initdb -D "$work/pg/data" -U postgres --auth=trust >/dev/null
  pgport=$((20000 + RANDOM % 30000))
  runas /usr/lib/postgresql/15/bin/pg_ctl -D "$work/pg/data" -l "$work/pg/log" -w \
    -o "-k $work/pg -p $pgport -c listen_addresses= $*" start >/dev/null
  pgdb="postgresql:///postgres?host=$work/pg&port=$pgport&user=postgres"
}
