# Sourced by the scripts that key the real binary: what SDL's disk driver has recorded so far, so
# that keys are sent by the recording's own sample clock rather than the wall clock. Set REC to
# the recording (stereo 32-bit float at 48 kHz: 8 bytes a frame) and RUNS to tone-runs.

# Frames recorded so far.
recorded() { echo $(( $(stat -c %s "$REC" 2>/dev/null || echo 0) / 8 )); }

# "ONSET END" of the last tone recorded so far (END is where the recording stops while it
# sounds), or "-1 -1" before any.
last_tone() {
  "$RUNS" "$REC" 48000 600 2 2>/dev/null |
    awk 'BEGIN { on = -1; end = -1 }
         $1 == "tone" { on = pos; end = pos + $2 }
         $1 == "tone" || $1 == "gap" { pos += $2 }
         END { print on, end }'
}

# Fails the script with the app's log when the recording does not get there in time: the
# deadline only catches an app that stopped, it never decides what is keyed.
recording_stalled() {
  { echo "FAIL: the recording stopped growing ($1)"; cat "${APP_LOG:-/dev/null}"; } >&2
  exit 1
}

# Waits until N frames are recorded.
wait_frames() {
  local deadline=$((SECONDS + 60))
  while [ "$(recorded)" -lt "$1" ]; do
    [ $SECONDS -lt $deadline ] || recording_stalled "waiting for frame $1"
    sleep 0.005
  done
}

# Waits for a tone that begins at frame FROM or later; prints its onset.
wait_tone_from() {
  local deadline=$((SECONDS + 60)) on end
  while true; do
    read -r on end < <(last_tone)
    [ "$on" -ge "$1" ] && { echo "$on"; return; }
    [ $SECONDS -lt $deadline ] || recording_stalled "waiting for a tone from frame $1"
    sleep 0.02
  done
}

# Waits until the recording holds COUNT tones.
wait_tones() {
  local deadline=$((SECONDS + 60))
  while [ "$("$RUNS" "$REC" 48000 600 2 2>/dev/null | grep -c '^tone')" -lt "$1" ]; do
    [ $SECONDS -lt $deadline ] || recording_stalled "waiting for $1 tones"
    sleep 0.02
  done
}
