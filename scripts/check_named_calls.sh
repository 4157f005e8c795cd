#!/usr/bin/env bash
# Fails when the game's own code calls a component, or reads one of its fields, by a name
# held in a string (reflection lookups by type, operation or field name). Components of
# another library are reached through typed `instance` handles instead (see
# platform/core/InterfaceRef.h). Only the runtime itself (platform/core), the scene wiring
# that buttons use (platform/ui/CallbackList) and the scenario runner (app/) work by name.
#
#   scripts/check_named_calls.sh [ROOT]   (ROOT defaults to the repository)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

pattern='callOperation\(|TypeInfo::byName\(|findField\(|findOp\(|objectField\(|findComponents\(|callSingleton\(|findSingleton\('
found=$(grep -rnE "$pattern" --include='*.cpp' --include='*.h' . \
          | grep -vE '^\./(build[^/]*|tests|bench|fuzz|app|platform/core)/' \
          | grep -vE '^\./platform/ui/CallbackList\.(cpp|h):' || true)
if [[ -n "$found" ]]; then
    echo "Calls by name outside the runtime, the scene wiring and the runner:" >&2
    echo "$found" >&2
    echo "Reach the component through its typed instance instead." >&2
    exit 1
fi
echo "No calls by name in the game's code."
