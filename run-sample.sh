#!/usr/bin/env bash
# Builds the suite and starts the workbench on the bundled sample catalog. The workbench runs
# from its own copy of the program directory, build/sample/, whose configuration names the
# sample catalog: choose File/Open (Alt-O) and press Enter to load it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
sample=$PWD/build/sample
mkdir -p "$sample"
for file in tarven recseq pullgen redate TARVSTD.TPL TARVEN.HLP; do cp "build/bin/$file" "$sample/"; done
cp data/SAMPLE.CAT "$sample/SAMPLE.CAT"
[ -f "$sample/TARVEN.CFG" ] || printf 'PATH=%s/SAMPLE.CAT\r\n' "$sample" >"$sample/TARVEN.CFG"
if [ ! -t 0 ] || [ ! -t 1 ]; then
  echo "The workbench needs a terminal. Its download list of the sample instead:"
  (cd "$sample" && ./pullgen SAMPLE.CAT && cat SAMPLE.DL)
  exit 0
fi
exec "$sample/tarven"
