#!/usr/bin/env bash
# Prints the error (red) lines of a game log as UTF-8 and fails when there is one.
#
# The log is Shift_JIS. Every match runs byte-wise (LC_ALL=C): under a UTF-8 locale, grep's
# "[^<]*" does not match the bytes of a Shift_JIS line, so most of the engine's errors, which are
# Japanese, would slip through.
#
# Red also marks two notices that are not failures: an object's destruction ("CSprite2D
# Destruct") and a resource handle's release ("ZoroMusic_Release").
set -euo pipefail
export LC_ALL=C
log=${1:?usage: log-errors.sh LOG}
errors=$(grep -o '<FONT color="RED">[^<]*</FONT>' "$log" | sed -e 's/<[^>]*>//g' |
    grep -v -E '^(C[A-Za-z0-9]+ Destruct( \[.*\])?|Zoro[A-Za-z0-9]+_Release)$' |
    sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&amp;/\&/g' || true)
[ -z "$errors" ] && exit 0
printf '%s\n' "$errors" | iconv -f CP932 -t UTF-8 -c
exit 1
