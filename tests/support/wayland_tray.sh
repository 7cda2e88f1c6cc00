#!/bin/sh
# Under a headless Wayland compositor (weston) and a session bus of its own
# (run inside dbus-run-session), first without a notification area: the program
# starts in notification-area mode; then a StatusNotifierItem watcher with its
# host comes (sni_watcher.py). Prints "skip: REASON" when the compositor cannot
# start, else "connect_warnings=N" (Qt's QObject::connect warnings on the
# program's standard error before the host came), "items_before=N" and
# "items_after=N" (icons registered before and after it came).
# Usage: wayland_tray.sh PROGRAM WORKDIR SUPPORT_DIR
program=$1
work=$2
support=$3
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
unset DISPLAY
command -v weston >/dev/null 2>&1 || { echo "skip: weston is not installed"; exit 0; }
weston --backend=headless-backend.so --socket=tavek-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
i=0
while [ ! -S "$XDG_RUNTIME_DIR/tavek-wayland" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -S "$XDG_RUNTIME_DIR/tavek-wayland" ]; then
  kill "$compositor" 2>/dev/null
  echo "skip: weston did not start: $(tail -n 3 "$work/weston.log" | tr '\n' ' ')"
  exit 0
fi
export WAYLAND_DISPLAY=tavek-wayland QT_QPA_PLATFORM=wayland
cd "$work" || exit 1
: >"$work/items"
ASAN_OPTIONS=detect_leaks=0 "$program" 2>"$work/stderr" &
first=$!
i=0
socket_made() { for s in "$XDG_RUNTIME_DIR/$(basename "$program")"-*.sock; do [ -S "$s" ] && return 0; done; return 1; }
while ! socket_made && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 1
warnings=$(grep -c "QObject::connect" "$work/stderr")
before=$(wc -l <"$work/items")
/usr/bin/python3 "$support/sni_watcher.py" "$work/items" &
watcher=$!
i=0
while [ "$(wc -l <"$work/items")" -eq 0 ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
after=$(wc -l <"$work/items")
kill "$first" "$watcher" 2>/dev/null
wait "$first" "$watcher" 2>/dev/null
kill "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
echo "connect_warnings=$warnings items_before=$before items_after=$after"
cat "$work/stderr" >&2
