#!/usr/bin/env bash
# Fails when a QML file other than the theme spells a colour itself ("#rrggbb", Qt.rgba(...)):
# every colour is a Theme name, so the palette stays in one place.
set -euo pipefail
root=$1
theme=src/ui/theme/Theme.qml
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.qml' | grep -v '^node_modules/')
else
  mapfile -t files < <(find src tools -type f -name '*.qml' | sort)
fi
pattern='["'"'"']#[0-9A-Fa-f]{3,8}["'"'"']|Qt\.rgba\('
# The pattern must find the palette in the theme itself, or it would pass on anything.
if ! grep -qE "$pattern" "$theme"; then
  echo "the colour pattern finds nothing in $theme"
  exit 1
fi
others=()
for f in "${files[@]}"; do
  [[ $f == "$theme" ]] || others+=("$f")
done
if [[ ${#others[@]} -eq 0 ]]; then
  echo "no QML files besides the theme under $root"
  exit 1
fi
if grep -nE "$pattern" "${others[@]}"; then
  echo "raw colours outside $theme: give them a Theme name"
  exit 1
fi
echo "${#others[@]} QML files use Theme names only"
