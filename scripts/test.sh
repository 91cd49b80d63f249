#!/usr/bin/env bash
# Sets up, builds everything and runs every test (unit, interface and integration under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
# A test that fails is run once more: the run fails only when it fails twice, and the output keeps
# the first failure, so a test that fails by chance still shows and can be mended.
ctest --test-dir "${TONIKEY_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" --timeout 600 \
  --repeat until-pass:2
