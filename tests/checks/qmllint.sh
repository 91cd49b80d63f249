#!/usr/bin/env bash
# Lints every QML file of the interface module against the module's built type information and
# fails on any warning.
set -euo pipefail
qmllint=$1
build=$2
qt_qml=$3
root=$4
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- 'src/ui/*.qml')
else
  mapfile -t files < <(find src/ui -type f -name '*.qml' | sort)
fi
if [[ ${#files[@]} -eq 0 ]]; then
  echo "no QML files found under $root/src/ui"
  exit 1
fi
if [[ ! -f "$build/qml/Tonikey/qmldir" ]]; then
  echo "the module is not built: $build/qml/Tonikey/qmldir is missing"
  exit 1
fi
resources=()
for qrc in "$build"/src/ui/.rcc/*.qrc; do
  resources+=(--resource "$qrc")
done
# Every category at its default level except one: our controls' contentItems carry ids, which
# makes Qt Quick build them at once instead of deferring them, and that is what we want.
set +e
output=$("$qmllint" --bare -I "$build/qml" -I "$qt_qml" "${resources[@]}" \
  --deferred-property-id disable "${files[@]}" 2>&1)
status=$?
set -e
if [[ $status -ne 0 ]] || grep -q '^Warning' <<<"$output"; then
  echo "$output"
  echo "qmllint found problems (exit status $status)"
  exit 1
fi
echo "${#files[@]} QML files lint clean"
