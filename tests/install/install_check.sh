#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there: every
# file the desktop, the manual pages and the examples need, the icons at their
# sizes, the desktop entry and the AppStream metadata through their validators,
# and the man page rendered without a warning.
#   install_check.sh BUILD_DIR
set -euo pipefail

build_dir=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build_dir/CMakeCache.txt")
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build_dir/CMakeCache.txt")
DESTDIR=$dest cmake --install "$build_dir" >/dev/null
root=$dest$prefix

expected=(
  bin/tavek
  share/applications/tavek.desktop
  share/metainfo/jp.tavek.Tavek.metainfo.xml
  share/icons/hicolor/scalable/apps/tavek.svg
  share/man/man1/tavek.1.gz
  share/tavek/manual/tavek.html
  share/tavek/manual/tavek.en.html
  share/doc/tavek/copyright
  share/doc/tavek/examples/tavek-transfer@.service
  share/doc/tavek/examples/tavek-transfer@.timer
  "$libdir/tavek/libtavek-sound.so"
  "$libdir/tavek/libtavek-sasl.so"
  "$libdir/tavek/libtavek-tls.so"
  "$libdir/tavek/libtavek-http.so"
  "$libdir/tavek/libtavek-router.so"
  "$libdir/tavek/libtavek-dns.so"
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/tavek.png")
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "not installed: $f"
done

for size in "${sizes[@]}"; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/tavek.png
  [ -f "$png" ] || continue
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

desktop=$root/share/applications/tavek.desktop
if [ -f "$desktop" ]; then
  # Hints count too: the validator prints nothing for a clean entry.
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then fail "desktop-file-validate: $out"; fi
  grep -qx 'Exec=tavek --desktop' "$desktop" || fail "the desktop entry does not start tavek --desktop"
  grep -qx 'Icon=tavek' "$desktop" || fail "the desktop entry does not name the icon tavek"
fi

# validate-tree also checks that the metadata's launchable, the desktop entry
# and the icon belong together.
out=$(appstreamcli validate-tree --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"

man_page=$root/share/man/man1/tavek.1.gz
if [ -f "$man_page" ]; then
  warnings=$(MANWIDTH=80 man -l --warnings -E UTF-8 "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
  text=$(MANWIDTH=80 man -l -E UTF-8 "$man_page" 2>/dev/null)
  for word in --help --version --dir --desktop --transfer --address TAVEK.INI MAIL.LST .config/tavek TAVEK_TLS_CA_FILE; do
    grep -qF -- "$word" <<<"$text" || fail "the man page does not mention $word"
  done
  statuses=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text")
  for status in 0 1 2 3 4 5 6 7 8 64 65; do
    grep -qE "^ +$status( |\$)" <<<"$statuses" || fail "the man page does not list exit status $status"
  done
fi

service=$root/share/doc/tavek/examples/tavek-transfer@.service
if [ -f "$service" ]; then
  grep -qx 'Type=oneshot' "$service" || fail "the example service is not Type=oneshot"
  grep -qE "^ExecStart=$prefix/bin/tavek .*--transfer %i\$" "$service" || fail "the example service does not run the installed tavek --transfer"
fi

# Sound, the mail login, TLS, HTTP and the router questions come with their
# modules, loaded on first use: the program itself needs neither libsndfile,
# ALSA, GNU SASL, OpenSSL's TLS, Qt Network, libcurl, libminiupnpc nor libnatpmp to start.
if [ -f "$root/bin/tavek" ]; then
  needed=$(readelf -d "$root/bin/tavek" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  for lib in libsndfile libasound libgsasl libssl libQt6Network libcurl libminiupnpc libnatpmp libldns; do
    ! grep -q "^$lib" <<<"$needed" || fail "bin/tavek needs $lib at start"
  done
fi
module=$root/$libdir/tavek/libtavek-sound.so
if [ -f "$module" ]; then
  readelf -d "$module" | grep -q 'NEEDED.*libsndfile' || fail "the sound module does not link libsndfile"
  readelf --dyn-syms "$module" | grep -q ' tavek_module_sound$' || fail "the sound module has no entry point"
fi
for entry in "sasl libgsasl" "tls libssl" "http libcurl" "router libminiupnpc" "router libnatpmp" "dns libldns"; do
  set -- $entry
  module=$root/$libdir/tavek/libtavek-$1.so
  [ -f "$module" ] || continue
  readelf -d "$module" | grep -q "NEEDED.*$2" || fail "the $1 module does not link $2"
  readelf --dyn-syms "$module" | grep -q " tavek_module_$1\$" || fail "the $1 module has no entry point"
done

[ "$failures" -eq 0 ] || exit 1
echo "install check: ${#expected[@]} files, validators and man page fine"
