#!/usr/bin/env bash
# Real key events (XTEST through xdotool) on the real binary, with SDL's disk driver recording what
# the device would play. The recording must show exactly the elements the keyer makes, with their
# lengths to the sample. Usage: paddle_keys.sh TONIKEY TONE_RUNS
set -euo pipefail
app=$1 runs=$2
profile=$(mktemp -d)
raw="$profile/out.raw"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw"
# A learner past the welcome flow, so that no text field has the keys.
sqlite3 "$profile/storage.sqlite3" \
  "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
   INSERT INTO kv VALUES('cw.settings.v1', '{\"onboarded\":true,\"myCall\":\"PY2XYZ\",\"keyerWpm\":5}');"
"$app" --data-dir "$profile" >"$profile/app.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; wait $pid 2>/dev/null || true; rm -rf "$profile"' EXIT

. "$(dirname "$0")/../window.sh"
win=$(find_window)
[ -n "$win" ] || { echo "no window"; cat "$profile/app.log"; exit 1; }
xdotool windowfocus --sync "$win"
sleep 0.5

# Dot on A, dash on C, 5 wpm, so one unit is 11520 frames at 48 kHz. Each key is sent by what the
# recording holds (its own sample clock), never by the wall clock: a loaded machine can delay a
# key, but not move it into another element.
unit=11520
REC=$raw RUNS=$runs APP_LOG="$profile/app.log"
. "$(dirname "$0")/../recording.sh"

xdotool keydown a keyup a          # a tap shorter than a unit: one dot (and the audio starts)
dot=$(wait_tone_from 0)
wait_frames $((dot + 10 * unit))
xdotool keydown c keyup c          # one dash
dash=$(wait_tone_from $((dot + unit + 1)))
wait_frames $((dash + 10 * unit))
xdotool keydown a keydown c        # squeeze: dot first, then alternating
squeeze=$(wait_tone_from $((dash + 3 * unit + 1)))
wait_frames $((squeeze + 7 * unit)) # dot, gap, dash, gap: the third element has begun
xdotool keyup a keyup c
wait_frames $(( $(recorded) + 10 * unit ))
kill -TERM $pid
wait $pid || { echo "the app did not quit cleanly"; cat "$profile/app.log"; exit 1; }

[ -s "$raw" ] || { echo "nothing was recorded"; cat "$profile/app.log"; exit 1; }
"$runs" "$raw" 48000 600 2 >"$profile/runs.txt"
cat "$profile/runs.txt"

python3 - "$profile/runs.txt" <<'PY'
import sys
unit = 11520
runs = [line.split() for line in open(sys.argv[1])]
tones = [(kind, int(n)) for kind, n in runs if kind in ("tone", "gap")]
# Drop the leading silence and the trailing one.
while tones and tones[0][0] == "gap":
    tones.pop(0)
while tones and tones[-1][0] == "gap":
    tones.pop()
elements = []
gaps = []
for kind, n in tones:
    (elements if kind == "tone" else gaps).append(n)

def name(n):
    return {unit: ".", 3 * unit: "-"}.get(n, f"?{n}")

keyed = [name(n) for n in elements]
print("elements:", " ".join(keyed))
assert all(k in (".", "-") for k in keyed), f"element lengths off: {elements}"
assert keyed[0] == ".", "a tap on the dot key makes one dot"
assert keyed[1] == "-", "a tap on the dash key makes one dash"
assert gaps[0] > 3 * unit and gaps[1] > 3 * unit, "taps far apart are separate characters"
squeeze = keyed[2:]
assert len(squeeze) >= 3, f"a half-second squeeze makes several elements: {squeeze}"
assert squeeze[0] == ".", "a squeeze from rest starts with the dot"
assert all(a != b for a, b in zip(squeeze, squeeze[1:])), f"a squeeze alternates: {squeeze}"
inner = gaps[2:]
assert all(g == unit for g in inner), f"elements of one character are one unit apart: {inner}"
print("ok")
PY
