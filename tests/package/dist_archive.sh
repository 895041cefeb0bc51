#!/usr/bin/env bash
# Builds the release archive of a configured build tree, unpacks it under a
# path with a space, and builds it and runs its tests with flex and bison
# hidden: the archive must build from its shipped sources, whatever the
# tree that made it was configured to build, benchmarks included where
# Google Benchmark is found. Package tests are left out to keep the run
# short.
# Usage: dist_archive.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
build_dir=$1
work=${2:-$(mktemp -d)}
cmake --build "$build_dir" --target dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
archive="$build_dir/kqdql-$version.tar.gz"
root="$work/unpacked with space"
rm -rf "$root"
mkdir -p "$root"
tar -xzf "$archive" -C "$root"
source_dir="$root/kqdql-$version"
for file in LICENSE CHANGELOG.md generated/src/parse/QueryGrammar.tab.cpp \
  generated/bench/bare_tokenizer.yy.cpp; do
  [ -f "$source_dir/$file" ] || { echo "the archive lacks $file" >&2; exit 1; }
done
cmake -S "$source_dir" -B "$source_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_DISABLE_FIND_PACKAGE_FLEX=ON -DCMAKE_DISABLE_FIND_PACKAGE_BISON=ON \
  -DKQDQL_PACKAGE_TESTS=OFF | tee "$work/configure.log"
grep -q "scanner and parser taken from the shipped sources" "$work/configure.log"
cmake --build "$source_dir/build"
ctest --test-dir "$source_dir/build" -j"${KQDQL_TEST_JOBS:-4}" --output-on-failure
echo "archive $archive builds and passes its tests without flex and bison"
