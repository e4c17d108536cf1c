#!/usr/bin/env bash
# Checks every C++ source and header of the tree (build directories left out): each is laid out
# as .clang-format says, and none includes a header through "../" (a folder's headers are reached
# through the include root its library carries, as "common/text.hpp": see CMakeLists.txt).
# Exit status 1 names what to fix.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' sources < <(find . \( -path ./.git -o -path './build*' -o -path ./bench/work \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#sources[@]} -gt 0 ] || { echo "check-sources: no C++ sources found" >&2; exit 1; }

status=0
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "check-sources: the files above are not laid out as .clang-format says;" \
    "clang-format -i FILE lays one out" >&2
  status=1
fi
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*\.\./' "${sources[@]}"; then
  echo "check-sources: the includes above reach a header through ../;" \
    "include it through its folder's name (\"common/text.hpp\")" >&2
  status=1
fi
[ $status -ne 0 ] || echo "check-sources: ${#sources[@]} sources laid out as .clang-format says," \
  "none including through ../"
exit $status
