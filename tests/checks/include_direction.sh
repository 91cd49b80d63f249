#!/usr/bin/env bash
# Fails when a source folder includes from a module it may not use. Every folder under src/ is a
# module (a sub-folder with its own CMakeLists.txt is a module of its own); the table below is the
# whole graph, so a new module must be added here before its first include is accepted.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root/src"

# module: the modules it may include from (besides itself)
declare -A allowed=(
  [base]=""
  [morse]="base"
  [audio/engine]="base"
  [audio/device]="base audio/engine"
  [audio]="base audio/engine audio/device morse"
  [keying]="base"
  [curriculum]="base morse"
  [state]="base morse curriculum"
  [host]="base"
  [exam]="base morse curriculum state host"
  [services]="base morse curriculum state"
  [update]="base morse curriculum state host"
  [ui]="base morse audio/engine audio keying curriculum state exam services update"
  [app]="base morse audio/engine audio/device audio keying curriculum state host exam services update ui"
)
# Modules that run on the audio thread: no Qt at all.
qt_free=(base audio/engine audio/device)

# The module a path belongs to: the longest table entry that is a folder prefix of it.
module_of() {
  local path=$1 best="" m
  for m in "${!allowed[@]}"; do
    if [[ $path == "$m"/* && ${#m} -gt ${#best} ]]; then best=$m; fi
  done
  printf '%s' "$best"
}

failures=0
checked=0
while IFS= read -r -d '' file; do
  from=$(module_of "$file")
  if [[ -z $from ]]; then
    echo "$file: folder is not in the module table of tests/checks/include_direction.sh"
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r line; do
    checked=$((checked + 1))
    number=${line%%:*}
    target=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*(include|import)[[:space:]]*"([^"]+)".*/\2/' <<<"$line")
    [[ $target == */* ]] || continue # a file beside this one
    to=$(module_of "$target")
    [[ -n $to ]] || continue # a generated or third-party header
    [[ $to == "$from" ]] && continue
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
      echo "src/$file:$number: $from includes $target from $to, which it may not use"
      failures=$((failures + 1))
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*(include|import)[[:space:]]*"' "$file" || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.mm' \) -printf '%P\0')

for m in "${qt_free[@]}"; do
  [[ -d $m ]] || continue
  while IFS= read -r hit; do
    echo "src/$m/$hit: Qt in a module of the audio thread"
    failures=$((failures + 1))
  done < <(cd "$m" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' --include='*.h' --include='*.cpp' . | sed 's#^\./##' || true)
done

# An empty walk would pass whatever the tree looks like.
if [[ $checked -eq 0 ]]; then
  echo "no includes found under $root/src"
  exit 1
fi
if [[ $failures -gt 0 ]]; then
  echo "$failures include(s) against the module order"
  exit 1
fi
echo "$checked includes follow the module order"
