#!/usr/bin/env bash
# Installs what building and testing the suite needs, when it is missing, through apt-get.
set -euo pipefail

need=()
command -v g++ >/dev/null 2>&1 || need+=(g++)
# clang for the CI's second compiler, with its sanitizer runtime (a recommendation apt may skip).
if ! command -v clang++ >/dev/null 2>&1; then
  need+=(clang libclang-rt-dev)
elif [ ! -f "$(clang++ -print-file-name="libclang_rt.asan-$(uname -m).a")" ]; then
  need+=(libclang-rt-dev)
fi
# clang-format for CI's check of the sources' layout (tools/check-sources.sh).
command -v clang-format >/dev/null 2>&1 || need+=(clang-format)
command -v make >/dev/null 2>&1 || need+=(make)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v pkg-config >/dev/null 2>&1 || need+=(pkg-config)
command -v tmux >/dev/null 2>&1 || need+=(tmux)
[ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncursesw/ncurses.h ] || need+=(libncurses-dev)
# SQLite for catexport's databases; its shell for the README's examples and the benchmark.
[ -f /usr/include/sqlite3.h ] || need+=(libsqlite3-dev)
command -v sqlite3 >/dev/null 2>&1 || need+=(sqlite3)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)

if [ ${#need[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${need[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
    echo "Missing packages (${need[*]}) and no root rights to install them." >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${need[@]}"
