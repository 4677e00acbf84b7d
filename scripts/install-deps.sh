#!/usr/bin/env bash
# Installs the Debian packages Forgeon builds, runs and tests with.
# Idempotent: asks apt only for what is missing, so a ready machine installs nothing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libstb-dev librecast-dev libbullet-dev libopenal-dev libcurl4-openssl-dev libzip-dev libarchive-dev zlib1g-dev
  libsdl2-dev libgl-dev libegl-dev libepoxy-dev libimgui-dev libfribidi-dev fonts-dejavu-core fonts-wqy-microhei
  libcpp-httplib-dev libsqlite3-dev libssl-dev libboost-dev
  xvfb xauth libgl1-mesa-dri openssl unzip zip sqlite3 curl desktop-file-utils appstream patchelf debootstrap
  clang libclang-rt-14-dev
)

. "$(dirname "$0")/lib/install-packages.sh"
install_missing "${packages[@]}"
