#!/usr/bin/env bash
# Renders every screen of gallery-routes.txt at 1440x1000 and 960x600:
#   tools/screens/render-gallery.sh build OUT_DIR [NAME_FILTER]
set -euo pipefail
build=$1
out=$2
filter=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
# Plays asked for by the calls go nowhere.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
while read -r name profile route calls; do
  [[ -z $name || $name == \#* ]] && continue
  [[ -n $filter && $name != *$filter* ]] && continue
  args=()
  for call in $calls; do
    if [[ $call == --* ]]; then args+=("$call"); else args+=(--invoke "$call"); fi
  done
  for size in 1440x1000 960x600; do
    xvfb-run -a -s "-screen 0 1920x1200x24" "$build/tools/screens/tonikey-screens" \
      --profile "$profile" --route "$route" --size "$size" --out "$out/$name-$size.png" "${args[@]}"
  done
done < "$here/gallery-routes.txt"
