#!/usr/bin/env bash
# A first start on an empty profile: the welcome takes a typed callsign (Enter in the field), the
# paddle test sees both paddle keys, and Enter finishes. The stored records must then hold the
# callsign, the finished welcome and the first stage as the Route. Usage: first_start.sh TONIKEY
set -euo pipefail
app=$1
profile=$(mktemp -d)
db="$profile/storage.sqlite3"
export SDL_AUDIODRIVER=dummy
"$app" --data-dir "$profile" >"$profile/app.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$profile"' EXIT

stored() { sqlite3 "$db" "SELECT value FROM kv WHERE key = '$1'" 2>/dev/null || true; }
fail() { echo "$1"; cat "$profile/app.log"; exit 1; }

. "$(dirname "$0")/../window.sh"
win=$(find_window)
[ -n "$win" ] || fail "no window"
xdotool windowfocus --sync "$win"
sleep 1

[ -z "$(stored cw.settings.v1)" ] || fail "a fresh profile stores no settings before the welcome"
# The welcome is built behind the first frame, so on a busy machine the field may not take the
# keys yet: try again (clearing what reached it) until the callsign is stored.
for attempt in $(seq 8); do
  xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace \
    BackSpace BackSpace BackSpace
  xdotool type --delay 60 'pu2 abc'
  xdotool key Return                 # Enter in the callsign field: on to the paddle test
  # Typing again once the paddle test shows would press its paddle keys (a, c) and finish the
  # welcome with Enter, so give a slow store time before deciding the keys were lost.
  for _ in $(seq 40); do
    settings=$(stored cw.settings.v1)
    grep -q '"myCall":"PU2ABC"' <<<"$settings" && break 2
    sleep 0.1
  done
done
echo "after step 1 (attempt $attempt): $settings"
grep -q '"myCall":"PU2ABC"' <<<"$settings" || fail "leaving step 1 stores the typed callsign"
grep -q '"onboarded":false' <<<"$settings" || fail "the welcome is not finished yet"

# On a busy machine a short press may reach the paddle test after Enter was tried: press both
# paddles and Enter again until the welcome is finished.
for attempt in $(seq 5); do
  xdotool keydown a; sleep 0.2; xdotool keyup a   # dot paddle
  sleep 0.4
  xdotool keydown c; sleep 0.2; xdotool keyup c   # dash paddle
  sleep 0.6
  xdotool key Return                              # "Começar pelas letras", priority 1
  sleep 0.8
  grep -q '"onboarded":true' <<<"$(stored cw.settings.v1)" && break
done

settings=$(stored cw.settings.v1)
route=$(stored cw.route)
echo "after step 2 (attempt $attempt): $settings"
echo "route: $route"
grep -q '"myCall":"PU2ABC"' <<<"$settings" || fail "the callsign is kept"
grep -q '"onboarded":true' <<<"$settings" || fail "both paddles seen and Enter finish the welcome"
[ "$route" = '{"screen":"etapa","stageId":"alfabeto"}' ] || fail "the first stage is opened"

kill -TERM $pid
wait $pid || fail "the app did not quit cleanly"
echo "ok"
