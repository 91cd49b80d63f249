#!/usr/bin/env bash
# Start to first frame, median of N runs, for the app (fresh profile each run) and for the minimal
# Qt Quick window, both on one Xvfb server and interleaved run by run, so that a load that comes
# and goes weighs on both alike: from just before the process is started to the moment it reports
# its first swapped frame (the quitting afterwards is not counted).
# Usage: measure.sh BUILD_DIR [RUNS] [PROFILE_DIR]
# PROFILE_DIR, when given, is copied afresh for every run (e.g. a mid-trail learner).
set -euo pipefail
build=${1:-build}
runs=${2:-10}
profile=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
# The app reports its start to the service: here to a closed loopback port, never the real one.
export TONIKEY_SERVICE_URL=${TONIKEY_SERVICE_URL:-http://127.0.0.1:9/api}

once() {
  local dir t0 t1
  dir=$(mktemp -d)
  [ -n "$profile" ] && cp -r "$profile"/. "$dir"/
  t0=$(date +%s%N)
  # the minimal window ignores the option
  t1=$("$@" --data-dir "$dir" 2>/dev/null | sed -n 's/^first-frame-ns //p')
  rm -rf "$dir"
  [ -n "$t1" ] || { echo "no first frame reported by $1" >&2; return 1; }
  echo $(((t1 - t0) / 1000000))
}

run() {
  local app=() bare=()
  for _ in $(seq "$runs"); do
    app+=("$(once "$build/src/app/tonikey" --exit-after-first-frame)")
    bare+=("$(once "$build/tools/startup/minimal-quick-window")")
  done
  summary() {
    printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {m=(NR%2)?a[(NR+1)/2]:(a[NR/2]+a[NR/2+1])/2; printf "%.0f %d %d\n", m, a[1], a[NR]}'
  }
  read -r am amin amax < <(summary "${app[@]}")
  read -r bm bmin bmax < <(summary "${bare[@]}")
  printf 'tonikey:              median %d ms (min %d, max %d)\n' "$am" "$amin" "$amax"
  printf 'minimal Quick window: median %d ms (min %d, max %d)\n' "$bm" "$bmin" "$bmax"
  awk -v a="$am" -v b="$bm" 'BEGIN {printf "ratio:                %.2f x the minimal window\n", a / b}'
}
export build runs profile
"$here/../../tests/integration/xvfb-run.sh" 1920x1200 bash -c "$(declare -f once run); run"
