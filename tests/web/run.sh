#!/usr/bin/env bash
# The web test (make test-web): installs the test's node packages with npm ci (into the web build
# folder, once per lock file), has the desktop build's web_references draw the scenario's
# references with the software executor, and runs web-test.js, which serves the web build on
# 127.0.0.1 and drives it in Debian's Chromium, headless. With "figures" it measures the web
# version's budgets instead (make bench).
# Usage: tests/web/run.sh WEB_BUILD DESKTOP_BUILD [figures]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=$(cd "${1:?usage: run.sh WEB_BUILD DESKTOP_BUILD}" && pwd)
desktop=$(cd "${2:?usage: run.sh WEB_BUILD DESKTOP_BUILD}" && pwd)
part=${3:-tests}
case $part in tests | figures) ;; *) echo "web test: the third argument is 'figures' or nothing, not '$part'" >&2; exit 2 ;; esac
references_tool=$desktop/tests/web_references
[ -x "$references_tool" ] || { echo "web test: no $references_tool (cmake --build $desktop --target web_references)" >&2; exit 1; }
[ -x "${CHROMIUM:-/usr/bin/chromium}" ] || { echo "web test: no Chromium at ${CHROMIUM:-/usr/bin/chromium} (scripts/install-deps.sh installs it)" >&2; exit 1; }

modules=$web/test-node
if ! cmp -s "$here/package-lock.json" "$modules/package-lock.json" || [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  if ! (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error) >"$web/npm-ci.log" 2>&1; then
    cat "$web/npm-ci.log" >&2
    rm -f "$modules/package-lock.json"
    echo "web test: npm ci failed" >&2
    exit 1
  fi
fi

references=$(mktemp -d)
trap 'rm -rf "$references"' EXIT
"$references_tool" "$here/scenario.txt" "$references"
NODE_PATH=$modules/node_modules node "$here/web-test.js" --site "$web" --references "$references" \
  --native "$references_tool" --scenario "$here/scenario.txt" --part "$part"
