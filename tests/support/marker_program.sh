#!/bin/sh
# A program for launch tests. Each run appends one line to "<its own path>.runs":
# its process id, its working directory and each argument in brackets, separated
# by "|". With "--hold" as its first argument it then waits, at most 20 seconds,
# until "<its own path>.release" exists.
line="$$|$(pwd -P)"
for a in "$@"; do
  line="$line|[$a]"
done
printf '%s\n' "$line" >> "$0.runs"
if [ "$1" = "--hold" ]; then
  n=0
  while [ ! -e "$0.release" ] && [ "$n" -lt 200 ]; do
    sleep 0.1
    n=$((n + 1))
  done
fi
