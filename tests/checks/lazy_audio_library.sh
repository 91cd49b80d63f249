#!/usr/bin/env bash
# The program starts without SDL and the sound libraries it brings: they are loaded when audio
# first opens, so a start that never plays a sound does not map them.
set -euo pipefail
program=$1
if ldd "$program" | grep -E 'libSDL2|libpulse|libasound|libpipewire'; then
  echo "$program is linked with the libraries above; SDL must be loaded at run time" >&2
  exit 1
fi
