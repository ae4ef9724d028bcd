#!/bin/sh
# torival-cli's PDFs of a class's test, read by poppler as a reader would: the learners' sheets a
# learner to a page or pages, each with their name and without a key; the teacher's key with it;
# the marks' summary; each in both languages, with the grid and the waveforms drawn (dark pixels
# where they stand). Usage: ClassPdf.sh TORIVAL-CLI
set -u
cli=$1
for tool in pdfinfo pdftotext pdftoppm python3; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing (Debian package poppler-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'id,name,group\ns1,Анна Петрова,ИКТ-21\ns2,Борис Иванов,ИКТ-21\ns3,Вера Сидорова,ИКТ-22\n' >"$work/roster.csv"
teacher="--test encode,decode,hamming --roster $work/roster.csv --secret секрет"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# The Hamming word's data, which the key holds and the learners' sheets must not.
data=$("$cli" $teacher --key | python3 -c 'import json,sys; print(json.load(sys.stdin)["test"]["learners"][0]["questions"][2]["answer"]["data"])')
for lang in ru en; do
  "$cli" $teacher --lang $lang --format pdf --output "$work/sheets-$lang.pdf" || fail "the $lang sheets are written"
  "$cli" $teacher --lang $lang --format pdf --key --output "$work/key-$lang.pdf" || fail "the $lang key is written"
  [ ! -e "$work/sheets-$lang.pdf.part" ] || fail "no part of a PDF is left"
  pages=$(pdfinfo "$work/sheets-$lang.pdf" | awk '/^Pages:/ {print $2}')
  [ "${pages:-0}" -ge 3 ] || fail "a learner to a page or pages in $lang: $pages pages"
  pdftotext -layout "$work/sheets-$lang.pdf" "$work/sheets-$lang.txt"
  pdftotext -layout "$work/key-$lang.pdf" "$work/key-$lang.txt"
  for name in "Анна Петрова" "Борис Иванов" "Вера Сидорова"; do
    grep -q "$name" "$work/sheets-$lang.txt" || fail "$name has a sheet in $lang"
  done
  # Each learner's first page starts with their own name: a page break before each.
  python3 - "$work/sheets-$lang.txt" <<'PY' || fail "each learner starts a page of their own in $lang"
import sys
pages = open(sys.argv[1], encoding="utf-8").read().split("\f")
starts = [next((n for n in ("Анна", "Борис", "Вера") if n in page[:400]), None) for page in pages]
firsts = [s for i, s in enumerate(starts) if s and (i == 0 or starts[i - 1] != s)]
assert firsts == ["Анна", "Борис", "Вера"], firsts
PY
  grep -q "$data" "$work/key-$lang.txt" || fail "the $lang key holds the answers"
  # The grid and the waveforms: rendered, the first page has long dark lines, not only text.
  pdftoppm -r 50 -f 1 -l 1 -gray "$work/sheets-$lang.pdf" "$work/page-$lang"
  python3 - "$work"/page-$lang*.pgm <<'PY' || fail "the $lang sheet draws its signals"
import sys
data = open(sys.argv[1], "rb").read()
# A binary PGM: magic, size, maximum, then a byte a pixel.
parts = data.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
pixels = parts[4][-width * height:]
rows = [pixels[y * width:(y + 1) * width] for y in range(height)]
# A waveform's level or a grid's row: a run of dark pixels a fifth of the page wide.
long_runs = 0
for row in rows:
    run = best = 0
    for p in row:
        run = run + 1 if p < 160 else 0
        best = max(best, run)
    long_runs += best > width // 5
assert long_runs >= 4, long_runs
PY
done
grep -q "Контрольная работа" "$work/sheets-ru.txt" || fail "the Russian sheet's title"
grep -q "Test" "$work/sheets-en.txt" || fail "the English sheet's title"
if grep -q "$data" "$work/sheets-ru.txt" "$work/sheets-en.txt"; then
  # The data may occur by chance among a learner's given bits; the key's own line must not.
  grep -q "Биты данных: *$data\|Data bits: *$data" "$work/sheets-ru.txt" "$work/sheets-en.txt" &&
    fail "a learner's sheet holds a key"
fi
# The marks: a table typed from paper, summarised.
printf 'id,number,answer\ns1,1,+1 -1\ns2,3,"1; 0000"\n' >"$work/paper.csv"
"$cli" $teacher --grade "$work/paper.csv" --format pdf --output "$work/marks.pdf" || fail "the marks are written"
pdftotext -layout "$work/marks.pdf" "$work/marks.txt"
grep -q "Оценки класса" "$work/marks.txt" && grep -q "Вера Сидорова" "$work/marks.txt" ||
  fail "the marks name the class"
grep -q "Верные ответы по видам" "$work/marks.txt" || fail "the marks chart the kinds"
[ $failures -eq 0 ] && echo "ok: the class's PDFs read as they should"
exit $failures
