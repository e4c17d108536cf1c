#!/usr/bin/env bash
# An installed tree: `cmake --install` puts the programs in PREFIX/bin/ and their data files in
# PREFIX/share/tarven/, and nothing else of the program directory (a TARVEN.CFG a run left there
# stays behind); pullgen run from PREFIX/bin/ finds the standard template in share/tarven/.
# Arguments: the cmake program, the build directory, the source directory.
set -euo pipefail
cmake=$1
build=$2
source=$3

work=$(mktemp -d)
stray="$build/bin/TARVEN.CFG"
made_stray=""
cleanup() {
  rm -rf "$work"
  if [ -n "$made_stray" ]; then rm -f "$stray"; fi
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if [ ! -e "$stray" ]; then
  printf 'PATH=/nowhere/A.CAT\r\n' >"$stray"
  made_stray=1
fi
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

expected="bin/catexport bin/pullgen bin/recseq bin/redate bin/tarven share/tarven/TARVEN.HLP share/tarven/TARVSTD.TPL"
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort | xargs)
[ "$installed" = "$expected" ] || fail "installed '$installed', expected '$expected'"
for program in catexport pullgen recseq redate tarven; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done

# No template in the current directory nor on PATH: the installed one is the only one.
mkdir "$work/cwd" "$work/empty"
cp "$source/data/SAMPLE.CAT" "$work/cwd/"
run_pullgen() {
  (cd "$work/cwd" && PATH="$work/empty" "$prefix/bin/pullgen" SAMPLE.CAT >"$work/out" 2>&1)
}
run_pullgen || fail "pullgen ended with status $?: $(cat "$work/out")"
[ -s "$work/cwd/SAMPLE.DL" ] || fail "pullgen wrote no download list"
(cd "$work/cwd" && PATH="$work/empty" "$prefix/bin/catexport" -o SAMPLE.csv SAMPLE.CAT \
  >"$work/out" 2>&1) || fail "catexport ended with status $?: $(cat "$work/out")"
grep -q '^SAMPLE.CAT,' "$work/cwd/SAMPLE.csv" || fail "catexport wrote no records"

rm "$prefix/share/tarven/TARVSTD.TPL"
status=0
run_pullgen || status=$?
[ "$status" -eq 16 ] || fail "pullgen without a template ended with status $status, expected 16"
echo "Installed tree: programs and data files only; pullgen and catexport find share/tarven/TARVSTD.TPL."
