#!/usr/bin/env bash
# Builds Lumivar7 and starts it, on the named project or on the example.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR7_GUI=ON -DLUMIVAR7_SANITIZE=OFF >/dev/null
cmake --build "$ROOT/build" --target lumivar7 -j "$(build_jobs)"
if [ ! -x "$ROOT/build/app/lumivar7" ]; then
    echo "Nothing to start yet: the main window is not built."
    exit 0
fi
# A project named by the user is always passed on, so that the program
# itself says when it cannot be read.
if [ $# -gt 0 ]; then
    exec "$ROOT/build/app/lumivar7" "$@"
fi
if [ -f "$ROOT/examples/example.pro" ]; then
    exec "$ROOT/build/app/lumivar7" "$ROOT/examples/example.pro"
fi
exec "$ROOT/build/app/lumivar7"
