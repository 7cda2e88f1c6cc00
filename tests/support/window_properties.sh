#!/bin/sh
# Under an X server with a window manager (openbox): starts the program and
# prints the X properties of its main window as xprop shows them, then ends it.
# Usage: window_properties.sh PROGRAM WORKDIR
program=$1
work=$2
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
cd "$work" || exit 1
openbox --config-file /dev/null >/dev/null 2>&1 &
wm=$!
sleep 1
"$program" &
app=$!
id=
i=0
while [ -z "$id" ] && [ $i -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"TAVEK": / {print $1; exit}')
done
sleep 1
xprop -id "$id" _NET_WM_WINDOW_TYPE WM_TRANSIENT_FOR WM_NORMAL_HINTS _NET_WM_ALLOWED_ACTIONS
kill "$app" "$wm" 2>/dev/null
wait "$app" "$wm" 2>/dev/null
