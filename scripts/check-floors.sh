#!/usr/bin/env bash
# Fails when an include line climbs a floor (see DEVELOPERS.md), and lists
# those lines. What each folder may include of the program's own folders:
#   core/        core/
#   project/     core/, project/
#   ui/          core/, ui/
#   views/calc/  core/, project/, views/calc/
#   views/       anything but app/
#   app/calc/    core/, project/, views/calc/, app/calc/
#   app/         anything
# No wxWidgets header below ui/, nor in the calc/ folders, which build with
# the GUI off. Every include of our own headers names its folder.
# Usage: check-floors.sh [ROOT] (by default this repository).
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

mapfile -t FILES < <(find core project ui views app -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ ${#FILES[@]} -eq 0 ]; then
    echo "floors: no source files found under $ROOT" >&2
    exit 1
fi
awk '
function allowed(file, target) {
    if (file ~ /^core\//) return target ~ /^core\//
    if (file ~ /^project\//) return target ~ /^(core|project)\//
    if (file ~ /^ui\//) return target ~ /^(core|ui)\//
    if (file ~ /^views\/calc\//) return target ~ /^(core|project|views\/calc)\//
    if (file ~ /^views\//) return target !~ /^app\//
    if (file ~ /^app\/calc\//) return target ~ /^(core|project|views\/calc|app\/calc)\//
    return 1
}
function wxFree(file) { return file ~ /^(core|project|views\/calc|app\/calc)\// }
function complain(why) {
    printf "%s:%d: %s: %s\n", FILENAME, FNR, why, $0
    bad++
}
/^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = substr(line, 1, 1) == "\""
    target = substr(line, 2)
    sub(/[">].*$/, "", target)
    if (target ~ /^wx\//) {
        if (wxFree(FILENAME)) complain("wxWidgets below ui/")
        next
    }
    ours = target ~ /^(core|project|ui|views|app)\//
    if (quoted && !ours) { complain("an include that names no folder of the program"); next }
    if (ours && target ~ /(^|\/)\.\.(\/|$)/) { complain("an include that climbs with .."); next }
    if (ours && !allowed(FILENAME, target)) complain("an include up a floor")
}
END {
    if (bad) { printf "floors: %d include(s) against the floors\n", bad; exit 1 }
}
' "${FILES[@]}" >&2 || exit 1
echo "floors: ${#FILES[@]} files include only what their floor may"
