# Sourced by the scripts that drive the real binary's window with xdotool.

# Prints the id of the visible Tonikey window, waiting up to 20 s for it; extra arguments narrow the
# search (e.g. --pid PID). A search walks every window, and one that goes while it looks (Qt may
# replace its native window at start) ends xdotool with an X error, so it searches again.
find_window() {
  local win=""
  for _ in $(seq 200); do
    win=$(xdotool search --onlyvisible "$@" --name '^Tonikey$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  echo "$win"
}
