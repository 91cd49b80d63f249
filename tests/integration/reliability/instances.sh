#!/usr/bin/env bash
# Two windows on the real binary, keyed with real X key events, the sound recorded by SDL's disk
# driver. A start on a folder that is in use hands over to the running window (which comes to the
# front) and exits 0 without writing anything; another folder runs beside it. A paddle key held
# until its auto-repeat runs and let go in the other window does not swallow the first press
# after coming back. Usage: instances.sh TONIKEY TONE_RUNS
set -euo pipefail
app=$1 runs=$2
work=$(mktemp -d)
a_dir="$work/a" b_dir="$work/b"
mkdir -p "$a_dir" "$b_dir"
db="$a_dir/storage.sqlite3"
for d in "$a_dir" "$b_dir"; do
  sqlite3 "$d/storage.sqlite3" \
    "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
     INSERT INTO kv VALUES('cw.settings.v1', '{\"onboarded\":true,\"myCall\":\"PY2XYZ\",\"keyerWpm\":5}');"
done
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"' EXIT
# A window that goes away while xdotool looks at it (Qt makes and drops some while starting)
# makes it fail with BadWindow: the search is then made again.
windows() {
  local out
  for _ in $(seq 50); do
    out=$(xdotool search --onlyvisible --name '^Tonikey$' 2>"$work/xdotool.err") || true
    grep -q BadWindow "$work/xdotool.err" && { sleep 0.05; continue; }
    echo "$out" | sed '/^$/d' | sort
    return
  done
}
fail() {
  echo "FAIL: $1"
  for w in $(windows); do echo "window $w of pid $(xdotool getwindowpid "$w" 2>/dev/null || echo '?')"; done
  for f in "$work"/*.log; do echo "== $f"; cat "$f"; done
  exit 1
}
dump() { sqlite3 "$db" "SELECT key, value FROM kv ORDER BY key"; }

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/a.raw" "$app" --data-dir "$a_dir" >"$work/a.log" 2>&1 &
pids+=($!)
a_pid=$!
win_a=
for _ in $(seq 600); do win_a=$(windows | head -n1); [ -n "$win_a" ] && break; sleep 0.1; done
[ -n "$win_a" ] || fail "the first window did not show"
SDL_AUDIODRIVER=dummy "$app" --data-dir "$b_dir" >"$work/b.log" 2>&1 &
pids+=($!)
# Deadlines here only catch a window that never comes; nothing is timed by them.
for _ in $(seq 600); do [ "$(windows | wc -l)" -ge 2 ] && break; sleep 0.1; done
[ "$(windows | wc -l)" -eq 2 ] || fail "another data folder runs beside the first"
win_b=$(windows | grep -vx "$win_a" | head -n1)

xdotool windowfocus --sync "$win_a"
sleep 0.5
REC="$work/a.raw" RUNS=$runs APP_LOG="$work/a.log"
. "$(dirname "$0")/../recording.sh"

# Held past the X server's auto-repeat delay, the dot key repeats; it is let go in the other
# window once the recording holds several dots.
xdotool keydown a
sleep 1.0
wait_tones 4
xdotool windowfocus --sync "$win_b"
sleep 0.2
xdotool keyup a
sleep 0.3

# A second start on the folder in use brings its window back to the front and quits at once.
before=$(dump)
SDL_AUDIODRIVER=dummy timeout 30 "$app" --data-dir "$a_dir" >"$work/second.log" 2>&1 ||
  fail "the second start on the same folder exits 0 (status $?)"
[ "$(windows | wc -l)" -eq 2 ] || fail "the second start opened no window of its own"
for _ in $(seq 300); do [ "$(xdotool getwindowfocus)" = "$win_a" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus)" = "$win_a" ] || fail "the running window was brought to the front"
[ "$(dump)" = "$before" ] || fail "the second start changed nothing on the disk"

# The first press after coming back keys a dot: a tap shorter than a unit, sent once the
# recording shows the pause after the held dots, and followed by the next key only once the dot
# and a character's silence after it are recorded.
# The keyer runs at 5 wpm: a tap is a dot as long as the interface hands on its press and release
# within a unit (240 ms), which a loaded machine may not do within the 80 ms of 15 wpm.
unit=11520
while true; do
  read -r _ held_end < <(last_tone)
  wait_frames $((held_end + 13 * unit))
  read -r _ now_end < <(last_tone)
  [ "$now_end" = "$held_end" ] && break # else a dot was still sounding
done
xdotool keydown a keyup a
tap=$(wait_tone_from $((held_end + 1)))
wait_frames $((tap + 8 * unit))

# A change made in the running window after that is kept too.
xdotool key Return
expected='{"screen":"etapa","stageId":"alfabeto"}'
for _ in $(seq 300); do
  route=$(sqlite3 "$db" "SELECT value FROM kv WHERE key = 'cw.route'")
  [ "$route" = "$expected" ] && break
  sleep 0.1
done
[ "$route" = "$expected" ] || fail "the running window's change is stored: $route"

kill -TERM "$a_pid"
wait "$a_pid" || fail "the first window did not quit cleanly"
[ ! -e "$a_dir/tonikey.lock" ] || fail "the lock goes with the run"

"$runs" "$work/a.raw" 48000 600 2 >"$work/runs.txt"
python3 - "$work/runs.txt" <<'PY'
import sys
unit = 11520  # 5 wpm at 48 kHz
runs = [(k, int(n)) for k, n in (line.split() for line in open(sys.argv[1])) if k in ("tone", "gap")]
while runs and runs[0][0] == "gap":
    runs.pop(0)
while runs and runs[-1][0] == "gap":
    runs.pop()
tones = [n for k, n in runs if k == "tone"]
print("tones:", tones)
assert len(tones) >= 4, f"a held key repeats its dots: {tones}"
# The first long gap is the pause while the focus was away and back: the tone after it is the tap,
# one dot alone (what the stage screen plays after Enter comes later, at its own speed).
pause = next(i for i, (k, n) in enumerate(runs) if k == "gap" and n > 12 * unit)
after = runs[pause + 1:pause + 3]
assert after and after[0] == ("tone", unit), f"the first press after the focus change keys a dot: {runs[pause:]}"
assert len(after) == 1 or after[1][1] > 3 * unit, f"one dot alone: {runs[pause:]}"
print("ok")
PY
