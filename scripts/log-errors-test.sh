#!/usr/bin/env bash
# Checks log-errors.sh on small logs under a UTF-8 and the C locale: a Shift_JIS red line and an
# ASCII one are both found, the two red notices are not errors, and a log without red passes.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

sjis=$(printf '画像の読み込みに失敗しました' | iconv -f UTF-8 -t CP932)
{
    printf '<HTML><BODY>\n'
    printf '<FONT color="RED">%s</FONT><BR>\n' "$sjis"
    printf '<FONT color="RED">CreateDevice failed &lt;3&gt;</FONT><BR>\n'
    printf '<FONT color="RED">CSprite2D Destruct</FONT><BR>\n'
    printf '<FONT color="RED">ZoroMusic_Release</FONT><BR>\n'
    printf '<FONT color="BLUE">%s</FONT><BR>\n' "$sjis"
} >"$tmp/errors.html"
{
    printf '<HTML><BODY>\n'
    printf '<FONT color="RED">CSprite2D Destruct [12]</FONT><BR>\n'
    printf '<FONT color="BLUE">%s</FONT><BR>\n' "$sjis"
} >"$tmp/clean.html"

expect() { # description, condition
    if ! eval "$2"; then
        echo "FAIL: $1" >&2
        failures=$((failures + 1))
    fi
}

for locale in C.UTF-8 C; do
    out=$(LC_ALL=$locale LANG=$locale "$here/log-errors.sh" "$tmp/errors.html")
    status=$?
    expect "$locale: a log with red lines fails" '[ "$status" -eq 1 ]'
    expect "$locale: the Japanese line is reported" '[[ "$out" == *"画像の読み込みに失敗しました"* ]]'
    expect "$locale: the ASCII line is reported, unescaped" '[[ "$out" == *"CreateDevice failed <3>"* ]]'
    expect "$locale: notices are not errors" '[[ "$out" != *Destruct* && "$out" != *_Release* ]]'
    expect "$locale: exactly two lines" '[ "$(printf "%s\n" "$out" | wc -l)" -eq 2 ]'
    LC_ALL=$locale LANG=$locale "$here/log-errors.sh" "$tmp/clean.html" >/dev/null
    status=$?
    expect "$locale: a log without errors passes" '[ "$status" -eq 0 ]'
done
[ "$failures" -eq 0 ] && echo "log-errors: all checks passed"
exit $((failures > 0))
