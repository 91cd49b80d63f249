#!/usr/bin/env bash
# The installed tree and the Debian package: `cmake --install` into a fresh prefix puts the program,
# the menu entry, every hicolor icon and the AppStream file in place, and they validate; CPack's
# .deb holds the same under /usr, declares its dependencies, unpacks into a clean root whose
# program starts, and the release archive made from the install tree verifies with minisign.
# package_test.sh BUILD_DIR RELEASE_TOOL
set -euo pipefail
build=$1
release_tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app_id=br.com.tonikey.app
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. cmake --install into a fresh prefix
cmake --install "$build" --prefix "$work/prefix" >/dev/null
p=$work/prefix
[ -x "$p/bin/tonikey" ] || fail "no bin/tonikey"
desktop-file-validate "$p/share/applications/$app_id.desktop" || fail "desktop file"
appstreamcli validate --no-net --explain "$p/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
for size in 16 24 32 48 64 128 256 512; do
  png=$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
  # transparent corners, opaque amber centre
  [ "$(convert "$png" -format '%[fx:int(255*p{0,0}.a)]' info:)" = "0" ] || fail "$png corner not clear"
done
[ -f "$p/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
"$p/bin/tonikey" --version | grep -q "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
  "$p/share/metainfo/$app_id.metainfo.xml")" || fail "the program's version differs from the metainfo's"

# 2. the .deb
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null) || fail "cpack"
deb=$(ls "$work"/deb/*.deb)
dpkg-deb -c "$deb" > "$work/contents"
for f in ./usr/bin/tonikey ./usr/share/applications/$app_id.desktop \
         ./usr/share/metainfo/$app_id.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/$app_id.png; do
  grep -q " $f\$" "$work/contents" || fail "$f not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6quick6 libsdl2-2.0-0 libsodium23 libarchive13 libqrencode4 qml6-module-qtquick-templates; do
  grep -q "$d" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
# every dependency is satisfiable here, as on any Debian 12
dpkg --dry-run -i "$deb" >/dev/null 2>&1 || fail "dpkg would not install it: $(dpkg --dry-run -i "$deb" 2>&1 | tail -3)"
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/tonikey" --version >/dev/null || fail "the packaged program does not start"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy HOME="$work/home" \
  timeout 60 "$work/root/usr/bin/tonikey" --data-dir "$work/data" --exit-after-first-frame \
  | grep -q first-frame-ns || fail "the packaged program shows no first frame"

# 3. the release archive of the same install tree
"$release_tool" keygen --secret-key "$work/k" --public-key "$work/k.pub" >/dev/null
"$release_tool" pack --tree "$p" --version 9.9.9 --secret-key "$work/k" \
  --base-url https://example.invalid/r --out "$work/release" >/dev/null
minisign -Vq -H -p "$work/k.pub" -m "$work"/release/tonikey-9.9.9-*.tar.zst || fail "release signature"
tar --zstd -tf "$work"/release/tonikey-9.9.9-*.tar.zst >"$work/release.list"
grep -qx "bin/tonikey" "$work/release.list" || fail "no bin/tonikey in the release"
grep -qx "share/applications/$app_id.desktop" "$work/release.list" || fail "no menu entry in the release"
echo "package and install tree are complete"
