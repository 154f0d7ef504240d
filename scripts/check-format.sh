#!/bin/sh
# Fails, naming each file and line, where clang-format would change the C++ sources.
set -eu
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
