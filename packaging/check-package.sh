#!/bin/sh
# Checks a built package without installing it: its files are where a user's system expects
# them, and its programs, run from an extracted copy, print what the build tree's print.
# Usage: check-package.sh PACKAGE.deb BUILD_TREE_TORIVAL_CLI
set -eu
deb=$1
reference_cli=$2
if [ ! -f "$deb" ]; then
  echo "no package at $deb: 'make package' (or 'make test') builds it"
  exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

for file in usr/bin/torival usr/bin/torival-cli \
  usr/share/applications/org.torival.Torival.desktop \
  usr/share/icons/hicolor/scalable/apps/org.torival.Torival.svg \
  usr/share/metainfo/org.torival.Torival.metainfo.xml \
  usr/share/mime/packages/org.torival.Torival.xml \
  usr/share/man/man1/torival.1.gz usr/share/man/man1/torival-cli.1.gz \
  usr/share/doc/torival/copyright usr/share/doc/torival/changelog.gz; do
  [ -f "$root/$file" ] || { echo "missing: /$file"; exit 1; }
done
grep -q '^Name\[ru\]=Ториваль сигналов$' "$root/usr/share/applications/org.torival.Torival.desktop"
grep -q '^Categories=Education;' "$root/usr/share/applications/org.torival.Torival.desktop"
grep -q '^MimeType=application/x-torival-session;application/x-torival-test;$' "$root/usr/share/applications/org.torival.Torival.desktop"
grep -q '<glob pattern="\*.torival"/>' "$root/usr/share/mime/packages/org.torival.Torival.xml"
grep -q '<glob pattern="\*.torival-test"/>' "$root/usr/share/mime/packages/org.torival.Torival.xml"
grep -q 'GPL-3.0-or-later' "$root/usr/share/doc/torival/copyright"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.torival.Torival.desktop"
else
  echo "desktop-file-validate is missing (package desktop-file-utils): the menu entry is not validated"
fi

# The packaged programs against the build tree's.
version=$(dpkg-deb -f "$deb" Version)
[ "$("$root/usr/bin/torival-cli" --version)" = "torival-cli $version" ]
[ "$("$root/usr/bin/torival" --version)" = "torival $version" ]
for args in "--seq1 100111010001 --code1 manchester --seq2 0110 --code2 ami --commas" \
  "--seq1 1011001110001111 --format csv --what spectrum1"; do
  # shellcheck disable=SC2086
  "$root/usr/bin/torival-cli" $args >"$root/packaged.out"
  # shellcheck disable=SC2086
  "$reference_cli" $args >"$root/built.out"
  cmp "$root/packaged.out" "$root/built.out"
done
QT_QPA_PLATFORM=offscreen "$root/usr/bin/torival" --screenshot "$root/window.png" 2>/dev/null
[ -s "$root/window.png" ]
echo "package contents and programs check out: $deb"
