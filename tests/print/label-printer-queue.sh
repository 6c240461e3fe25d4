#!/usr/bin/env bash
# Starts (or stops) a private CUPS scheduler with roll label printer queues whose printer
# streams are kept as files: QuillmarkLW450 (DYMO LabelWriter 450, Debian's printer-driver-dymo)
# and QuillmarkQL570 (Brother QL-570, printer-driver-ptouch), each on the capture backend
# (capture-backend.sh), its streams in DIR/out/QUEUE/job-ID.prn. The scheduler gets a ServerBin
# of its own: links to the system's filters, drivers and backends, plus the capture backend.
# The machine's printing is left as it is.
#   label-printer-queue.sh start|stop /absolute/dir
set -euo pipefail

action=${1:-}
dir=${2:-}
queues=(QuillmarkLW450 QuillmarkQL570)
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "label-printer-queue: $*" >&2
  [ -n "$dir" ] && [ -f "$dir/log/error_log" ] && tail -n 20 "$dir/log/error_log" >&2
  exit 1
}
[ -n "$dir" ] && [ "${dir:0:1}" = / ] || { echo "usage: $0 start|stop /absolute/dir" >&2; exit 2; }
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || fail "cupsd must run as root: run as root or allow sudo without a password"
  as_root=(sudo -n)
fi

stop() {
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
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
  stop) stop; exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop /absolute/dir" >&2; exit 2 ;;
esac
export PATH="$PATH:/usr/sbin"
[ -x /usr/lib/cups/driver/dymo ] || fail "install printer-driver-dymo (scripts/setup.sh)"
[ -x /usr/lib/cups/driver/ptouch ] || fail "install printer-driver-ptouch (scripts/setup.sh)"

stop
mkdir -p "$dir"/{spool,cache,state,log,tmp,bin/backend,ppd}
chmod 755 "$dir"
chmod 1777 "$dir/tmp"
for sub in cgi-bin daemon driver filter monitor notifier; do
  [ -e "/usr/lib/cups/$sub" ] && ln -s "/usr/lib/cups/$sub" "$dir/bin/$sub"
done
for backend in /usr/lib/cups/backend/*; do
  ln -s "$backend" "$dir/bin/backend/$(basename "$backend")"
done
install -m 755 "$here/capture-backend.sh" "$dir/bin/backend/capture"

cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
ServerBin $dir/bin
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
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
"${as_root[@]}" cupsd -t -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/config-check" 2>&1 ||
  fail "cupsd refuses the configuration: $(cat "$dir/log/config-check")"
"${as_root[@]}" sh -c 'cupsd -F -c "$1/cupsd.conf" -s "$1/cups-files.conf" >"$1/log/cupsd.out" 2>&1 & echo $! >"$1/cupsd.pid"' sh "$dir"
export CUPS_SERVER="$dir/cups.sock"
for _ in $(seq 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
lpstat -r 2>/dev/null | grep -q "is running" || fail "cupsd did not start"

/usr/lib/cups/driver/dymo cat "dymo:0/cups/model/lw450.ppd" >"$dir/ppd/QuillmarkLW450.ppd" ||
  fail "no LabelWriter 450 PPD"
/usr/lib/cups/driver/ptouch cat "ptouch:0/ppd/ptouch-driver/Brother-QL-570-ptouch-ql.ppd" \
  >"$dir/ppd/QuillmarkQL570.ppd" || fail "no QL-570 PPD"
for q in "${queues[@]}"; do
  mkdir -p "$dir/out/$q"
  chmod 1777 "$dir/out/$q"
  lpadmin -p "$q" -v "capture:$dir/out/$q" -E -P "$dir/ppd/$q.ppd" 2>"$dir/log/lpadmin" ||
    fail "lpadmin $q: $(cat "$dir/log/lpadmin")"
  cupsenable "$q" && cupsaccept "$q" || fail "could not enable $q"
done
lpadmin -d QuillmarkLW450 || fail "could not make QuillmarkLW450 the default printer"
echo "label-printer-queue: ${queues[*]} ready on $CUPS_SERVER, streams in $dir/out/QUEUE"
