#!/bin/sh
# torival-cli.exe under Wine against the Linux build: the same bytes on stdout and stderr and the
# same exit status, for a table of inputs (a Cyrillic code name and file name, the input rules,
# an error, spectra of 1,048,576-bit periodic sequences, where argument reduction shows, and
# exercises by their variant numbers, and coders' steps).
# Usage: WindowsCliAgreement.sh TORIVAL-CLI.EXE LINUX-TORIVAL-CLI
set -u
exe=$1
linux=$2
if [ ! -f "$exe" ]; then
  echo "skipped: no $exe ('make windows-cli' builds it)"
  exit 77
fi
wine=$(command -v wine64 || command -v wine || true)
if [ -z "$wine" ]; then
  echo "skipped: Wine is missing (Debian package wine64); the Windows build was not run"
  exit 77
fi
work=$(mktemp -d)
export WINEDEBUG=-all WINEPREFIX="$work/wine"
# The prefix's own wineserver, kept running until the end: one that quits while idle between two
# commands (as it does seconds after the last client) can drop the next one's connection on a
# busy machine ("wine client error: recvmsg"). It is ended, and waited for, however this ends.
server=$(command -v wineserver || command -v wineserver64 || echo /usr/lib/wine/wineserver64)
mkdir -p "$WINEPREFIX"
"$server" -p
trap '"$server" -k 2>/dev/null; "$server" -w 2>/dev/null; rm -rf "$work"' EXIT
# The first run sets up Wine's prefix and says so on stderr.
"$wine" "$exe" --version >/dev/null 2>&1

python3 - "$work" <<'PY'
import sys
for name, period in (("period4", "0011"), ("period7", "0101110"), ("period2", "01")):
    open(f"{sys.argv[1]}/{name}.txt", "w").write((period * 600000)[:1048576])
PY

failures=0
check() {
  "$linux" "$@" >"$work/linux.out" 2>"$work/linux.err"
  linux_status=$?
  "$wine" "$exe" "$@" >"$work/windows.out" 2>"$work/windows.err"
  windows_status=$?
  if [ $linux_status -ne $windows_status ] || ! cmp -s "$work/linux.out" "$work/windows.out" ||
    ! cmp -s "$work/linux.err" "$work/windows.err"; then
    echo "DIFFERENT: torival-cli $* (status $linux_status on Linux, $windows_status on Windows)"
    cmp "$work/linux.out" "$work/windows.out"
    diff "$work/linux.err" "$work/windows.err" | head -5
    failures=$((failures + 1))
  else
    echo "same: torival-cli $*"
  fi
}

