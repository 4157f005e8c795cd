#!/usr/bin/env bash
# The browser test: builds the page (scripts/web.sh), records stunt level 1 with the desktop
# build (BUILD_DIR, default build/, built by scripts/build.sh), installs the test's one npm
# package and runs play.test.mjs in Debian's Chromium, headless, with software WebGL.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
desktop=${BUILD_DIR:-$root/build}
# The desktop build of the same sources: a replay names the build that recorded it.
BUILD_DIR="$desktop" "$root/scripts/build.sh" >/dev/null
"$root/scripts/web.sh" --no-serve
page=${WEB_BUILD_DIR:-$root/build-web}/page
# The replay the page plays back, recorded by the desktop build of the same sources.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
(cd "$page/replays" && "$desktop/app/stuntdrive" --script "$here/record_stunt1.sd" --data-dir "$data" \
  --log-level error >"$data/record.log") || { cat "$data/record.log"; exit 1; }
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund >/dev/null
fi
PAGE_DIR="$page" node --test play.test.mjs
