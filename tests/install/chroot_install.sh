#!/usr/bin/env bash
# The Debian package on a clean Debian: `make package`, a minimal system made
# with debootstrap from apt's configured mirror, the .deb installed there with
# apt (which has to find every dependency the program needs), and the installed
# program started there in notification-area mode under an X server of the
# host with a tray (trayer): its tray icon is drawn (more than a flat square)
# and its window carries its icon. Prints "skip: REASON" where no chroot can
# be made (exit status 77); the result line is "result: install=...
# tray_colours=N window_icon=...", and the status 0 when all of it holds.
#   chroot_install.sh SOURCE_DIR WORK_DIR
set -uo pipefail

source_dir=$1
work=$2
mkdir -p "$work"
work=$(cd "$work" && pwd)

skip() { echo "skip: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "debootstrap and chroot need root"
for tool in debootstrap chroot xvfb-run trayer xwininfo xwd xwdtopnm ppmhist xprop; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

. /etc/os-release
suite=${VERSION_CODENAME:-}
[ -n "$suite" ] || skip "no release code name in /etc/os-release"

# apt's configured mirror: the first deb822 source or sources.list line of the
# release's main suite.
mirror=""
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  mirror=$(awk -v suite="$suite" '
    /^$/ { if (uri != "" && ok) { print uri; exit } uri = ""; ok = 0 }
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) ok = 1 }
    END { if (uri != "" && ok) print uri }' "$f" | head -n 1)
  [ -n "$mirror" ] && break
done
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || skip "apt has no mirror configured for $suite"

# The package, built as `make package` builds it.
if ! make -C "$source_dir" package PACKAGE_BUILD_DIR="$work/package" >"$work/package.log" 2>&1; then
  echo "FAIL: make package failed:"; tail -n 20 "$work/package.log"; exit 1
fi
deb=$(ls "$work"/package/tavek_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: make package made no .deb"; exit 1; }

# The clean base system, made once and kept (a copy is used for each run).
base="$work/base"
if [ ! -f "$base/.complete" ]; then
  rm -rf "$base" "$base.tmp"
  if ! debootstrap --variant=minbase "$suite" "$base.tmp" "$mirror" >"$work/debootstrap.log" 2>&1; then
    skip "debootstrap could not make a $suite system from $mirror: $(tail -n 2 "$work/debootstrap.log" | tr '\n' ' ')"
  fi
  mv "$base.tmp" "$base" && touch "$base/.complete"
fi
root=$(mktemp -d "$work/root.XXXXXX")
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$root/proc" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/" || { echo "FAIL: cannot copy the base system"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
mount -t proc proc "$root/proc" 2>/dev/null && mounted=yes
cp "$deb" "$root/tmp/tavek.deb"

export DEBIAN_FRONTEND=noninteractive
install=ok
if ! chroot "$root" apt-get update -qq >"$work/apt.log" 2>&1 ||
   ! chroot "$root" apt-get install -y -qq --no-install-recommends /tmp/tavek.deb >>"$work/apt.log" 2>&1; then
  install=failed
  tail -n 20 "$work/apt.log"
fi

# The installed program, in the chroot, on the host's X server (reached through
# its abstract socket) with a tray; its icons looked at from the host.
mkdir -p -m 0700 "$root/tmp/run" && mkdir -p "$root/tmp/place"
printf '[Others Option]\r\nTasktray Check=1\r\n' >"$root/tmp/place/TAVEK.INI"
result=$(xvfb-run -a -s "-screen 0 800x600x24" bash -s "$root" <<'INNER'
root=$1
cp "$XAUTHORITY" "$root/tmp/xauth" 2>/dev/null
trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
       --transparent false --tint 0x335577 --expand true >/dev/null 2>&1 &
tray=$!
sleep 1
chroot "$root" env -i DISPLAY="$DISPLAY" XAUTHORITY=/tmp/xauth HOME=/root XDG_RUNTIME_DIR=/tmp/run \
  XDG_CONFIG_HOME=/tmp/config PATH=/usr/bin:/bin /usr/bin/tavek --dir /tmp/place >/dev/null 2>"$root/tmp/stderr" &
app=$!
win=""
for _ in $(seq 1 50); do
  sleep 0.2
  win=$(xwininfo -root -tree 2>/dev/null | awk '/"tavek": \("tavek" "tavek"\)/ {
    split($5, g, /[x+]/); if (g[1] <= 64 && g[2] <= 64) { print $1; exit } }')
  [ -n "$win" ] && break
done
sleep 1
colours=0
[ -n "$win" ] && colours=$(xwd -id "$win" -silent | xwdtopnm 2>/dev/null | ppmhist -noheader 2>/dev/null | wc -l)
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
# Shown in a window of its own (not hidden in the tray): the window's icon.
printf '[Others Option]\r\nTasktray Check=0\r\n' >"$root/tmp/place/TAVEK.INI"
chroot "$root" env -i DISPLAY="$DISPLAY" XAUTHORITY=/tmp/xauth HOME=/root XDG_RUNTIME_DIR=/tmp/run \
  XDG_CONFIG_HOME=/tmp/config PATH=/usr/bin:/bin /usr/bin/tavek --dir /tmp/place >/dev/null 2>>"$root/tmp/stderr" &
app=$!
icon=no
for _ in $(seq 1 50); do
  sleep 0.2
  main=$(xwininfo -root -tree 2>/dev/null | awk '/"TAVEK": \(/ { print $1; exit }')
  if [ -n "$main" ] && xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q "Icon ("; then
    icon=yes
    break
  fi
done
kill "$app" "$tray" 2>/dev/null
wait 2>/dev/null
echo "tray_colours=$colours window_icon=$icon"
INNER
)
echo "result: install=$install $result"
head -n 20 "$root/tmp/stderr" 2>/dev/null
# A tray icon that failed to load is a flat square of one or two colours.
colours=$(echo "$result" | sed -n 's/.*tray_colours=\([0-9]*\).*/\1/p')
[ "$install" = ok ] && [ "${colours:-0}" -ge 8 ] && echo "$result" | grep -q "window_icon=yes"
