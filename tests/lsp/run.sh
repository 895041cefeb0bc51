#!/bin/sh
# Runs the language-server tests under node: KQDQL_PATH names the kqdql
# program. Skipped (exit 77) when node or the node modules are missing.
dir=$(dirname "$0")
node=${NODE:-node}
if ! command -v "$node" >/dev/null 2>&1; then
  echo "skipped: node not found (install nodejs and npm)"
  exit 77
fi
if [ ! -f "$dir/node_modules/vscode-jsonrpc/package.json" ]; then
  echo "skipped: the node modules are missing (run: npm ci --prefix $dir)"
  exit 77
fi
cd "$dir" && exec "$node" --test lsp.test.cjs
