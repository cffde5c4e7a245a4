#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format
# makes of it with the repository's .clang-format, and lists those files.
# Format a file with: clang-format -i FILE
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
cd "$ROOT"
mapfile -t FILES < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find core project ui views app tests bench -name '*.cpp' -o -name '*.h')
bad=()
for f in "${FILES[@]}"; do
    [ -f "$f" ] || continue
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        bad+=("$f")
    fi
done
if [ ${#bad[@]} -ne 0 ]; then
    echo "format: ${#bad[@]} file(s) differ from .clang-format (clang-format -i FILE):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "format: ${#FILES[@]} files as .clang-format makes them"
