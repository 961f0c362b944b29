#!/usr/bin/env bash
# Lists the tests the last ctest run skipped, each with what it needs (the
# reason its skip gives), read from ctest's log. ctest itself names them
# only as "Skipped".
# Usage: uebersprungene_tests.sh [BUILD-FOLDER]
set -euo pipefail
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -r "$log" ] || exit 0
awk '
  /:[0-9]+: Skipped$/ { grund = ""; lesen = 1; next }
  lesen && (/^Google Test trace:/ || /^\[  SKIPPED \]/) { lesen = 0 }
  lesen { grund = grund (grund == "" ? "" : " ") $0; next }
  /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ {
    if (!n++) print "Skipped tests and what they need:"
    print "  " $4 ": " (grund == "" ? "(no reason given)" : grund)
    grund = ""
  }
' "$log"
