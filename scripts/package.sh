#!/usr/bin/env bash
# Builds the release preset and the Debian packages forgeon and forgeon-service into
# build/release/packages/, then checks them with lintian when it is installed (apt install lintian).
# Install them with: sudo apt install ./build/release/packages/forgeon*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The packages install below /usr (configuration in /etc, the unit in /lib/systemd/system).
cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build --preset release --target forgeon forgeon-service forgeon_install_files
rm -rf build/release/packages
(cd build/release && cpack -G DEB >/dev/null)
ls -1 build/release/packages/*.deb
if command -v lintian >/dev/null; then
  # Errors fail the script; warnings and notes are shown.
  lintian --fail-on error --tag-display-limit 0 build/release/packages/*.deb
else
  echo "lintian is not installed; the packages were not checked" >&2
fi
