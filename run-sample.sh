#!/usr/bin/env bash
# Builds the programs and their data files and starts the workbench on the bundled sample
# catalog. The workbench runs from its own copy of the program directory, build/sample/, whose
# configuration names the sample catalog: choose File/Open (Alt-O) and press Enter to load it.
# The build directory is configured as run-tests.sh configures it, so the tests build on top of
# this build without compiling anything again.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/configure-build.sh build
cmake --build build -j "$(nproc)" --target tarv_program_dir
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
