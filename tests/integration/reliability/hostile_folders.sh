#!/usr/bin/env bash
# The real binary on data folders that fight back: it always shows its window and says what is
# wrong in it, shows the learner's records whenever they can be read, never changes a file it could
# not keep, and keeps a change made while the disk is full until space returns and "Tentar de novo"
# is pressed. A --data-dir that cannot be a folder is refused before anything starts.
#
# Whether the records show is heard: the stored keyer speed is 10 wpm, so a tap on the dot key in
# the trail keys one dot of 5760 samples at 48 kHz (the defaults, 15 wpm, would give 3840; the
# measure of a tone that does not end on a whole period of the pitch may add a few samples), while
# the welcome flow shown on defaults keys nothing (the key types in its callsign field).
#
# Read-only folders need a user the permissions apply to: as root the app runs as `nobody`.
# Mounting the small full file system needs root; without it the test fails rather than pass.
# Usage: hostile_folders.sh TONIKEY TONE_RUNS
set -euo pipefail
app=$1 runs=$2
. "$(dirname "$0")/../window.sh"
work=$(mktemp -d)
chmod 755 "$work"
pids=()
mounted=""
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL [$case]: $1"; [ -f "$work/$case.log" ] && cat "$work/$case.log"; exit 1; }

[ "$(id -u)" -eq 0 ] || { echo "FAIL: run as root (a read-only folder as another user, a tmpfs)"; exit 1; }
id nobody >/dev/null 2>&1 || { echo "FAIL: no user 'nobody' to run the read-only case as"; exit 1; }

one_stored_dot() { # the recorded tones are one dot at the stored 10 wpm
  python3 -c 'import sys; t = [int(n) for n in sys.argv[1:]]; sys.exit(0 if len(t) == 1 and abs(t[0] - 5760) <= 40 else 1)' $1
}
records='{"onboarded":true,"myCall":"PY2XYZ","keyerWpm":10}'
seed() { # folder: a database as the app writes it, in its write-ahead log mode
  mkdir -p "$1"
  sqlite3 "$1/storage.sqlite3" >/dev/null \
    "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);
     INSERT INTO kv VALUES('cw.settings.v1', '$records');"
}
fingerprint() { # every file of the folder (or the file) with its bytes, to prove nothing changed
  # An empty write-ahead log and the log's index hold no data; SQLite makes and removes them.
  local data=(! -name '*-shm' ! \( -name '*-wal' -empty \))
  if [ -d "$1" ]; then
    (cd "$1" && find . -type f "${data[@]}" -print0 | sort -z | xargs -0 -r sha256sum
     find . "${data[@]}" | sort)
  else
    sha256sum "$1"
  fi
}

# Starts the app on $dir as $as_user, waits for its window; sets pid, win and the audio file.
start() {
  local as_user=$1
  local audio_dir="$work/$case-audio"
  mkdir -p "$audio_dir" "$work/$case-home"
  chmod 777 "$audio_dir" "$work/$case-home"
  raw="$audio_dir/out.raw"
  local -a run=(env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" HOME="$work/$case-home"
                XDG_RUNTIME_DIR="$work/$case-home" "$app" --data-dir "$dir")
  if [ "$as_user" = nobody ]; then
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${run[@]}")
  fi
  # Not holding the lock holder's input open: the app must not keep it from ending.
  "${run[@]}" >"$work/$case.log" 2>&1 7>&- &
  pid=$!
  pids+=("$pid")
  win=$(find_window --pid "$pid")
  [ -n "$win" ] || fail "the window shows"
  xdotool windowfocus --sync "$win"
  sleep 1
}

stop() {
  kill -TERM "$pid"
  wait "$pid" || fail "the app quits cleanly"
}

# The notice's surface colour at its left edge. It stands 36 px below the window's top edge, its
# button 19 px below its own top edge and 38 px tall.
banner_drawn() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local width=$(( WIDTH - 48 < 860 ? WIDTH - 48 : 860 ))
  local x=$(( X + WIDTH / 2 - width / 2 + 6 )) y=$(( Y + 36 + 38 ))
  import -window root -crop "1x1+$x+$y" -depth 8 rgb:- 2>/dev/null |
    python3 -c 'import sys; r, g, b = sys.stdin.buffer.read(3); sys.exit(0 if abs(r - 0x1d) + abs(g - 0x0e) + abs(b - 0x13) < 12 else 1)'
}

# Whether the notice is on screen (state 1) or not (state 0) within a few seconds: the first
# frames of a new user's first start wait for the font cache.
banner() {
  local want=$1
  for _ in $(seq 40); do
    if banner_drawn; then [ "$want" = 1 ] && return 0; else [ "$want" = 0 ] && return 0; fi
    sleep 0.25
  done
  return 1
}

click_retry() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local width=$(( WIDTH - 48 < 860 ? WIDTH - 48 : 860 ))
  xdotool mousemove --window "$win" $(( WIDTH / 2 + width / 2 - 44 )) $(( 36 + 38 )) click 1
  sleep 1.5
}

