#!/usr/bin/env bash
# Time of POST /api/admin/stats over a year of use by 100,000 installations (seed.sql), on SQLite
# and, when PostgreSQL 15 is installed, on a private server in a temporary folder.
# Usage: tools/service-bench/stats.sh BUILD_DIR [CALLS] [sqlite|postgresql|both]
set -euo pipefail
build=${1:?build dir}
calls=${2:-5}
which=${3:-both}
here=$(cd "$(dirname "$0")" && pwd)
exe="$build/service/tonikey-service"
work=$(mktemp -d /tmp/tonikey-stats-XXXXXX)
. "$here/common.sh"

key=$(head -c 18 /dev/urandom | base64)
printf '%s' "$key" | "$exe" hash-key > "$work/admin.hash"
now=$(( $(date +%s) * 1000 ))
today=$(( (now - 180 * 60000) / 86400000 ))

seed_sql() { # dialect
  local pad chr
  if [ "$1" = sqlite ]; then pad="printf('%012d', \\1)"; chr="char"; else pad="lpad(CAST(\\1 AS TEXT), 12, '0')"; chr="chr"; fi
  sed -e "s/PAD12(\([^)]*\))/$pad/g" -e "s/CHR(/$chr(/g" -e "s/DAYMS/CAST(86400000 AS BIGINT)/g" \
      -e "s/NOW/$now/g" -e "s/TODAY/$today/g" "$here/seed.sql"
}

bench() { # database label seeder
  local db=$1 label=$2 seeder=$3
  start_service "$db" --rate-admin 0 --admin-key-hash-file "$work/admin.hash"
  local t0=$SECONDS
  $seeder
  echo "== $label: seeded in $((SECONDS - t0)) s; POST /api/admin/stats, $calls calls"
  for _ in $(seq "$calls"); do
    curl -s -o "$work/stats.json" -w '%{http_code} %{time_total} s %{size_download} bytes\n' \
      -XPOST -H "Authorization: Bearer $key" -H 'Content-Type: application/json' --data '{}' \
      "http://127.0.0.1:$port/api/admin/stats"
  done
  python3 -c 'import json,sys; t=json.load(open(sys.argv[1]))["totals"]; print("totals:", t)' "$work/stats.json"
  stop_service
}

seed_sqlite() { seed_sql sqlite | sqlite3 "$work/stats.db"; }
if [ "$which" != postgresql ]; then
  bench "sqlite:$work/stats.db" sqlite seed_sqlite
fi
if [ "$which" != sqlite ] && have_postgres; then
  start_postgres
  seed_pg() { seed_sql postgresql | runas psql -q -h "$work/pg" -p "$pgport" -U postgres -d postgres -v ON_ERROR_STOP=1 >/dev/null; }
  bench "$pgdb" postgresql seed_pg
fi
