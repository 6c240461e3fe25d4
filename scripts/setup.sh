#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, skipping what is there.
set -euo pipefail
packages=(g++ cmake make clang-format ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev libfontconfig-dev
  fonts-liberation fonts-dejavu-core fonts-wine fontconfig xvfb xauth poppler-utils
  desktop-file-utils appstream shared-mime-info groff-base
  cups printer-driver-cups-pdf libzint-dev zbar-tools dmtx-utils
  qt6-wayland weston lintian dpkg-dev)
# libzint encodes the codes on labels; zbar-tools and dmtx-utils read them back from rendered
# pages in the tests. qt6-wayland and weston run the program natively under a headless Wayland
# compositor in the tests; lintian and dpkg-dev (dpkg-shlibdeps) check and make the Debian
# package (make deb).
# cups and its PDF printer serve the end-to-end print tests, which start a private scheduler of
# their own (tests/print/cups-pdf-queue.sh); the machine's printing is left as it is.
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Wine's free symbol fonts live in a folder fontconfig does not read by default; this fragment
# adds the folder (and only its symbol fonts) so the symbol picker has fonts to offer.
fragment=scripts/fonts/60-quillmark-symbol-fonts.conf
target=/etc/fonts/conf.d/60-quillmark-symbol-fonts.conf
cd "$(dirname "$0")/.."
if ! cmp -s "$fragment" "$target"; then
  echo "Making Wine's symbol fonts visible to fontconfig: $target"
  $sudo install -m 644 "$fragment" "$target"
  $sudo fc-cache /usr/share/wine/fonts
fi
