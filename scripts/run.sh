#!/usr/bin/env bash
# Builds Lumivar7 and starts it, on the named project or on the example.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR7_GUI=ON -DLUMIVAR7_SANITIZE=OFF >/dev/null
cmake --build "$ROOT/build" --target lumivar7 -j "$(jobs)"
PROJECT="${1:-$ROOT/examples/example.pro}"
if [ ! -x "$ROOT/build/app/lumivar7" ]; then
    echo "Nothing to start yet: the main window is not built."
    exit 0
fi
if [ -f "$PROJECT" ]; then
    exec "$ROOT/build/app/lumivar7" "$PROJECT"
fi
exec "$ROOT/build/app/lumivar7"
