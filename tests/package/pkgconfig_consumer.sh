#!/usr/bin/env bash
# Installs the built library into a fresh prefix and builds the consumer
# with nothing but the flags of `pkg-config kqdql` (with --static for a
# static library). Paths may hold spaces: pkg-config escapes them, and the
# flags are split by the shell's own parsing, not by word splitting.
# Usage: pkgconfig_consumer.sh BUILD_DIR CONFIG CONSUMER_SOURCE WORK_DIR CXX
set -euo pipefail
build_dir=$1 config=$2 source=$3 work=$4 cxx=$5
rm -rf "$work"
mkdir -p "$work"
config_args=()
[ -z "$config" ] || config_args=(--config "$config")
cmake --install "$build_dir" "${config_args[@]}" --prefix "$work/prefix" >/dev/null
pc_file=$(find "$work/prefix" -name kqdql.pc | head -n 1)
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc_file")
version=$(pkg-config --modversion kqdql)
[ -n "$version" ]
eval "libdir=$(pkg-config --variable=libdir kqdql)"
static=()
[ -e "$libdir/libkqdql.so" ] || static=(--static)
eval "flags=($(pkg-config "${static[@]}" --cflags --libs kqdql))"
# shellcheck disable=SC2154 # flags is set by the eval above
"$cxx" -std=c++17 -o "$work/consumer" "$source" "${flags[@]}"
LD_LIBRARY_PATH="$libdir" "$work/consumer"
