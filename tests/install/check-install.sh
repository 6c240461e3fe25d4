#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the installed files with the desktop's own
# validators; tst_installedfiles then looks inside them.
#   check-install.sh BUILD_DIR PREFIX APP_ID
set -euo pipefail
build=$1 prefix=$2 id=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
# Any word from a validator is a finding, not only its exit status.
quiet() { local out; out=$("$@" 2>&1) || fail "$* exited non-zero: $out"; [ -z "$out" ] || fail "$*: $out"; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quillmark bin/qmktool share/quillmark/QMKML.LLO share/quillmark/QMK.HLP \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
  "share/mime/packages/$id.xml" "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/qmktool.1 share/man/man1/quillmark.1; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}px icon"
done
[ -x "$prefix/bin/quillmark" ] && [ -x "$prefix/bin/qmktool" ] || fail "executables not executable"

quiet desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli validate --no-net found faults"
quiet env XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$prefix/share" update-mime-database "$prefix/share/mime"
[ -f "$prefix/share/mime/application/x-quillmark-page.xml" ] || fail "the MIME type was not registered"
for page in qmktool quillmark; do
  quiet env LC_ALL=C.UTF-8 groff -man -ww -z "$prefix/share/man/man1/$page.1"
done

# The man page names every subcommand that the usage lists.
for command in $("$prefix/bin/qmktool" --help | sed -n 's/^.*qmktool \([a-z][a-z]*\).*$/\1/p'); do
  grep -q "^\.B qmktool $command" "$prefix/share/man/man1/qmktool.1" || fail "man page lacks: $command"
done

# bin/ read-only: the installed tool finds the shipped catalogue in share/quillmark/.
chmod a-w "$prefix/bin"
layouts=$("$prefix/bin/qmktool" layouts | grep -c '^  LabelWidth = ') || true
chmod u+w "$prefix/bin"
[ "$layouts" = 62 ] || fail "installed qmktool listed $layouts layouts, not 62"
echo "installed into $prefix: files present, validators quiet"
