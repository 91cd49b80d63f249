#!/usr/bin/env bash
# CPU and frames of idle windows, beside the bare Qt Quick window, on one Xvfb server: the welcome
# (a new learner) and every built screen of the registry (a learner halfway along the trail), each
# active, inactive and hidden, with the resident memory at the end of each phase. Runs are
# interleaved; the figures are medians over the runs.
# Usage: idle.sh BUILD_DIR [RUNS] [SETTLE_S] [SECONDS]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
settle=${3:-5}
seconds=${4:-10}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/tools/startup/idle-cost"
[ -x "$tool" ] || { echo "idle.sh: $tool is not built" >&2; exit 1; }

measure_all() {
  # "minimal" is the bare window as Qt sets it up (here, OpenGL on the CPU rasteriser);
  # "minimal-sw" the same window through Qt Quick's software renderer, the one the app takes where
  # OpenGL would draw on the CPU.
  local out targets=("minimal" "minimal-sw" "onboarding")
  out=$(mktemp)
  while read -r id; do targets+=("$id"); done < <(QT_QPA_PLATFORM=offscreen "$tool" --list-screens)
  for run in $(seq "$runs"); do
    for target in "${targets[@]}"; do
      local args=(--settle "$settle" --seconds "$seconds") env=()
      case "$target" in
        minimal) args+=(--minimal) ;;
        minimal-sw) args+=(--minimal) env=(QT_QUICK_BACKEND=software) ;;
        onboarding) args+=(--profile new) ;;
        *) args+=(--profile mid --route "{\"screen\":\"$target\"}") ;;
      esac
      env "${env[@]}" "$tool" "${args[@]}" 2>/dev/null | awk -v t="$target" '/^(active|inactive|hidden) / {print t, $1, $3, $8, $11}' >>"$out"
    done
    echo "idle.sh: run $run of $runs done" >&2
  done
  # target phase cpu fps -> medians
  sort -k1,1 -k2,2 "$out" | awk '
    function median(list, n,   sorted, i, j, t) {
      split(list, sorted, " "); n = length(sorted)
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++)
        if (sorted[j] + 0 < sorted[i] + 0) { t = sorted[i]; sorted[i] = sorted[j]; sorted[j] = t }
      return (n % 2) ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    { key = $1 " " $2; cpu[key] = cpu[key] " " $3; fps[key] = fps[key] " " $4; rss[key] = rss[key] " " $5;
      if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
    END {
      printf "%-12s %-9s %14s %10s %13s\n", "window", "state", "cpu % of core", "frames/s", "resident MiB"
      for (i = 1; i <= n; i++) { split(order[i], k, " ")
        printf "%-12s %-9s %14.1f %10.1f %13.1f\n", k[1], k[2], median(cpu[order[i]]), median(fps[order[i]]), median(rss[order[i]]) }
    }'
  rm -f "$out"
}
export build runs settle seconds tool
"$here/../../tests/integration/xvfb-run.sh" 1920x1200 bash -c "$(declare -f measure_all); measure_all"
