#!/bin/sh
# Makes (once) a clean Debian root of the release this machine runs: the minimal base
# (debootstrap --variant=minbase) plus only what a player's desktop has for a game: the graphics
# driver, the X client libraries and the sound client libraries, and Xvfb for window captures.
# The root is cached outside the build tree for later runs; it is built in a temporary folder and
# renamed into place when complete, so an interrupted run never leaves half a root.
# Usage: make_clean_root.sh ROOT        (prints nothing; exit 0 when ROOT is ready)
# The packages come from the first Debian archive that apt is configured with on this machine.
set -eu

root=$1
[ -x "$root/usr/bin/Xvfb" ] && [ -f "$root/.forgeon-clean-root" ] && exit 0

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "no release codename in /etc/os-release" >&2; exit 1; }

# The archive: a deb822 stanza whose Suites name this release, or a one-line "deb URI codename".
mirror=$(awk -v want="$codename" '
    /^URIs:/ { uris = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == want && uris != "") { print uris; exit } }
    /^[[:space:]]*$/ { uris = "" }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
    mirror=$(awk -v want="$codename" '$1 == "deb" && $3 == want { print $2; exit }' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || { echo "apt names no archive for $codename" >&2; exit 1; }

# What a desktop has for a game, no more: graphics, X and Wayland clients, sound clients.
desktop="libgl1,libegl1,libgbm1,libgl1-mesa-dri,libx11-6,libxext6,libxcursor1,libxi6,libxrandr2,libxss1,libxxf86vm1"
desktop="$desktop,libxkbcommon0,libwayland-client0,libwayland-cursor0,libwayland-egl1,libasound2,libpulse0"
# ... and the X server the window capture runs under, with the tools of xvfb-run.
desktop="$desktop,xvfb,xauth"

mkdir -p "$(dirname "$root")"
staging="$root.staging.$$"
rm -rf "$staging"
trap 'rm -rf "$staging"' EXIT INT TERM
if ! debootstrap --variant=minbase --include="$desktop" "$codename" "$staging" "$mirror" >"$staging.log" 2>&1; then
    tail -n 30 "$staging.log" >&2
    rm -f "$staging.log"
    exit 1
fi
rm -f "$staging.log"
# Nothing a game does not need stays: the package lists and the downloaded archives.
rm -rf "$staging/var/cache/apt/archives/"*.deb "$staging/var/lib/apt/lists/"*
touch "$staging/.forgeon-clean-root"
rm -rf "$root"
mv "$staging" "$root"
trap - EXIT INT TERM
