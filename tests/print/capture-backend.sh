#!/bin/sh
# A CUPS backend that keeps the bytes a job sends to the printer, for the label printer tests.
# Device URI capture:/FOLDER: each job's printer stream becomes FOLDER/job-ID.prn.
# Called with no arguments it describes itself, as every backend does.
if [ $# -eq 0 ]; then
  echo 'file capture "Unknown" "Keeps the printer stream in a file"'
  exit 0
fi
folder=${DEVICE_URI#capture:}
[ -n "$folder" ] && [ -d "$folder" ] || { echo "ERROR: no folder $folder" >&2; exit 1; }
if [ $# -ge 6 ]; then
  cat "$6" >"$folder/job-$1.tmp" || exit 1
else
  cat >"$folder/job-$1.tmp" || exit 1
fi
chmod 644 "$folder/job-$1.tmp"
mv "$folder/job-$1.tmp" "$folder/job-$1.prn"