check --version
check --seq1 100111010001 --code1 'Манчестерский код' --seq2 0110 --code2 ami --commas
check --seq1 100111010001 --code1 'Код Миллера' --seq2 '' --code2 'Биполярный импульсный код'
check --seq1 101 --seq2 1100
check --seq1 10a1 --seq2 1
check --seq1 100111010001 --code1 unknown
check --seq1 100111010001 --seq2= --code2 ami
# A file name outside ASCII reaches the file through Windows' wide API.
cp "$work/period4.txt" "$work/Последовательность.txt"
check --seq1-file "$work/Последовательность.txt" --format csv --what levels1
check --seq1 1011001110001111 --format csv --what pages --commas
check --seq1 1011001110001111 --receive codedHamming --flip 3,10,11
check --seq1-file "$work/period7.txt" --receive scramble13579 --error-rate 0.01 --seed 7
check --seq1 1011001110001111 --receive coded4b5b --flip 99
# The channel's noise, low-pass and eye from the core's own logarithm and exponential.
check --seq1-file "$work/period7.txt" --code1 hdb3 --seq2 0110 --ebn0 4.5 --cutoff 0.7 --seed 5
check --seq1 1011001110001111 --code1 miller --ebn0 1 --seed 2 --format csv --what eye1
# Exercises: a variant number means the same exercise, and its answer checks the same.
check --exercise any --seed 17 --seq1 1011001110001111
check --exercise hamming --seed 3 --answer '{"position": 2, "data": "1011"}'
check --sheet 16 --seed 100 --format markdown
# A class's test: the same keyed questions from the same secret, the same sheets and marks.
printf 'id,name,group\ns1,Анна,ИКТ-21\ns2,Борис,ИКТ-22\n' >"$work/roster.csv"
check --test all --roster "$work/roster.csv" --secret 'секрет' --key
check --test all --roster "$work/roster.csv" --secret 'секрет' --format markdown --lang en
printf 'id,number,answer\ns1,1,+1 -1\ns2,7,"3; 1011"\n' >"$work/paper.csv"
check --test all --roster "$work/roster.csv" --secret 'секрет' --grade "$work/paper.csv"
# Codes compared: each code's spectrum and properties as its own run gives them.
check --seq1 1011000011000000101 --compare nrz,ami,hdb3,cmi --conventions1 firstMark=-1
# Steps: the same records, substitutions and texts of levels.
check --seq1 1100001011000000001 --seq2 0110000000011 --code2 b8zs --steps line2
check --seq1 1011001110001111 --steps scramble13579
check --seq1 1011001110001111 --code1 2b1q --ebn0 3 --format csv --what received1
for code in nrz ami rz manchester miller nrzi mlt3 2b1q hdb3 b8zs unrz urz dmanchester pseudoternary cmi; do
  check --seq1-file "$work/period4.txt" --code1 $code --seq2-file "$work/period7.txt" \
    --format csv --what spectrum1
done
check --seq1-file "$work/period2.txt" --seq2-file "$work/period4.txt" --code2 manchester \
  --format csv --what spectrum2
# The token machines' theory, and the properties of a substituting code and an odd 2B1Q.
check --seq1 1100000000110000101000000001 --code1 hdb3 --seq2 110100111 --code2 2b1q --theory \
  --properties
check --seq1 1000000001000000001 --code1 b8zs --seq2 0110100001 --code2 mlt3 --format csv \
  --what properties
# In English: the messages and the texts the output holds.
check --lang en --seq1 1011 --exercise encode --seed 3
check --lang en --seq1 1100001011000000001 --code1 hdb3 --steps line1
# Conventions away from their defaults: the levels, the theory, the receiver and the steps.
check --seq1 1100000000110000101000000001 --code1 hdb3 --seq2 0110100001 --code2 cmi \
  --conventions1 firstMark=-1,hdb3Parity=odd --conventions2 firstMark=-1 --theory --ebn0 5 \
  --steps line1
check --seq1-file "$work/period4.txt" --code1 manchester --conventions1 manchester=up \
  --seq2 0110100001 --code2 mlt3 --conventions2 start=-1 --format csv --what spectrum1
# What a teacher and a learner keep on paper: the same PDF, byte for byte.
written() {
  "$linux" "$@" --output "$work/linux.pdf" >/dev/null 2>&1
  "$wine" "$exe" "$@" --output "$work/windows.pdf" >/dev/null 2>&1
  if [ -s "$work/linux.pdf" ] && cmp -s "$work/linux.pdf" "$work/windows.pdf"; then
    echo "same file: torival-cli $*"
  else
    echo "DIFFERENT FILE: torival-cli $*"
    failures=$((failures + 1))
  fi
  rm -f "$work/linux.pdf" "$work/windows.pdf"
}
written --test all --roster "$work/roster.csv" --secret 'секрет' --format pdf
written --test all --roster "$work/roster.csv" --secret 'секрет' --grade "$work/paper.csv" --format pdf
written --seq1 1011000011000000101 --code1 hdb3 --seq2 01101100 --code2 manchester --theory --report \
  --name 'Анна Петрова' --group 'ИКТ-21' --compare nrz,ami,hdb3 --ebn0 6 --cutoff 0.5
[ $failures -eq 0 ]
