#!/usr/bin/env bash
# scripts/udev-regel.sh on a copy of the repository, with udev's folder, sudo
# and udevadm of the test's own: a user whose sudo wants a password is never
# asked and is told once how to install the rule by hand (again only when the
# rule changes); root, or a sudo that asks for nothing, installs it once.
set -euo pipefail
quelle="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/repo/scripts" "$tmp/repo/data/udev" "$tmp/etc/udev" "$tmp/bin" "$tmp/heim"
cp "$quelle/scripts/udev-regel.sh" "$tmp/repo/scripts/"
cp "$quelle/data/udev/70-pelvaron-usb-multimeter.rules" "$tmp/repo/data/udev/"
regel="$tmp/repo/data/udev/70-pelvaron-usb-multimeter.rules"
export PELVARON_UDEV_ZIEL="$tmp/etc/udev/rules.d/70-pelvaron-usb-multimeter.rules"
export PATH="$tmp/bin:$PATH" HOME="$tmp/heim" PROTOKOLL="$tmp/protokoll"
unset XDG_STATE_HOME
# sudo: with -n it runs the command where SUDO_FREI is set and else fails as
# a sudo that wants a password does; without -n it would ask.
cat >"$tmp/bin/sudo" <<'S'
#!/usr/bin/env bash
echo "sudo $*" >>"$PROTOKOLL"
if [ "$1" != -n ]; then echo GEFRAGT >>"$PROTOKOLL"; exit 1; fi
shift
if [ -n "${SUDO_FREI:-}" ]; then exec "$@"; fi
echo "sudo: a password is required" >&2
exit 1
S
printf '#!/bin/sh\necho "udevadm $*" >>"$PROTOKOLL"\n' >"$tmp/bin/udevadm"
chmod 755 "$tmp/bin/"* && touch "$PROTOKOLL"
fehler() { echo "FAILED: $*"; echo "--- protocol:"; cat "$PROTOKOLL"; exit 1; }

# As an ordinary user; as root the test takes the user nobody.
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$tmp" && chown -R 65534:65534 "$tmp/heim" "$tmp/etc" && chmod 666 "$PROTOKOLL"
  benutzer() { setpriv --reuid=65534 --regid=65534 --clear-groups -- bash "$tmp/repo/scripts/udev-regel.sh"; }
else
  benutzer() { bash "$tmp/repo/scripts/udev-regel.sh"; }
fi

erste="$(benutzer)"
[[ "$erste" == *"sudo install -D -m 0644 $regel $PELVARON_UDEV_ZIEL"* ]] || fehler "no note how to install: $erste"
: >"$PROTOKOLL"
[ -z "$(benutzer)" ] && [ ! -s "$PROTOKOLL" ] || fehler "the note was repeated, or sudo tried again"
echo "# changed" >>"$regel"
[ -n "$(benutzer)" ] || fehler "no note for the changed rule"
[ ! -e "$PELVARON_UDEV_ZIEL" ] || fehler "installed without rights"
! grep -q GEFRAGT "$PROTOKOLL" || fehler "sudo could ask for a password"

# A sudo that asks for nothing installs it, and reloads udev.
rm -rf "$tmp/heim/.local"
SUDO_FREI=1 benutzer >/dev/null
cmp -s "$regel" "$PELVARON_UDEV_ZIEL" || fehler "not installed through sudo -n"
grep -q "udevadm control --reload-rules" "$PROTOKOLL" || fehler "udev not reloaded"
: >"$PROTOKOLL"
[ -z "$(SUDO_FREI=1 benutzer)" ] && [ ! -s "$PROTOKOLL" ] || fehler "an installed rule was installed again"

# Root installs a changed rule in place of the old one.
if [ "$(id -u)" -eq 0 ]; then
  echo "# changed again" >>"$regel"
  bash "$tmp/repo/scripts/udev-regel.sh" >/dev/null
  cmp -s "$regel" "$PELVARON_UDEV_ZIEL" || fehler "root did not install the changed rule"
fi
# Without a home (a service, a bare CI job): installed as root, said as a user.
echo "# changed without a home" >>"$regel"
if [ "$(id -u)" -eq 0 ]; then
  env -u HOME bash "$tmp/repo/scripts/udev-regel.sh" >/dev/null || fehler "root without a home failed"
  cmp -s "$regel" "$PELVARON_UDEV_ZIEL" || fehler "root without a home did not install the rule"
else
  [ -n "$(env -u HOME bash "$tmp/repo/scripts/udev-regel.sh")" ] || fehler "no note without a home"
fi
echo "udev rule: installed once, or said once how"
