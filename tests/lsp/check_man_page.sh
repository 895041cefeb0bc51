#!/usr/bin/env bash
# The manual page shows the lsp command and its section.
# Usage: check_man_page.sh MAN PAGE
set -euo pipefail
man=$1 page=$2
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= "$man" -l "$page" 2>/dev/null)
for part in "kqdql lsp [--stdio]" "Language server (kqdql lsp):" "procedureQuery"; do
  grep -qF -- "$part" <<<"$text" || { echo "the manual page lacks '$part'" >&2; exit 1; }
done
echo "manual page shows kqdql lsp"
