#!/usr/bin/env bash
# Configures a build directory the one way every script of the tree does (run-sample.sh,
# run-tests.sh, .ci/run, the benchmarks): warnings as errors, and the build type and link-time
# optimisation the project defaults to (a Release build optimised across libraries). Scripts that
# share a build directory so share its cache and every object in it: none of them makes another
# rebuild. Further arguments go to cmake after these (CI's -D options for its other builds).
#
#   tools/configure-build.sh BUILD_DIR [CMAKE_ARGUMENTS...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: tools/configure-build.sh BUILD_DIR [CMAKE_ARGUMENTS...]" >&2; exit 2; }
build=$1
shift
cd "$(dirname "$0")/.."
exec cmake -S . -B "$build" -DTARV_WERROR=ON "$@"
