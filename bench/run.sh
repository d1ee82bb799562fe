#!/usr/bin/env bash
# Runs the benchmarks from the project root. The rendered-frame benchmark needs an X display:
# without one the whole run goes inside a virtual one (Xvfb), as the tests do.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/curvemill-bench}
shift || true
cd "$here"
export MESA_SHADER_CACHE_DISABLE=true
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$binary" "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  echo "bench: no X display; running inside Xvfb" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$binary" "$@"
fi
echo "bench: no X display and no xvfb-run; the rendered frame is skipped" >&2
exec "$binary" "$@"
