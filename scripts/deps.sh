#!/usr/bin/env bash
# Installs the Debian packages Orvanta needs to build, run, package and test (libxkbcommon-dev: Qt's Gui
# CMake files name it, though qt6-base-dev does not pull it; dpkg-dev and file: the package target);
# `deps.sh test` adds what only the tests need (clang and its fuzzing runtime, for the fuzz targets; Qt's platform headers, to read the
# window titles the window system receives).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libxkbcommon-dev libcurl4-openssl-dev libssl-dev
          libpsl-dev publicsuffix libxml2-dev openssl python3 python3-xlrd dpkg-dev file)
[ "${1:-}" = "test" ] && packages+=(clang libclang-rt-14-dev qt6-base-private-dev appstream)
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq "${packages[@]}" >/dev/null
