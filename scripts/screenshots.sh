#!/usr/bin/env bash
# Retakes the README's pictures (docs/screenshots/) from the built game under a virtual display:
# the window tests that click or drive their way to a screen keep their frames, and the game
# itself draws the rest from saved games written by a headless script.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$root/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
display() { xvfb-run -a -s "-screen 0 1280x720x24" "$@"; }

# 1. The window tests' frames (STUNTDRIVE_TEST_PNG_DIR), each under the name the README uses.
mkdir -p "$work/tests"
(cd "$build" && STUNTDRIVE_TEST_PNG_DIR="$work/tests" display ctest -j"$(nproc)" -L unit \
    -R 'Window|FrontEndFlow' >/dev/null) || echo "screenshots: some window tests failed" >&2
take() {  # take TEST_FRAME README_NAME
    if [ -f "$work/tests/$1.png" ]; then cp "$work/tests/$1.png" "$out/$2.png"
    else echo "screenshots: no frame $1 from the tests" >&2; fi
}
for same in main_menu settings mode_selection level_selection classic_car_shop classic_level \
    drift garage garage_customization garage_car_in_play garage_paint ghost_car interstitial \
    level_medals my_tracks my_track_in_play track_editor track_editor_orbit \
    stunt_canyon_half_pipe stunt_night_rooftops_ring stunt_sky_islands_ring stunt_volcano_ring; do
    take "$same" "$same"
done
take stunt_intro_medals stunt_intro
take ghost_level_complete level_complete
take tk_stunt_level stunt_drive
take feel_finish finish_confetti
take feel_skid skid_marks
take feel_boost boost
take look_city_night city_night

# 2. Scenes the game draws from a saved game: NAME SCENE FRAMES [pref lines...]
game() {
    local name=$1 scene=$2 frames=$3; shift 3
    local data="$work/data-$name"
    mkdir -p "$data"
    printf '%s\n' "$@" > "$work/$name.sd"
    "$build/app/stuntdrive" --headless --fresh --data-dir "$data" --script "$work/$name.sd" >/dev/null
    display "$build/app/stuntdrive" --data-dir "$data" --scene "$scene" --frames "$frames" \
        --screenshot "$out/$name.png" >/dev/null
}
game free_roam_city Gameplay 300
game stunt_level_10 TK_Gameplay 250 "pref set int modes 1" "pref set int stuntLevels 9"
game car_attack TK_Gameplay 420 "pref set int modes 2"
game police_chase Gameplay 440 "pref set int mode 2"
game classic_endless EndlessMode 300
echo "screenshots: written to $out"
