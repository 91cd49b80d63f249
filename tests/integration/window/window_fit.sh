#!/usr/bin/env bash
# The real binary on a fresh profile: its window appears with the size and place the fitting rule
# gives for the screen (no window manager, so the work area is the whole screen and there is no
# frame). Usage: window_fit.sh TONIKEY_BINARY EXPECTED_W EXPECTED_H EXPECTED_X EXPECTED_Y
set -euo pipefail
app=$1 want_w=$2 want_h=$3 want_x=$4 want_y=$5
profile=$(mktemp -d)
"$app" --data-dir "$profile" >"$profile/out.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$profile"' EXIT

. "$(dirname "$0")/../window.sh"
win=$(find_window)
[ -n "$win" ] || { echo "no visible Tonikey window"; cat "$profile/out.log"; exit 1; }
# Geometry settles once the window is mapped; give the server a moment to apply it. Qt may replace
# the native window while it starts (a new surface format), so look the window up again when the
# one found has gone.
WIDTH= HEIGHT= X= Y=
for _ in $(seq 50); do
  if ! geometry=$(xdotool getwindowgeometry --shell "$win" 2>/dev/null); then
    win=$(xdotool search --onlyvisible --name '^Tonikey$' 2>/dev/null | head -n1 || true)
    sleep 0.1
    continue
  fi
  eval "$geometry"
  [ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ] && [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ] && break
  sleep 0.1
done
echo "window ${WIDTH}x${HEIGHT}+${X}+${Y}, expected ${want_w}x${want_h}+${want_x}+${want_y}"
[ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ] && [ "$X" = "$want_x" ] && [ "$Y" = "$want_y" ]
kill -0 $pid || { echo "the app exited"; exit 1; }
if grep -q "could not size the window" "$profile/out.log"; then cat "$profile/out.log"; exit 1; fi
[ -d "$profile" ] || { echo "data folder missing"; exit 1; }
