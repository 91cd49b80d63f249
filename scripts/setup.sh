#!/usr/bin/env bash
# Installs everything the build, the app and the tests need on Debian 12. Safe to run again:
# packages already present are skipped, and npm only runs when the lockfile changed.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-qpa-plugins libqt6opengl6-dev qt6-svg-dev libqt6svg6 qt6-5compat-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  # libraries
  libsdl2-dev libsqlite3-dev sqlite3 libsodium-dev libqrencode-dev libarchive-dev libboost-dev
  libxcb1-dev
  # the online service: JSON, PostgreSQL client and the server its tests start, load generator
  nlohmann-json3-dev libpq-dev postgresql wrk curl
  # tests and measurements
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 mesa-utils
  sox
  dbus-daemon qpdf poppler-utils
  minisign zbar-tools desktop-file-utils appstream
  # fonts come from npm, and are decoded to TrueType at build
  nodejs npm woff2
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  # a command that is already on PATH (node, npm from another source) counts as present
  case "$p" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Fonts: variable WOFF2 files from the committed lockfile.
stamp=node_modules/.tonikey-lock
if [ ! -f "$stamp" ] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json "$stamp"
fi