tap_dot() {
  xdotool keydown a keyup a
  sleep 1.5
}

# The tones recorded since the last call, as a list of sample counts.
tones_since() {
  local from=$1
  tail -c +"$(( from + 1 ))" "$raw" >"$raw.part"
  "$runs" "$raw.part" 48000 600 2 | awk '$1 == "tone" { print $2 }' | tr '\n' ' '
}
recorded() { stat -c %s "$raw" 2>/dev/null || echo 0; }

# What each folder is made of.
make_readonly() { seed "$dir"; chmod 444 "$dir/storage.sqlite3"; chmod 555 "$dir"; }
make_random() { mkdir -p "$dir"; head -c 8192 /dev/urandom >"$dir/storage.sqlite3"; }
make_folder() { mkdir -p "$dir/storage.sqlite3"; }
make_file() { mkdir -p "$work/$case"; printf 'not a folder\n' >"$work/$case/file"; dir="$work/$case/file"; }
make_locked() {
  seed "$dir"
  # Another program holds the database's lock for as long as its input stays open.
  mkfifo "$work/$case.fifo"
  sqlite3 "$dir/storage.sqlite3" <"$work/$case.fifo" >/dev/null 2>&1 &
  holder=$!
  exec 7>"$work/$case.fifo"
  echo "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM kv;" >&7
  sleep 0.5
}
make_full() {
  mkdir -p "$dir"
  mount -t tmpfs -o size=512k tmpfs "$dir" || fail "a small tmpfs can be mounted"
  mounted=$dir
  seed "$dir"
  dd if=/dev/zero of="$dir/filler" bs=4k 2>/dev/null || true
}

# name | how the folder is made | who runs the app | what the learner must see | the cause logged
cases=(
  "readonly|make_readonly|nobody|records|no permission"
  "random-bytes|make_random|root|defaults|damaged"
  "folder-in-place|make_folder|root|defaults|not a file"
  "data-dir-is-a-file|make_file|root|refused|"
  "locked|make_locked|root|defaults|in use"
  "disk-full|make_full|root|records|disk full"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r case make user expect cause <<<"$entry"
  # ONLY=name runs one case, when looking into it.
  [ -z "${ONLY:-}" ] || [ "$ONLY" = "$case" ] || continue
  echo "== $case"
  dir="$work/$case"
  $make
  before=$(fingerprint "$dir" 2>/dev/null || true)

  if [ "$expect" = refused ]; then
    status=0
    "$app" --data-dir "$dir" >"$work/$case.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "an unusable --data-dir exits 2 (got $status)"
    grep -q "not a folder" "$work/$case.log" || fail "and says why"
    [ "$(fingerprint "$dir")" = "$before" ] || fail "the file is unchanged"
    continue
  fi

  start "$user"
  banner 1 || fail "the window says that nothing is kept"
  grep -qF "[$cause" "$work/$case.log" || fail "the cause is told as '$cause'"
  mark=$(recorded)
  tap_dot
  heard=$(tones_since "$mark")
  if [ "$expect" = records ]; then
    one_stored_dot "$heard" || fail "the stored records show: one dot at the stored speed (heard: $heard)"
  else
    [ -z "$heard" ] || fail "nothing could be read: the welcome flow on defaults (heard: $heard)"
  fi

  case $case in
  locked)
    # The other program lets go; the retry reads the learner's records and shows them.
    exec 7>&-
    wait "$holder" 2>/dev/null || true
    click_retry
    banner 0 || fail "the notice goes once the file is kept again"
    mark=$(recorded)
    tap_dot
    heard=$(tones_since "$mark")
    one_stored_dot "$heard" || fail "after the retry the stored records show (heard: $heard)"
    ;;
  disk-full)
    # A change while the disk is full stays on screen and waits; it is stored once space
    # returns and the learner retries.
    xdotool key Return
    sleep 1
    banner 1 || fail "the notice stays while the change waits"
    # Read as the app reads a full disk: the log's index cannot be made there.
    stored=$(sqlite3 "file:$dir/storage.sqlite3?immutable=1" "SELECT count(*) FROM kv WHERE key = 'cw.route'") ||
      fail "the file on the full disk can be read"
    [ "$stored" = 0 ] || fail "nothing reached the full disk"
    rm -f "$dir/filler"
    click_retry
    banner 0 || fail "the notice goes once the change is stored"
    route=$(sqlite3 "$dir/storage.sqlite3" "SELECT value FROM kv WHERE key = 'cw.route'")
    [ "$route" = '{"screen":"etapa","stageId":"alfabeto"}' ] || fail "the waiting change is stored: $route"
    stop
    umount "$dir"
    mounted=""
    continue
    ;;
  esac

  stop
  after=$(fingerprint "$dir")
  [ "$after" = "$before" ] || fail "the file is unchanged: $(diff <(echo "$before") <(echo "$after"))"
done
echo "ok"
