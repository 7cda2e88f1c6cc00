#!/bin/sh
# The program as a screen reader sees it: under a headless Wayland compositor
# (weston, no X server) with a session bus of its own (run inside
# dbus-run-session), the accessibility bus (at-spi-bus-launcher with
# at-spi2-registryd) and a StatusNotifierItem watcher with its host
# (sni_watcher.py). The program starts with its AT-SPI bridge on, and
# atspi_toggle.py toggles its check boxes through the bus and prints what it
# saw. Prints "skip: REASON" when a tool cannot run.
# MODE says how the bridge is turned on: "status" sets org.a11y.Status
# IsEnabled on the session bus, as a desktop does when a screen reader is
# wanted; "always-on" sets QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 for the program.
# Usage: atspi_toggle.sh MODE PROGRAM WORKDIR SUPPORT_DIR
mode=$1
program=$2
work=$3
support=$4
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
unset DISPLAY AT_SPI_BUS_ADDRESS
launcher_bin=/usr/libexec/at-spi-bus-launcher
registry_bin=/usr/libexec/at-spi2-registryd
command -v weston >/dev/null 2>&1 || { echo "skip: weston is not installed"; exit 0; }
command -v dbus-send >/dev/null 2>&1 || { echo "skip: dbus-send is not installed"; exit 0; }
[ -x "$launcher_bin" ] && [ -x "$registry_bin" ] || { echo "skip: at-spi2-core is not installed"; exit 0; }
/usr/bin/python3 -c "import pyatspi, dbus" 2>/dev/null || { echo "skip: python3-pyatspi is not installed"; exit 0; }

pids=""
stop() {
  # Last started, first ended.
  order=""
  for p in $pids; do order="$p $order"; done
  for p in $order; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
}
# Waits up to 10 s for COMMAND to succeed.
wait_for() {
  i=0
  while ! "$@" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  "$@"
}
owned() {  # owned BUS_OPTION NAME
  dbus-send "$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$2" 2>/dev/null | grep -q "boolean true"
}

weston --backend=headless-backend.so --socket=tavek-wayland --idle-time=0 >"$work/weston.log" 2>&1 &
pids="$pids $!"
if ! wait_for test -S "$XDG_RUNTIME_DIR/tavek-wayland"; then
  stop
  echo "skip: weston did not start: $(tail -n 3 "$work/weston.log" | tr '\n' ' ')"
  exit 0
fi

# The accessibility bus, as a desktop session starts it: the launcher owns
# org.a11y.Bus on the session bus and runs the bus itself; the registry joins it.
# Its settings (IsEnabled) are kept in memory, not in a dconf service.
GSETTINGS_BACKEND=memory "$launcher_bin" --launch-immediately >"$work/launcher.log" 2>&1 &
pids="$pids $!"
if ! wait_for owned --session org.a11y.Bus; then
  stop
  echo "skip: at-spi-bus-launcher did not start: $(tail -n 3 "$work/launcher.log" | tr '\n' ' ')"
  exit 0
fi
a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | tr -d ' ')
"$registry_bin" >"$work/registry.log" 2>&1 &
pids="$pids $!"
if ! wait_for owned "--bus=$a11y" org.a11y.atspi.Registry; then
  stop
  echo "skip: at-spi2-registryd did not start: $(tail -n 3 "$work/registry.log" | tr '\n' ' ')"
  exit 0
fi

: >"$work/items"
/usr/bin/python3 "$support/sni_watcher.py" "$work/items" &
pids="$pids $!"
wait_for owned --session org.kde.StatusNotifierWatcher

export WAYLAND_DISPLAY=tavek-wayland QT_QPA_PLATFORM=wayland
case $mode in
  status)
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
      string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ;;
  always-on) export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ;;
esac
cd "$work" || exit 1
ASAN_OPTIONS=detect_leaks=0 "$program" 2>"$work/stderr" &
pids="$pids $!"
/usr/bin/python3 "$support/atspi_toggle.py" "$(basename "$program")" "$work/items"
stop
cat "$work/stderr" >&2
