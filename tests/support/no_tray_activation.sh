#!/bin/sh
# Under an X server without any notification area: a first instance that starts
# hidden in notification-area mode, then a second start. Prints the first
# instance's window state before and after the second start ("before=... after=...").
# Usage: no_tray_activation.sh PROGRAM WORKDIR
program=$1
work=$2
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
cd "$work" || exit 1
"$program" &
first=$!
i=0
# The socket's name ends with a digest of the settings directory.
socket_made() { for s in "$XDG_RUNTIME_DIR/$(basename "$program")"-*.sock; do [ -S "$s" ] && return 0; done; return 1; }
while ! socket_made && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
sleep 1
state() { xwininfo -name TAVEK 2>/dev/null | awk '/Map State:/ {print $3}'; }
before=$(state)
"$program"
sleep 1
after=$(state)
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null
echo "before=$before after=$after"
