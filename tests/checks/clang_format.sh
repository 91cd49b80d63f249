#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted by the root .clang-format.
set -euo pipefail
clang_format=$1
root=$2
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp' '*.mm' | grep -v '^node_modules/')
else
  mapfile -t files < <(find src tests tools service -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.mm' \) 2>/dev/null)
fi
if [[ ${#files[@]} -eq 0 ]]; then
  echo "no C++ files found under $root"
  exit 1
fi
"$clang_format" --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted"
