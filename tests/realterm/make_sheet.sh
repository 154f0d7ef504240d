#!/bin/sh
# The documentation's sheet: for each set-up photographed (take_screenshots.sh), the circuit of
# the model's picture beside the circuit the terminal showed, both at 640x480 scale, cropped
# to the circuit and enlarged twice. Needs ImageMagick.
#   tests/realterm/make_sheet.sh [BUILD_DIR [SHEET_DIR]]
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
sheet=${2:-$root/docs/terminals/sheet}
crop=112x288+252+40
mkdir -p "$sheet" || exit 1
convert "$root/present/testdata/circuit_diagram.png" -crop "$crop" +repage -scale 200% \
  "$sheet/reference.png" || exit 1
for scored in "$build"/tests/realterm/*/scored.ppm; do
  setup=$(basename "$(dirname "$scored")")
  convert "$sheet/reference.png" \( "$scored" -crop "$crop" +repage -scale 200% \) \
    -background white -splice 8x0 +append "$sheet/$setup.png" && echo "$sheet/$setup.png"
done
