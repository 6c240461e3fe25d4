#!/usr/bin/env bash
# A private CUPS scheduler with a PDF printer queue, for the end-to-end print tests.
#
#   cups-pdf-queue.sh start DIR   start cupsd on DIR/cups.sock (configuration, spool and logs in
#                                 DIR), create the queues QuillmarkPDF and QuillmarkPDF2 (cups-pdf,
#                                 two printers for tests that tell printers apart) and make
#                                 QuillmarkPDF the default; clients reach them with
#                                 CUPS_SERVER=DIR/cups.sock
#   cups-pdf-queue.sh stop DIR    stop that cupsd and remove DIR
#
# The machine's own CUPS, its queues and its default printer are left alone. cupsd runs as root
# (through sudo when the caller is not root) because the cups-pdf backend only runs as root; its
# PDFs land in ~/PDF of the user who printed. Any failure exits non-zero with the reason, so a
# machine that cannot print fails the tests instead of skipping them.
set -euo pipefail

action=${1:-}
dir=${2:-}
queue=QuillmarkPDF
second_queue=QuillmarkPDF2
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

fail() {
  echo "cups-pdf-queue: $*" >&2
  if [ -n "$dir" ] && [ -f "$dir/log/error_log" ]; then
    echo "--- last lines of $dir/log/error_log:" >&2
    tail -n 20 "$dir/log/error_log" >&2 || true
  fi
  exit 1
}

[ -n "$dir" ] && [ "${dir:0:1}" = / ] || { echo "usage: $0 start|stop /absolute/dir" >&2; exit 2; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || fail "cupsd must run as root for the cups-pdf backend: run as root or allow sudo without a password"
  as_root=(sudo -n)
fi

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    # Only the scheduler started here: its command line names this folder.
    if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "$dir/cupsd.conf"; then
      "${as_root[@]}" kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do
        [ -d "/proc/$pid" ] || break
        sleep 0.1
      done
      [ -d "/proc/$pid" ] && "${as_root[@]}" kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  [ -d "$dir" ] && "${as_root[@]}" rm -rf "$dir"
  return 0
}

case "$action" in
  stop)
    stop
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: $0 start|stop /absolute/dir" >&2
    exit 2
    ;;
esac

for tool in cupsd lpadmin lpstat cupsenable cupsaccept; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    fail "$tool is missing: scripts/setup.sh installs cups and printer-driver-cups-pdf"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is missing: install printer-driver-cups-pdf"
[ -f "$ppd" ] || fail "$ppd is missing: install printer-driver-cups-pdf"
export PATH="$PATH:/usr/sbin"

stop  # a scheduler left over from an interrupted run
mkdir -p "$dir"/{spool,cache,state,log,tmp}
chmod 755 "$dir"
chmod 1777 "$dir/tmp"  # filters run as lp and keep their temporary files here

cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root lpadmin
CONF
cat >"$dir/cupsd.conf" <<CONF
LogLevel warn
Listen $dir/cups.sock
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

"${as_root[@]}" cupsd -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/config-check" 2>&1 ||
  fail "cupsd refuses the configuration: $(cat "$dir/log/config-check")"
# -F: in the foreground as far as cupsd is concerned, detached from this shell's terminal.
"${as_root[@]}" sh -c 'cupsd -F -c "$1/cupsd.conf" -s "$1/cups-files.conf" >"$1/log/cupsd.out" 2>&1 & echo $! >"$1/cupsd.pid"' sh "$dir"

export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd did not start ($(cat "$dir/log/cupsd.out" 2>/dev/null))"

for q in "$queue" "$second_queue"; do
  lpadmin -p "$q" -v cups-pdf:/ -E -P "$ppd" 2>"$dir/log/lpadmin" || fail "lpadmin $q: $(cat "$dir/log/lpadmin")"
  cupsenable "$q" && cupsaccept "$q" || fail "could not enable $q"
done
lpadmin -d "$queue" || fail "could not make $queue the default printer"
lpstat -d | grep -q "$queue" || fail "$queue is not the default destination"
echo "cups-pdf-queue: $queue (default) and $second_queue ready on $CUPS_SERVER, PDFs in ~/PDF"
