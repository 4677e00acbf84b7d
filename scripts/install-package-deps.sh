#!/usr/bin/env bash
# Installs what building, checking and trying out the Debian packages needs beyond
# scripts/install-deps.sh: dpkg-shlibdeps (dpkg-dev), lintian, hardening-check (devscripts),
# systemd-analyze (systemd), deb-systemd-helper (init-system-helpers), adduser, and man (man-db).
set -euo pipefail

packages=(dpkg-dev lintian devscripts systemd init-system-helpers adduser man-db curl)

. "$(dirname "$0")/lib/install-packages.sh"
install_missing "${packages[@]}"
