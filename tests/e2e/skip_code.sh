#!/usr/bin/env bash
# A whole-program run that cannot run shows as skipped, not passed: without
# tmux every run that needs it ends with the skip code, and CTest knows that
# code as its SKIP_RETURN_CODE.
set -u
source "$(dirname "$0")/lib.bash"
binary=$(realpath "${1:?usage: skip_code.sh path/to/vimbral}")
here=$(cd "$(dirname "$0")" && pwd)
build=$(dirname "$binary")

# A PATH with the few tools the scripts use before they look for tmux.
bin="$E2E_DIR/bin"
mkdir -p "$bin"
for tool in bash dirname realpath mktemp rm id; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done

for script in "$here"/*.sh; do
    name=$(basename "$script" .sh)
    grep -q "^e2e_need_tmux" "$script" || continue
    output=$(env PATH="$bin" bash "$script" "$binary" 2>&1)
    code=$?
    [ "$code" = "$E2E_SKIP" ] || e2e_fail "$name without tmux ended with $code: $output"
    grep -q "^SKIP: tmux" <<<"$output" || e2e_fail "$name gave no reason for the skip: $output"
    ctest --test-dir "$build" --show-only=json-v1 -R "^e2e_${name}\$" | tr -d ' \n' |
        grep -qF "\"name\":\"SKIP_RETURN_CODE\",\"value\":$E2E_SKIP" ||
        e2e_fail "CTest does not take $E2E_SKIP from e2e_$name as a skip"
done
echo "PASS: skipped runs show as skipped"
