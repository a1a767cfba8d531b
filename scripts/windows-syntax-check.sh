#!/usr/bin/env bash
# Compiles the Windows-only code with Debian's mingw-w64 cross compiler, syntax only: every
# source with a _WIN32 or Q_OS_WIN branch and every *Windows.cpp, against Qt's Linux headers
# (Qt's headers select their Windows side from the compiler's _WIN32; Debian has no Qt built
# for Windows, so nothing is linked). A typo in the Simple MAPI loader, the DPAPI password
# protection, the main window's task-bar style or the console handling fails here.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64

compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || compiler=x86_64-w64-mingw32-g++
# Qt's include folders without the Linux mkspec: the compiler is the Windows one.
read -r -a qt_flags <<<"$(pkg-config --cflags Qt6Widgets Qt6Network Qt6NetworkAuth | sed 's|-I[^ ]*/mkspecs/[^ ]*||g')"
read -r -a gmime_flags <<<"$(pkg-config --cflags gmime-3.0)"

mapfile -t sources < <({ grep -rlE '_WIN32|Q_OS_WIN' src --include='*.cpp'; find src -name '*Windows.cpp'; } | sort -u)
failed=0
for source in "${sources[@]}"; do
  # -Wno-attributes: Qt's Linux headers redeclare exported functions in ways mingw notes.
  if ! "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wno-missing-field-initializers -Wno-attributes \
      -DUNICODE -D_UNICODE -Isrc "${qt_flags[@]}" "${gmime_flags[@]}" "$source"; then
    failed=1
  fi
done
echo "Windows-only code, syntax with $compiler: ${#sources[@]} files, $([ $failed -eq 0 ] && echo passed || echo FAILED)"
exit $failed
