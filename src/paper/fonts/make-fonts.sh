#!/bin/sh
# Makes the two faces every printed page, PDF and exported chart is set in: DejaVu Sans and its
# bold from Debian's fonts-dejavu-core, cut to the scripts the tool's texts use (Latin, Greek,
# Cyrillic, punctuation, arrows, mathematical signs) and without hinting, which PDF viewers do
# not use. They are kept here rather than read from the system so that every edition, on every
# machine, writes the same bytes. Needs Debian's python3-fonttools.
set -e
cd "$(dirname "$0")"
for face in DejaVuSans DejaVuSans-Bold; do
  /usr/bin/python3 -m fontTools.subset "/usr/share/fonts/truetype/dejavu/$face.ttf" \
    --unicodes="U+0020-007E,U+00A0-00FF,U+0370-03FF,U+0400-04FF,U+1D57,U+2000-206F,U+2070-209F,U+2100-214F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2713,U+2717" \
    --no-hinting --layout-features='' --name-IDs='' \
    --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM,name,post,MATH,gasp \
    --output-file="$face.ttf"
done
