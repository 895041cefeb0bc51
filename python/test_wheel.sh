#!/usr/bin/env bash
# Builds the wheel of a source tree (a git checkout or an unpacked release
# archive) the way the README says, checks that its module needs no shared
# kqdql or expat, installs it offline into a fresh virtual environment and
# runs the Python tests against the installed package.
# Usage: test_wheel.sh SOURCE_DIR WORK_DIR
# The interpreter is KQDQL_PYTHON, else /usr/bin/python3 when it exists
# (the one Debian's python3-* packages serve), else python3. KQDQL_CMAKE_ARGS
# reaches the wheel's CMake run; KQDQL_CLI, when set, names the kqdql tool
# whose JSON output the tests compare with.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$2
python=${KQDQL_PYTHON:-}
if [ -z "$python" ]; then
  if [ -x /usr/bin/python3 ]; then python=/usr/bin/python3; else python=python3; fi
fi
rm -rf "$work"
mkdir -p "$work/wheels"
work=$(cd "$work" && pwd)

# The build's own output goes to wheel.log, shown when the build fails.
if ! (cd "$source_dir" && "$python" -m pip wheel -v --no-build-isolation --no-deps -w "$work/wheels" \
  python/) >"$work/wheel.log" 2>&1; then
  tail -n 60 "$work/wheel.log" >&2
  exit 1
fi
version=$(sed -n '/^project(/,/)/s/^ *VERSION \([0-9.]*\)$/\1/p' "$source_dir/CMakeLists.txt")
wheels=("$work/wheels"/kqdql-"$version"-*.whl)
[ ${#wheels[@]} -eq 1 ] && [ -f "${wheels[0]}" ] || { echo "no single kqdql-$version wheel in $work/wheels" >&2; exit 1; }

"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --quiet --no-index --no-deps "${wheels[0]}"
module=$("$work/venv/bin/python" -c 'import kqdql._native as m; print(m.__file__)')
case "$module" in
  "$work/venv/"*) ;;
  *) echo "kqdql was imported from $module, not from the virtual environment" >&2; exit 1 ;;
esac
if readelf -d "$module" | grep -E 'NEEDED.*(kqdql|expat)'; then
  echo "$module needs a shared kqdql or expat" >&2
  exit 1
fi

# Outside the source tree, so that only the installed package can be imported.
cd "$work"
KQDQL_EXPECTED_VERSION=$version PYTHONDONTWRITEBYTECODE=1 \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$source_dir/python/tests"
echo "wheel $(basename "${wheels[0]}") installs and passes its tests"
