#!/usr/bin/env bash
# Installs the built library into a fresh prefix and builds the consumer
# with nothing but `pkg-config --cflags --libs kqdql`.
# Usage: pkgconfig_consumer.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR CXX
set -euo pipefail
build_dir=$1 source=$2 work=$3 cxx=$4
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
pc_dir=$(dirname "$(find "$work/prefix" -name kqdql.pc | head -n 1)")
export PKG_CONFIG_PATH="$pc_dir"
version=$(pkg-config --modversion kqdql)
[ -n "$version" ]
# shellcheck disable=SC2046 # the flags must split into words
"$cxx" -std=c++17 -o "$work/consumer" "$source" $(pkg-config --cflags --libs kqdql)
LD_LIBRARY_PATH="$(pkg-config --variable=libdir kqdql)" "$work/consumer"
