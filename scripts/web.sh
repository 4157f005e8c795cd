#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and serves the page on 127.0.0.1.
#   scripts/web.sh              build, print the download size, serve on http://127.0.0.1:8080/
#   scripts/web.sh --no-serve   build only
#   PORT=N scripts/web.sh       another port
# The libraries come from scripts/web-deps.sh (built once, cached outside the checkout).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${WEB_BUILD_DIR:-$root/build-web}
serve=1
[ "${1:-}" = "--no-serve" ] && serve=0
prefix=$("$root/scripts/web-deps.sh" | tail -1)
export NODE_PATH=/usr/share/nodejs
# Replays cross between this page and the desktop build of the same sources (a run plays the
# same in both; tests/browser checks it), so the page names itself after the desktop's
# compiler in replay files.
desktop="GNU $(c++ -dumpfullversion 2>/dev/null || echo unknown) Release"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WebToolchain.cmake" -DSD_WEB_PREFIX="$prefix" \
    "-DSD_REPLAY_FLAVOUR=$desktop" >/dev/null
fi
# Six jobs beside other work; all cores in CI, where nothing else runs.
jobs=${SD_WEB_JOBS:-$([ -n "${CI:-}" ] && nproc || echo 6)}
cmake --build "$build" -j"$jobs" --target stuntdrive_web
page=$build/page
mkdir -p "$page/replays"
for f in stuntdrive.html stuntdrive.js stuntdrive.wasm stuntdrive.data; do
  cp "$build/web/$f" "$page/$f"
done
ln -sf stuntdrive.html "$page/index.html"
# The notices of every library inside the page, and of the font.
rm -rf "$page/licences" && cp -r "$prefix/licences" "$page/licences"
(cd "$page/licences" && { echo "<!doctype html><meta charset=utf-8><title>Licences</title><ul>";
  find . -type f | sort | sed -E 's|^\./(.*)$|<li><a href="\1">\1</a>|'; echo "</ul>"; } >index.html)
bytes=0
for f in stuntdrive.html stuntdrive.js stuntdrive.wasm stuntdrive.data; do
  bytes=$((bytes + $(stat -c %s "$page/$f")))
done
gz=$(cat "$page"/stuntdrive.{html,js,wasm,data} | gzip -9 | wc -c)
echo "download size: $((bytes / 1024)) KiB ($((gz / 1024)) KiB gzip-compressed) in $page"
if [ "$serve" = 1 ]; then
  port=${PORT:-8080}
  echo "serving http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$page" "$port"
fi
