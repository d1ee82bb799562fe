#!/usr/bin/env bash
# Runs the benchmarks from the project root. The rendered-frame benchmark needs an X display:
# without one the whole run goes inside a private virtual one (Xvfb), as the tests do.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/curvemill-bench}
shift || true
cd "$here"
export MESA_SHADER_CACHE_DISABLE=true
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary" "$@"
fi
echo "bench: no X display; running inside Xvfb" >&2
source "$here/scripts/private-display.sh"
private_display_run bench "$binary" "$@"
