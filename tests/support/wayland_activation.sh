#!/bin/sh
# A second start under a headless sway, which implements xdg-activation-v1 and
# is set to give the focus to a window that asks with a valid token, and never
# on its own to the program's window when it maps. Run inside dbus-run-session.
# Another window (wayland_client window) has the focus when the program is
# started a second time with a token from the compositor (wayland_client token).
# Each state of the first copy's window is "focused", "mapped" (shown without
# the focus) or "absent" (not shown). Prints "skip: REASON" when sway cannot
# start, else key=value pairs on one line:
#   shown:  the window is shown. before= (the state before), bogus_status= and
#           after_bogus= (a second start with a token the compositor never
#           gave), status=, ms= (how long the second start ran) and after=.
#   hidden: ﾀｽｸﾄﾚｲ常駐 is on and a notification area is there (sni_watcher.py):
#           closing the window hides it. hidden= (its state then),
#           with_area_status= and with_area= (a second start with a token
#           while the area is there), before= (the area gone), status=, ms= and
#           after= (a second start with a token).
#   run:    PROGRAM runs with ARGS under sway, TAVEK_WAYLAND_CLIENT naming
#           CLIENT; status= is its exit status.
# With SCREENSHOT set, grim saves the compositor's output there at the end.
# Usage: wayland_activation.sh SCENARIO PROGRAM WORKDIR SUPPORT_DIR CLIENT [ARGS...]
scenario=$1
program=$2
work=$3
support=$4
client=$5
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK XDG_ACTIVATION_TOKEN
command -v sway >/dev/null 2>&1 || { echo "skip: sway is not installed"; exit 0; }
command -v swaymsg >/dev/null 2>&1 || { echo "skip: swaymsg is not installed"; exit 0; }
[ -x "$client" ] || { echo "skip: the Wayland test client was not built (libwayland-dev, wayland-protocols)"; exit 0; }
name=$(basename "$program")
cat >"$work/sway.conf" <<EOF
xwayland disable
focus_on_window_activation focus
no_focus [app_id="^$name\$"]
EOF
# sway refuses to run as root: there it runs as an ordinary user of a user
# namespace of its own, its sockets still the caller's.
as_user=""
if [ "$(id -u)" -eq 0 ]; then as_user="unshare --user --map-user=1000 --map-group=1000"; fi
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  $as_user sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
compositor=$!
found() { for s in "$XDG_RUNTIME_DIR"/$1; do [ -S "$s" ] && { echo "$s"; return 0; }; done; return 1; }
i=0
while { ! found 'wayland-[0-9]' >/dev/null || ! found 'sway-ipc.*.sock' >/dev/null; } && [ $i -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
if ! found 'sway-ipc.*.sock' >/dev/null || ! found 'wayland-[0-9]' >/dev/null; then
  kill "$compositor" 2>/dev/null
  echo "skip: sway did not start: $(tail -n 3 "$work/sway.log" | tr '\n' ' ')"
  exit 0
fi
WAYLAND_DISPLAY=$(basename "$(found 'wayland-[0-9]')")
SWAYSOCK=$(found 'sway-ipc.*.sock')
export WAYLAND_DISPLAY SWAYSOCK QT_QPA_PLATFORM=wayland ASAN_OPTIONS=detect_leaks=0

if [ "$scenario" = run ]; then
  shift 5
  # A test's main gives the process a runtime directory of its own: the
  # display goes by its full path.
  WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" TAVEK_WAYLAND_CLIENT=$client "$program" "$@"
  echo "status=$?"
  kill "$compositor" 2>/dev/null
  wait "$compositor" 2>/dev/null
  exit 0
fi

# The state of the view of process $1 in sway's tree.
view() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def views(n):
    yield n
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        yield from views(c)
state = "absent"
for n in views(json.load(sys.stdin)):
    if n.get("pid") == int(sys.argv[1]) and n.get("type") in ("con", "floating_con"):
        state = "focused" if n.get("focused") else "mapped"
print(state)' "$1"
}
# Waits up to $2 tenths of a second for the view of process $1 to be in state $3
# ("shown": mapped or focused).
wait_view() {
  n=0
  while [ $n -lt "$2" ]; do
    case "$3:$(view "$1")" in
      shown:mapped | shown:focused | mapped:mapped | focused:focused | absent:absent) return ;;
    esac
    sleep 0.1
    n=$((n + 1))
  done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A second start with the token $1: sets last_status and last_ms.
second_start() {
  started=$(now_ms)
  XDG_ACTIVATION_TOKEN=$1 timeout 20 "$program" 2>>"$work/second.stderr"
  last_status=$?
  last_ms=$(($(now_ms) - started))
}
token() { "$client" token; }

cd "$work" || exit 1
# The other window first: sway gives the first window of a workspace the focus
# whatever no_focus says.
"$client" window other >"$work/other.out" 2>&1 &
other=$!
wait_view "$other" 100 focused
watcher=""
if [ "$scenario" = hidden ]; then
  : >"$work/items"
  /usr/bin/python3 "$support/sni_watcher.py" "$work/items" &
  watcher=$!
fi
"$program" 2>"$work/first.stderr" &
first=$!
wait_view "$first" 300 shown
if [ "$scenario" = hidden ]; then
  # The program has seen the notification area once its icon is there.
  i=0
  while [ "$(wc -l <"$work/items")" -eq 0 ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
fi

if [ "$scenario" = shown ]; then
  before=$(view "$first")
  second_start not-a-token-of-this-compositor
  bogus_status=$last_status
  sleep 1
  after_bogus=$(view "$first")
  second_start "$(token)"
  wait_view "$first" 50 focused
  echo "before=$before bogus_status=$bogus_status after_bogus=$after_bogus status=$last_status ms=$last_ms after=$(view "$first")"
else
  swaymsg "[pid=$first] kill" >/dev/null
  wait_view "$first" 50 absent
  hidden=$(view "$first")
  second_start "$(token)"
  with_area_status=$last_status
  sleep 1
  with_area=$(view "$first")
  kill "$watcher" 2>/dev/null
  wait "$watcher" 2>/dev/null
  watcher=""
  sleep 0.5
  before=$(view "$first")
  second_start "$(token)"
  wait_view "$first" 50 focused
  echo "hidden=$hidden with_area_status=$with_area_status with_area=$with_area before=$before status=$last_status ms=$last_ms after=$(view "$first")"
fi
# sway 1.7 draws an activation's new focus (the title bars) only with its next
# change: an empty command makes one, for the picture to show what the tree says.
if [ -n "$SCREENSHOT" ] && command -v grim >/dev/null 2>&1; then
  swaymsg nop >/dev/null
  sleep 0.2
  grim "$SCREENSHOT" 2>/dev/null
fi
kill "$first" "$other" $watcher 2>/dev/null
wait "$first" "$other" $watcher 2>/dev/null
kill "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
cat "$work/first.stderr" "$work/second.stderr" >&2 2>/dev/null
