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
. "$here/common.sh"

bench() { # database label
  local db=$1 label=$2
  start_service "$db" --rate-address 0 --rate-install 0 --threads "${THREADS:-8}" --pool 16
  for i in $(seq 0 999); do
    printf '{"installId":"00000000-0000-4000-8000-%012d","callsign":null,"name":"Op%d","score":%d,"stages":0,"accuracy":0.9,"seconds":60,"version":"0.7.1"}' \
      "$i" "$i" "$(( (i * 7919) % 50000 ))" > "$work/body"
    curl -s -o /dev/null -XPOST "http://127.0.0.1:$port/api/ranking" --data-binary @"$work/body"
  done
  echo "== $label: POST /api/ping (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  wrk -t 4 -c 200 -d "${seconds}s" -s "$here/ping.lua" "http://127.0.0.1:$port" | tail -1
  echo "== $label: GET /api/ranking (1000 rows; load average $(cut -d' ' -f1-3 /proc/loadavg))"
  wrk -t 4 -c 200 -d "${seconds}s" -s "$here/ranking.lua" "http://127.0.0.1:$port" | tail -1
  stop_service
}

if [ "$which" != postgresql ]; then
  bench "sqlite:$work/bench.db" sqlite
fi
if [ "$which" != sqlite ] && have_postgres; then
  start_postgres -c max_connections=200
  bench "$pgdb" postgresql
fi
