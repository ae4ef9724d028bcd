#!/bin/sh
# torival-cli's lab report as poppler reads it, in both languages: the learner's head, every
# code's name, a short sequence's bits, the properties as the command prints them (to the
# table's four significant digits), the charts drawn, the head taken from a session, and written
# whole. Usage: ReportPdf.sh TORIVAL-CLI
set -u
cli=$1
for tool in pdftotext pdftoppm python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing (Debian package poppler-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
run="--seq1 1011000011000000101 --code1 hdb3 --seq2 01101100 --code2 manchester"
for lang in ru en; do
  "$cli" $run --lang $lang --report --output "$work/report-$lang.pdf" --name "Анна Петрова" --group "ИКТ-21" \
    --task "Вариант 7" || fail "the $lang report is written"
  [ ! -e "$work/report-$lang.pdf.part" ] || fail "no part of it is left"
  pdftotext -layout "$work/report-$lang.pdf" "$work/report-$lang.txt"
  "$cli" $run --lang $lang --properties >"$work/run-$lang.json"
  python3 - "$work/report-$lang.txt" "$work/run-$lang.json" <<'PY' || fail "the $lang report holds what the run gave"
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
run = json.load(open(sys.argv[2], encoding="utf-8"))
for needed in ("Анна Петрова", "ИКТ-21", "Вариант 7", run["seq1"], run["seq2"], "HDB3"):
    assert needed in text, needed
assert ("Манчестерский код" in text) or ("Manchester code" in text), "the second code's name"
for properties in (run["properties1"], run["properties2"]):
    for key, value in properties.items():
        if isinstance(value, (int, float)) and value is not True and value is not False:
            shown = ("%d" % value) if float(value).is_integer() else ("%.4g" % value)
            assert shown in text, (key, value, shown)
PY
  pdftoppm -r 40 -f 1 -l 1 -gray "$work/report-$lang.pdf" "$work/page-$lang"
  python3 - "$work"/page-$lang*.pgm <<'PY' || fail "the $lang report draws its charts"
import sys
data = open(sys.argv[1], "rb").read()
parts = data.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
pixels = parts[4][-width * height:]
# The charts' frames: rows dark across most of the page.
frames = sum(1 for y in range(height) if sum(1 for p in pixels[y * width:(y + 1) * width] if p < 128) > width * 0.6)
assert frames >= 4, frames
PY
done
# The head a session keeps, and the command line's over it.
printf '{"format":"torival-session","version":1,"seq1":"1011000011000000101","report":{"name":"Вера Сидорова","group":"ИКТ-22","task":"Вариант 3"}}' >"$work/lab.torival"
"$cli" --session "$work/lab.torival" --report --output "$work/session.pdf" --task "Вариант 4" || fail "a session's report is written"
pdftotext "$work/session.pdf" - | grep -q "Вера Сидорова" || fail "the session's name is the report's"
pdftotext "$work/session.pdf" - | grep -q "Вариант 4" || fail "the command line's task over the session's"
[ $failures -eq 0 ] && echo "ok: the lab report reads as it should"
exit $failures
