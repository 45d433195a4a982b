#!/bin/sh
# Takes docs/compared-calc.png: the comparison of the two example runs
# (examples/learner and examples/gain-0.01/learner), its first sheet with the
# chart, as LibreOffice Calc draws it, exported with the whole sheet on one
# page and that page turned into a picture.
# Usage: scripts/screenshot-compared.sh   (after make; installs what is missing)
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh libreoffice-calc-nogui poppler-utils
[ -x build/bin/tessary-cli ] || make all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/AnnotatedTempGrammar.txt "$work/"
(cd examples && ../build/bin/tessary-cli --learner-folder learner --learner-folder gain-0.01/learner \
  --annotation-file AnnotatedTempGrammar.txt --program-folder "$work" \
  --xlsx "$work/ComparedAnnotatedTempGrammar.xlsx" --quiet >/dev/null)
soffice -env:UserInstallation="file://$work/profile" --headless \
  --convert-to 'pdf:calc_pdf_Export:{"SinglePageSheets":{"type":"boolean","value":"true"}}' \
  --outdir "$work" "$work/ComparedAnnotatedTempGrammar.xlsx" >/dev/null 2>&1
mkdir -p docs
pdftoppm -r 64 -png -f 1 -l 1 -singlefile "$work/ComparedAnnotatedTempGrammar.pdf" docs/compared-calc
echo "Wrote docs/compared-calc.png"
