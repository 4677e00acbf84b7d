#!/usr/bin/env bash
# Builds the release preset (hardened, from dpkg-buildflags) and the Debian packages forgeon and
# forgeon-service into build/release/packages/, then checks them: lintian with no error and no
# warning (the bug-closing tags of an initial upload aside), hardening-check on every program,
# and systemd-analyze on the unit (its security exposure below 2).
# Install them with: sudo apt install ./build/release/packages/forgeon*.deb
# FORGEON_DEB_RELEASE=N packages the same build with Debian revision N (CI's upgrade test).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-package-deps.sh
# The packages install below /usr (configuration in /etc, the unit in /lib/systemd/system).
cmake --preset release -DCMAKE_INSTALL_PREFIX=/usr -DFORGEON_DEB_RELEASE="${FORGEON_DEB_RELEASE:-1}" >/dev/null
cmake --build --preset release --target forgeon forgeon-game forgeon-service forgeon_install_files
rm -rf build/release/packages
(cd build/release && cpack -G DEB >/dev/null)
ls -1 build/release/packages/*.deb

# A first upload closes no bug (there is no ITP for a program shipped with its own sources).
lintian --fail-on error,warning --suppress-tags initial-upload-closes-no-bugs \
  --tag-display-limit 0 build/release/packages/*.deb

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for deb in build/release/packages/*.deb; do dpkg-deb -x "$deb" "$unpacked"; done
# Control-flow protection (-fcf-protection) is not among Debian 12's dpkg-buildflags features, so
# it is not asked for. The launcher calls no C function whose buffer size the compiler knows (its
# linked-in C++ runtime was built without _FORTIFY_SOURCE); everything else is checked.
for program in usr/lib/forgeon/forgeon-game usr/sbin/forgeon-service; do
  hardening-check --nocfprotection "$unpacked/$program"
done
hardening-check --nocfprotection --nofortify "$unpacked/usr/bin/forgeon"
unit="$unpacked/lib/systemd/system/forgeon-service.service"
exposure=$(systemd-analyze security --offline=true --no-pager "$unit" 2>/dev/null |
  sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')
echo "systemd-analyze security forgeon-service: $exposure"
awk -v e="$exposure" 'BEGIN { exit !(e != "" && e < 2) }' || {
  echo "the unit's security exposure is ${exposure:-unknown}, not below 2" >&2
  exit 1
}
