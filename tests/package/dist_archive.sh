#!/usr/bin/env bash
# Builds the release archive of a configured build tree, unpacks it under a
# path with a space, and builds it and runs its tests with flex and bison
# hidden: the archive must build from its shipped sources, whatever the
# tree that made it was configured to build, benchmarks included where
# Google Benchmark is found. Configure arguments after WORK_DIR choose the
# build (generator, compiler, library kind); without them it is a Release
# build with Ninja, package tests left out to keep the run short.
# Usage: dist_archive.sh BUILD_DIR [WORK_DIR [CMAKE_ARGS...]]
set -euo pipefail
build_dir=$1
work=${2:-$(mktemp -d)}
shift $(($# < 2 ? $# : 2))
configure=("$@")
[ ${#configure[@]} -gt 0 ] || configure=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DKQDQL_PACKAGE_TESTS=OFF)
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
cmake -S "$source_dir" -B "$source_dir/build" "${configure[@]}" \
  -DCMAKE_DISABLE_FIND_PACKAGE_FLEX=ON -DCMAKE_DISABLE_FIND_PACKAGE_BISON=ON | tee "$work/configure.log"
grep -q "scanner and parser taken from the shipped sources" "$work/configure.log"
# --config and -C pick the Release configuration of a multi-config
# generator; a single-config build ignores them.
cmake --build "$source_dir/build" --config Release
ctest --test-dir "$source_dir/build" -C Release -j"${KQDQL_TEST_JOBS:-4}" --output-on-failure
echo "archive $archive builds and passes its tests without flex and bison"
