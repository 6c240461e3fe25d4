#!/usr/bin/env bash
# A private CUPS scheduler with a PDF printer queue, for the end-to-end print tests.
#
#   cups-pdf-queue.sh start DIR   start cupsd on DIR/cups.sock (configuration, spool and logs in
#                                 DIR), create the queues below and make QuillmarkPDF the default;
#                                 clients reach them with CUPS_SERVER=DIR/cups.sock
#   cups-pdf-queue.sh stop DIR    stop that cupsd and remove DIR and the queues' cups-pdf files
#
# The queues (cups-pdf, A4 unless said):
#   QuillmarkPDF, QuillmarkPDF2   plain; two printers for tests that tell printers apart
#   QuillmarkLetterUp2            defaults Letter paper and two pages per sheet
#   QuillmarkFitRange             defaults fit-to-page and the page range 1
#   QuillmarkBorder               a PPD whose imageable area leaves a 0.25 in border
#   QuillmarkReject               rejects jobs (cupsreject)
# Each queue's PDFs land in DIR/out/QUEUE, named TITLE-job_ID.pdf: its device URI
# cups-pdf:/QUEUE makes the backend read /etc/cups/cups-pdf-QUEUE.conf, written here.
#
# The machine's own CUPS, its queues and its default printer are left alone. cupsd runs as root
# (through sudo when the caller is not root) because the cups-pdf backend only runs as root. Any
# failure exits non-zero with the reason, so a machine that cannot print fails the tests instead
# of skipping them.
set -euo pipefail

action=${1:-}
dir=${2:-}
queue=QuillmarkPDF
pdf_queues=(QuillmarkPDF QuillmarkPDF2 QuillmarkLetterUp2 QuillmarkFitRange QuillmarkBorder QuillmarkReject)
cups_pdf_conf_dir=/etc/cups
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
  for q in "${pdf_queues[@]}"; do
    # Only a file this script wrote: it names this folder.
    conf="$cups_pdf_conf_dir/cups-pdf-$q.conf"
    [ -f "$conf" ] && grep -q -- "$dir/out/" "$conf" && "${as_root[@]}" rm -f "$conf"
  done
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

# A PPD like cups-pdf's whose imageable area keeps 0.25 in (18 pt) from every edge.
border_ppd="$dir/border.ppd"
# The right and top limits from each size's own dimensions: *PaperDimension PageSize/...: "W H".
awk 'BEGIN { FS = "\"" }
     /^\*PaperDimension / { split($1, k, /[ \/:]+/); split($2, d, " "); w[k[2]] = d[1]; h[k[2]] = d[2] }
     { lines[NR] = $0 }
     END {
       for (i = 1; i <= NR; i++) {
         line = lines[i]
         if (line ~ /^\*ImageableArea /) {
           split(line, p, "\""); split(p[1], k, /[ \/:]+/)
           if ((k[2] in w) && w[k[2]] > 36 && h[k[2]] > 36)
             line = p[1] "\"18 18 " (w[k[2]] - 18) " " (h[k[2]] - 18) "\""
         }
         print line
       }
     }' "$ppd" >"$border_ppd" || fail "could not write the bordered PPD"
grep -q '^\*ImageableArea Letter/.*"18 18 594 774"' "$border_ppd" || fail "the bordered PPD has no 0.25 in border on Letter"

mkdir -p "$dir/out"
chmod 1777 "$dir/out"
for q in "${pdf_queues[@]}"; do
  conf="$dir/cups-pdf-$q.conf"
  # Label 2: every file named TITLE-job_ID.pdf, so a job's file is found by its id.
  printf 'Out %s\nLabel 2\nGrp lpadmin\nUserUMask 0022\n' "$dir/out/$q" >"$conf"
  "${as_root[@]}" install -m 644 "$conf" "$cups_pdf_conf_dir/cups-pdf-$q.conf" ||
    fail "could not write $cups_pdf_conf_dir/cups-pdf-$q.conf"
  q_ppd=$ppd
  [ "$q" = QuillmarkBorder ] && q_ppd=$border_ppd
  lpadmin -p "$q" -v "cups-pdf:/$q" -E -P "$q_ppd" 2>"$dir/log/lpadmin" || fail "lpadmin $q: $(cat "$dir/log/lpadmin")"
  cupsenable "$q" && cupsaccept "$q" || fail "could not enable $q"
done
lpadmin -p QuillmarkLetterUp2 -o PageSize=Letter -o number-up-default=2 2>"$dir/log/lpadmin" ||
  fail "lpadmin QuillmarkLetterUp2: $(cat "$dir/log/lpadmin")"
lpadmin -p QuillmarkFitRange -o fit-to-page-default=true -o page-ranges-default=1 2>"$dir/log/lpadmin" ||
  fail "lpadmin QuillmarkFitRange: $(cat "$dir/log/lpadmin")"
cupsreject QuillmarkReject || fail "could not make QuillmarkReject reject jobs"
lpadmin -d "$queue" || fail "could not make $queue the default printer"
lpstat -d | grep -q "$queue" || fail "$queue is not the default destination"
echo "cups-pdf-queue: ${pdf_queues[*]} ready on $CUPS_SERVER ($queue the default), PDFs in $dir/out/QUEUE"
