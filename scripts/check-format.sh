#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format
# makes of it with the repository's .clang-format, and lists those files.
# Format a file with: clang-format -i FILE
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
cd "$ROOT"
# The tree is kept in the form of clang-format 14 (Debian 12); another
# version lays some lines out otherwise.
want=14
have="$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')"
if [ "$have" != "$want" ]; then
    echo "format: clang-format $have is not version $want; the check is skipped" >&2
    exit 0
fi
clang-format --style=file --dump-config >/dev/null
mapfile -t FILES < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' 2>/dev/null ||
                     find core project ui views app tests bench -name '*.cpp' -o -name '*.h')
if [ ${#FILES[@]} -eq 0 ]; then
    echo "format: no C++ files found under $ROOT" >&2
    exit 1
fi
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
