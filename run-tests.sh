#!/usr/bin/env bash
# Builds the suite and runs every test. BUILD_DIR (default build) names the build directory;
# arguments are further cmake options for it (CI's sanitizer and clang builds).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=${BUILD_DIR:-build}
tools/configure-build.sh "$build" "$@"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
