#!/bin/sh
# The bundle the service built (left by e2e_finished_game) on a desktop with only the base system:
# unpacked into a clean Debian root (make_clean_root.sh: the minimal base with the graphics driver,
# the X and sound client libraries, and Xvfb), it runs there as a player runs it: headless to the
# front page and through a win of level 0, then in a window under that root's Xvfb, whose
# captures must match the same captures taken on this machine (fonts included: the root has none).
# Usage: run_clean_root.sh PNG_CHECK SCRIPT_DIR FINISHED_WORK WORK
# The root is cached in $FORGEON_CLEAN_ROOT, else ~/.cache/forgeon-clean-root/<release>. Exit 77
# ("skipped") only where a root cannot be made or entered: not root, or no debootstrap or chroot.
set -eu

png_check=$1
scripts=$2
finished=$3
work=$4

skip() {
    echo "skipped: $1"
    exit 77
}
fail() {
    echo "$1" >&2
    exit 1
}

[ "$(id -u)" = 0 ] || skip "making and entering a clean root needs root"
command -v debootstrap >/dev/null 2>&1 || skip "debootstrap is not installed"
command -v chroot >/dev/null 2>&1 || skip "chroot is not installed"

bundle_archive="$finished/player/bundle.tar.gz"
[ -s "$bundle_archive" ] || fail "no bundle from the service in $finished (e2e_finished_game runs first)"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-debian}")
root=${FORGEON_CLEAN_ROOT:-${HOME:-/root}/.cache/forgeon-clean-root/$codename}

echo "== the clean root $root"
# The cached root, its run folder and its proc and dev mounts are shared by every build on this
# machine: one run at a time, or one run's clean-up pulls the root from under another.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
command -v flock >/dev/null 2>&1 && flock 9
sh "$(dirname "$0")/make_clean_root.sh" "$root" || fail "the clean root cannot be made"
# The libraries the bundle must carry are not there, nor the fonts it must draw with.
for absent in usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0 usr/lib/x86_64-linux-gnu/libcurl.so.4 \
    usr/share/fonts/truetype/dejavu/DejaVuSans.ttf usr/share/fonts/truetype/wqy/wqy-microhei.ttc; do
    [ ! -e "$root/$absent" ] || fail "the clean root holds /$absent: it is no player's base system"
done

# A run folder of its own inside the root, with the proc and dev file systems the program and
# the X server need; all of it goes when the test ends.
run=/tmp/forgeon-clean-run
inside="$root$run"
# Detached lazily: an X server that is still closing keeps /dev busy for a moment, and a bind
# mount left behind would put this machine's /dev under the cached root.
cleanup() {
    [ -z "${display_lock:-}" ] || rm -f "$display_lock"
    umount -l "$root/dev" 2>/dev/null || true
    umount -l "$root/proc" 2>/dev/null || true
    rm -rf "$inside"
}
trap cleanup EXIT INT TERM
cleanup
mkdir -p "$inside/home" "$work"
mount -t proc proc "$root/proc" || skip "no proc file system can be mounted in the root"
mount --bind /dev "$root/dev" || skip "/dev cannot be bound into the root"
(cd "$inside" && tar xzf "$bundle_archive")
cp "$scripts/../finished/play_first.script" "$scripts/../finished/front_window.script" "$inside/"

# in_root COMMAND...: as a player in the root: their own home, the root's own programs only.
in_root() {
    chroot "$root" /usr/bin/env -i HOME="$run/home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        ASAN_OPTIONS=detect_leaks=0 sh -c 'cd "$0" && exec "$@"' "$run" "$@"
}

echo "== the bundle's launcher, headless, in the root"
if ! in_root ./Outbreak-linux-x86_64/play --headless --script play_first.script >"$work/first.out" 2>"$work/first.err"; then
    cat "$work/first.out" "$work/first.err" >&2
    fail "the bundle does not run headless in the clean root"
fi
grep -q 'TextLevelStats text="Level 1' "$work/first.out" || fail "no end panel in the clean root's run"

echo "== the bundle in a window, under the root's Xvfb"
# The root has its own /tmp, so xvfb-run there cannot see this machine's servers; a display number
# that no server here holds is chosen instead (X servers share the abstract socket names). Its lock
# file is made here, at once and only if absent, so a clean root of another build on this machine
# (each build has a root of its own) or a server here cannot take the same number meanwhile.
display=150
until [ ! -e "/tmp/.X11-unix/X$display" ] && (set -C; printf '%10d\n' "$$" >"/tmp/.X$display-lock") 2>/dev/null; do
    display=$((display + 1))
done
display_lock="/tmp/.X$display-lock"
if ! in_root xvfb-run -n "$display" -s "-screen 0 1280x720x24 -nolisten tcp" ./Outbreak-linux-x86_64/play \
        --script front_window.script >"$work/window.out" 2>"$work/window.err"; then
    cat "$work/window.out" "$work/window.err" >&2
    fail "the bundle does not run in a window in the clean root"
fi
for shot in front_page levels; do
    cp "$inside/$shot.png" "$work/clean-$shot.png"
    cp "$finished/player/$shot.png" "$work/host-$shot.png"
    "$png_check" size "$work/clean-$shot.png" 1280 720
    # The same screen as on this machine, text and all: a fallback font would move every caption.
    "$png_check" close "$work/clean-$shot.png" "$work/host-$shot.png" 5
done
echo "clean root passed"
