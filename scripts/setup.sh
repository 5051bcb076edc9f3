#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game needs.
# Safe to run again: packages already present are left alone, and the package
# lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  # engine libraries
  libbz2-dev libgcrypt20-dev libzip-dev zlib1g-dev libcurl4-openssl-dev libsodium-dev
  # call stacks of the error report (libbacktrace itself comes with GCC's libgcc-12-dev)
  libboost-stacktrace-dev libgcc-12-dev
  # windows; the statistics window's charts (Qt Charts' CMake package needs
  # Qt OpenGL's, which qt6-charts-dev does not pull in)
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libx11-dev fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3 python3-cryptography
  # reading printed puzzles back from their PDF (pdftotext, pdfinfo, pdftoppm)
  poppler-utils
  # fuzzing (libFuzzer and the sanitizer runtimes of clang)
  clang libclang-rt-14-dev
  # real-window tests and screenshots
  xvfb xauth xdotool imagemagick openbox
  # reading the windows as a screen reader does: a session bus, the
  # accessibility bus and pyatspi (tests/e2e/accessibility.sh)
  dbus dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # mail hand-over and opening web pages
  xdg-utils
  # rendering the artwork's SVG sources (assets/art/render.sh)
  librsvg2-bin
  # checking the Debian package (tests/package/check.sh)
  lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
