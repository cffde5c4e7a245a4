#!/usr/bin/env bash
# Starts the real program under Xvfb (on the example project when there is
# one), saves a screenshot of the screen to build/smoke.png, quits the
# program through its File menu and checks that it ended with status 0.
# LUMIVAR7_BUILD names another build folder than build/.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

BUILD="${LUMIVAR7_BUILD:-$ROOT/build}"
BIN="$BUILD/app/lumivar7"
SHOT="$BUILD/smoke.png"
OUT="$BUILD/smoke.log"
PROJECT="$ROOT/examples/example.pro"

if [ "${1:-}" != "--inside" ]; then
    ensure_packages
    if [ ! -x "$BIN" ]; then
        echo "smoke: $BIN is not built" >&2
        exit 1
    fi
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -maxclients 1024" "$0" --inside
fi

ARGS=()
if [ -f "$PROJECT" ]; then
    ARGS=("$PROJECT")
fi
"$BIN" "${ARGS[@]}" >"$OUT" 2>&1 &
PID=$!

fail() {
    echo "smoke: $*" >&2
    kill "$PID" 2>/dev/null || true
    cat "$OUT" >&2
    exit 1
}

WID="$(timeout 30 xdotool search --sync --onlyvisible --name '^Lumivar7$' | head -n 1)" || true
[ -n "$WID" ] || fail "the main window did not appear"
sleep 1
import -window root "$SHOT"

# Without a window manager the window sits at the top left; its menu bar
# starts with "File". Open it, go round to its last item, "Quit", and take it.
quit_through_file_menu() {
    xdotool mousemove --window "$WID" 18 11 click 1
    sleep 0.5
    xdotool key Up
    sleep 0.2
    xdotool key Return
}
quit_through_file_menu
for _ in $(seq 1 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
    # A menu that opened late may have missed the keys: try once more.
    quit_through_file_menu
    for _ in $(seq 1 100); do
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.1
    done
fi
kill -0 "$PID" 2>/dev/null && fail "the program did not quit through File / Quit"
RC=0
wait "$PID" || RC=$?
[ "$RC" -eq 0 ] || fail "the program ended with status $RC"
echo "smoke: lumivar7 started${ARGS[0]:+ on ${ARGS[0]}}, screenshot in $SHOT, quit with status 0"
