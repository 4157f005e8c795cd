#!/usr/bin/env bash
# Plays the game: a window where a display is present, the headless demo tour otherwise.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh"
exec "$root/build/app/stuntdrive" "$@"
