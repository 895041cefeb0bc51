#!/usr/bin/env bash
# Runs the consumer steps of the README exactly as written there: every
# fenced block after a "<!-- readme-test: run -->" line is run, and every
# block after "<!-- readme-test: file PATH -->" is saved as PATH, in README
# order, in one shell with `set -euxo pipefail`. The steps run in a scratch
# directory holding a git clone of REPO as kqdql/, with HOME pointing into
# it. Also checks that the README lists every KQDQL_* option.
# Usage: readme_snippets.sh REPO [WORK_DIR]
set -euo pipefail
repo=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
readme="$repo/README.md"

missing=""
for option in $(sed -n 's/^ *option(\(KQDQL_[A-Z_]*\).*/\1/p' "$repo/CMakeLists.txt"); do
  grep -q "^| \`$option\` | " "$readme" || missing+=" $option"
done
if [ -n "$missing" ]; then
  echo "README.md does not list the options:$missing" >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/home"
git clone --quiet "$repo" "$work/kqdql"

# The marked blocks, turned into one script: files become here-documents.
script="$work/readme-steps.sh"
awk '
  /^<!-- readme-test: run -->$/ { mode = "run"; next }
  /^<!-- readme-test: file [^ ]+ -->$/ { mode = "file"; path = $4; next }
  /^```/ && mode != "" && !inside { inside = 1
    if (mode == "file") {
      dir = path; sub(/\/[^\/]*$/, "", dir)
      if (dir != path) print "mkdir -p \"" dir "\""
      print "cat > \"" path "\" <<'"'"'README_SNIPPET_END'"'"'"
    }
    next }
  /^```$/ && inside { if (mode == "file") print "README_SNIPPET_END"
    inside = 0; mode = ""; blocks++; next }
  inside { print }
  END { if (blocks == 0) exit 1 }
' "$readme" >"$script"
steps=$(grep -c '^<!-- readme-test: ' "$readme")
echo "== running the $steps marked README blocks in $work"
(cd "$work" && HOME="$work/home" bash -euxo pipefail "$script")
echo "README consumer steps ok"
