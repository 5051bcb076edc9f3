#!/usr/bin/env bash
# Builds the Debian package of a configured build folder and checks it:
# lintian finds no error, the desktop file and the AppStream metadata
# validate, the package holds the game's files (and not the updater) as
# root-owned 0644/0755 entries, the command leads to the real executable,
# its versions agree, and dpkg-shlibdeps found the Qt libraries it needs.
#
#   tests/package/check.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $1" >&2; exit 1; }

cmake --build "$build" --target package >"$scratch/build.log" 2>&1 || { tail -n 40 "$scratch/build.log" >&2; fail "package target"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/pexo-oxep_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb")"

# lintian: errors fail, warnings are shown.
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
grep -E '^[EW]: ' "$scratch/lintian.log" || true
! grep -q '^E: ' "$scratch/lintian.log" || fail "lintian reports errors"

dpkg-deb -c "$deb" >"$scratch/contents"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
while read -r path; do
  grep -q " \./$path\( ->.*\)\?\$" "$scratch/contents" || fail "not in the package: $path"
done <<'LIST'
usr/lib/pexo-oxep/pexo_oxep
usr/lib/pexo-oxep/libhelp.so
usr/lib/pexo-oxep/DEF/zaciatocnik.df5
usr/lib/pexo-oxep/INI/texty_svk.ini
usr/lib/pexo-oxep/HLP/help_eng.ths
usr/games/pexo-oxep
usr/share/applications/pexo-oxep.desktop
usr/share/icons/hicolor/16x16/apps/pexo-oxep.png
usr/share/icons/hicolor/24x24/apps/pexo-oxep.png
usr/share/icons/hicolor/32x32/apps/pexo-oxep.png
usr/share/icons/hicolor/48x48/apps/pexo-oxep.png
usr/share/icons/hicolor/64x64/apps/pexo-oxep.png
usr/share/icons/hicolor/128x128/apps/pexo-oxep.png
usr/share/icons/hicolor/256x256/apps/pexo-oxep.png
usr/share/icons/hicolor/scalable/apps/pexo-oxep.svg
usr/share/metainfo/sk.pexo_oxep.pexo_oxep.metainfo.xml
usr/share/man/man6/pexo-oxep.6.gz
usr/share/doc/pexo-oxep/copyright
usr/share/doc/pexo-oxep/changelog.gz
LIST
! grep -q 'pexo_updater\|/bin/' "$scratch/contents" || fail "the updater or a bin folder is in the package"
awk '$2 != "root/root" || ($1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/) { print; bad = 1 } END { exit bad }' \
  "$scratch/contents" || fail "entries above are not root-owned 0644/0755"
[ "$(readlink "$root/usr/games/pexo-oxep")" = ../lib/pexo-oxep/pexo_oxep ] || fail "the command is not a relative link to the game"
[ -f "$root/usr/lib/pexo-oxep/pexo_oxep" ] && [ ! -L "$root/usr/lib/pexo-oxep/pexo_oxep" ] &&
  [ -x "$root/usr/games/pexo-oxep" ] || fail "the command does not lead to the real executable"

desktop=$root/usr/share/applications/pexo-oxep.desktop
desktop-file-validate "$desktop" || fail "desktop file"
grep -qx 'Exec=pexo-oxep %f' "$desktop" || fail "the desktop file does not name the command"
appstreamcli validate --no-net "$root/usr/share/metainfo/sk.pexo_oxep.pexo_oxep.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log" >&2; fail "AppStream metadata"; }
grep -v '^✔' "$scratch/appstream.log" || true

# The changelog, the AppStream release and the package name one version.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
zcat "$root/usr/share/doc/pexo-oxep/changelog.gz" | head -n 1 | grep -q "^pexo-oxep ($version) " ||
  fail "the changelog's newest entry is not $version"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/sk.pexo_oxep.pexo_oxep.metainfo.xml" ||
  fail "the AppStream metadata has no release $version"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[[ $depends == *libqt6* ]] || fail "Depends names no Qt library"
echo "the package $(basename "$deb") is sound"
