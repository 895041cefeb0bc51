#!/usr/bin/env bash
# Renders the manual page with man -l and fails on any warning of the
# formatter, or when a command or section of the tool's help is missing.
# Usage: check_man_page.sh MAN PAGE
set -euo pipefail
man=$1 page=$2
[ -f "$page" ] || { echo "no manual page at $page" >&2; exit 1; }
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= "$man" --warnings=w -l "$page" 2>"$errors")
if [ -s "$errors" ]; then
  echo "man -l $page warns:" >&2
  cat "$errors" >&2
  exit 1
fi
for part in "kqdql parse" "--full" "kqdql procedure" "kqdql spquery" "kqdql check" "--procedure-queries" "kqdql format" "--lf" "kqdql help" "--version" "Exit status"; do
  grep -qF -- "$part" <<<"$text" || { echo "the manual page lacks '$part'" >&2; exit 1; }
done
echo "manual page ok"
