#!/usr/bin/env bash
# Builds the suite and runs it on the bundled sample catalog: the download list of
# data/SAMPLE.CAT, made in build/sample/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
mkdir -p build/sample
cp data/SAMPLE.CAT build/sample/SAMPLE.CAT
cd build/sample
../bin/pullgen SAMPLE.CAT
echo
echo "Download list build/sample/SAMPLE.DL:"
cat SAMPLE.DL
