#!/usr/bin/env bash
# The udev rule that lets the user at the seat read the USB multimeter
# (hidraw) without root rights, for the machines where udev is present.
# Installed only when missing or changed. Without root rights, sudo is used
# only where it asks for nothing (no password needed, or one given a moment
# ago for the packages); otherwise the script says once how to install the
# rule by hand and stays quiet from then on, until the shipped rule changes.
# The rule is only needed for the USB multimeter, not for serial instruments.
#
# PELVARON_UDEV_ZIEL names another place for the rule (for tests); udev counts
# as present where the folder two levels above it (/etc/udev) exists or
# `udevadm` is found.
set -euo pipefail

regel="$(cd "$(dirname "$0")/.." && pwd)/data/udev/70-pelvaron-usb-multimeter.rules"
ziel="${PELVARON_UDEV_ZIEL:-/etc/udev/rules.d/70-pelvaron-usb-multimeter.rules}"

[ -d "$(dirname "$(dirname "$ziel")")" ] || command -v udevadm >/dev/null 2>&1 || exit 0
cmp -s "$regel" "$ziel" && exit 0

# What was said, kept in the user's own state folder: the rule's checksum.
# Without a home (a service, a bare CI job) nothing is kept.
if [[ "${XDG_STATE_HOME:-}" == /* ]]; then
  gesagt="$XDG_STATE_HOME/Pelvaron/udev-hinweis"
elif [[ "${HOME:-}" == /* ]]; then
  gesagt="$HOME/.local/state/Pelvaron/udev-hinweis"
else
  gesagt=""
fi
stand="$(sha256sum "$regel" | cut -d' ' -f1) $ziel"

gesagt_ist() { [ -n "$gesagt" ] && [ "$(cat "$gesagt" 2>/dev/null)" = "$stand" ]; }

hinweis() {
  gesagt_ist && return 0
  cat <<EOF
Note: the udev rule for the USB multimeter is not installed ($ziel).
Serial instruments do not need it. To read the USB multimeter without root
rights, install it once by hand:
  sudo install -D -m 0644 $regel $ziel
  sudo udevadm control --reload-rules && sudo udevadm trigger --subsystem-match=hidraw
This note is not shown again until the rule changes.
EOF
  [ -n "$gesagt" ] && mkdir -p "$(dirname "$gesagt")" 2>/dev/null && printf '%s\n' "$stand" >"$gesagt" 2>/dev/null || true
}

als=()
if [ "$(id -u)" -ne 0 ]; then
  # Said once already: no sudo at all, so nothing can ask for a password.
  gesagt_ist && exit 0
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    als=(sudo -n)
  else
    hinweis
    exit 0
  fi
fi

echo "Installing the udev rule for the USB multimeter: $ziel"
if ! "${als[@]}" install -D -m 0644 "$regel" "$ziel" 2>/dev/null; then
  hinweis
  exit 0
fi
if command -v udevadm >/dev/null 2>&1; then
  "${als[@]}" udevadm control --reload-rules 2>/dev/null &&
    "${als[@]}" udevadm trigger --subsystem-match=hidraw 2>/dev/null ||
    echo "Note: udev did not reload its rules; the rule takes effect when udev starts next."
fi
