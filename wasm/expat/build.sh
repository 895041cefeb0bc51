#!/usr/bin/env bash
# Builds expat for WebAssembly from Debian's source package of expat, with
# the package's own patches applied, and installs the static library, its
# headers and its CMake files under WORK/install. Nothing else is
# downloaded: the source index comes from the machine's Debian mirrors,
# read into a private apt state under WORK, so that the system's apt
# configuration stays as it is (no deb-src entry is needed there).
# A finished build is kept: run again, the script only checks its stamp.
# Usage: build.sh WORK TOOLCHAIN_FILE [CMAKE_GENERATOR]
set -euo pipefail
work=$(mkdir -p "$1" && cd "$1" && pwd)
toolchain=$2
generator=${3:-Ninja}
prefix="$work/install"
stamp="$prefix/kqdql-expat.stamp"

if [ -f "$stamp" ] && [ -f "$prefix/lib/libexpat.a" ]; then
  echo "expat for WebAssembly: $(cat "$stamp") (built before, in $prefix)"
  exit 0
fi
for tool in apt-get apt-cache dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "build.sh: $tool not found (it comes with apt and dpkg-dev)" >&2
    exit 1
  }
done

# Source entries for every Debian entry the system has, in both list forms.
apt="$work/apt"
rm -rf "$apt"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
: >"$apt/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$list" >>"$apt/sources.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] && sed 's/^Types:.*/Types: deb-src/' "$sources" >"$apt/sources.list.d/${sources##*/}"
done
options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")
# As root apt downloads as its own user, who cannot write into the build
# tree; anyone else downloads as themselves.
[ "$(id -u)" -ne 0 ] || options+=(-o "APT::Sandbox::User=root")
echo "expat for WebAssembly: reading the source index"
apt-get "${options[@]}" -qq update

# The newest version first; a mirror may list a version whose files it no
# longer serves, so older ones are tried in turn.
versions=$(apt-cache "${options[@]}" showsrc expat | sed -n 's/^Version: //p' | sort -u |
  sort -r --version-sort)
[ -n "$versions" ] || { echo "build.sh: no source package of expat in the index" >&2; exit 1; }
sources="$work/source"
version=""
for candidate in $versions; do
  rm -rf "$sources"
  mkdir -p "$sources"
  if (cd "$sources" && apt-get "${options[@]}" -qq source "expat=$candidate" >"$work/source.log" 2>&1); then
    version=$candidate
    break
  fi
  echo "expat for WebAssembly: $candidate could not be fetched, trying an older one"
done
[ -n "$version" ] || { cat "$work/source.log" >&2; exit 1; }
tree=$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'expat-*' | head -n 1)
echo "expat for WebAssembly: Debian's expat $version, patches applied:"
sed 's/^/  /' "$tree/debian/patches/series" 2>/dev/null || echo "  (none)"

# Debian builds with autotools, which define XML_DTD as 1; the package's
# backported fixes test "#if XML_DTD == 1", which expat's CMake, defining it
# empty, does not compile.
config="$tree/expat/expat_config.h.cmake"
if grep -q '^#cmakedefine XML_DTD$' "$config"; then
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$config"
fi

cmake -S "$tree/expat" -B "$work/build" -G "$generator" --toolchain "$toolchain" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" -DEXPAT_SHARED_LIBS=OFF \
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF >"$work/configure.log" ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build"
cmake --install "$work/build" >/dev/null
echo "$version" >"$stamp"
echo "expat for WebAssembly: $version installed in $prefix"
