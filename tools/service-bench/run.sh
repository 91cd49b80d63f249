#!/usr/bin/env bash
# Load on the real service with wrk: POST /api/ping and GET /api/ranking (1000 ranked
# installations), 200 connections, on SQLite and, when PostgreSQL 15 is installed, on a private
# PostgreSQL server started in a temporary folder.
# Usage: tools/service-bench/run.sh BUILD_DIR [SECONDS] [sqlite|postgresql|both]
# THREADS (default 8) sets the service's HTTP threads: on a machine busy with other work fewer
# threads than cores answer more.
set -euo pipefail
build=${1:?build dir}
seconds=${2:-30}
which=${3:-both}
here=$(cd "$(dirname "$0")" && pwd)
exe="$build/service/tonikey-service"
work=$(mktemp -d /tmp/tonikey-bench-XXXXXX)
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

bench() { # database label
  local db=$1 label=$2
  rm -f "$work/port"
  "$exe" --database "$db" --listen 127.0.0.1:0 --port-file "$work/port" --access-log off \
    --rate-address 0 --rate-install 0 --threads "${THREADS:-8}" --pool 16 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  local port; port=$(cat "$work/port")
  for i in $(seq 0 999); do
    printf '{"installId":"00000000-0000-4000-8000-%012d","callsign":null,"name":"Op%d","score":%d,"stages":0,"accuracy":0.9,"seconds":60,"version":"0.7.1"}' \
      "$i" "$i" "$(( (i * 7919) % 50000 ))" > "$work/body"
    curl -s -o /dev/null -XPOST "http://127.0.0.1:$port/api/ranking" --data-binary @"$work/body"
  done
  echo "== $label: POST /api/ping (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  wrk -t 4 -c 200 -d "${seconds}s" -s "$here/ping.lua" "http://127.0.0.1:$port" | tail -1
  echo "== $label: GET /api/ranking (1000 rows; load average $(cut -d' ' -f1-3 /proc/loadavg))"
  wrk -t 4 -c 200 -d "${seconds}s" -s "$here/ranking.lua" "http://127.0.0.1:$port" | tail -1
  kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true
}

if [ "$which" != postgresql ]; then
  bench "sqlite:$work/bench.db" sqlite
fi
if [ "$which" != sqlite ] && [ -x /usr/lib/postgresql/15/bin/initdb ]; then
  mkdir -p "$work/pg"; [ "$(id -u)" = 0 ] && chown postgres "$work" "$work/pg"
  runas /usr/lib/postgresql/15/bin/initdb -D "$work/pg/data" -U postgres --auth=trust >/dev/null
  pgport=$((20000 + RANDOM % 30000))
  runas /usr/lib/postgresql/15/bin/pg_ctl -D "$work/pg/data" -l "$work/pg/log" -w \
    -o "-k $work/pg -p $pgport -c listen_addresses= -c max_connections=200" start >/dev/null
  bench "postgresql:///postgres?host=$work/pg&port=$pgport&user=postgres" postgresql
fi
