#!/bin/sh
# Takes the screenshots in docs/screenshots/ with the offscreen game: the tutorial (also drawn as on
# SwiftShader), its win panel,
# level 13 (a garage), a blocked tap there (the vehicle in the way lights up), its passenger sort
# offer, its settings panel, the largest level with the colour-blind aid off (also at one sample
# per pixel) and on, the map, and the map just after a level was won, at four samples per pixel as
# a GPU draws them.
#
# Usage: tools/content/make_screenshots.sh [BUILD_DIR]   (default build/debug; build it first)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/debug}/src/lumopark
out=$root/docs/screenshots
assets=$root/assets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -x "$game" ] || { echo "make_screenshots: $game is not built" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# prefs FILE LEVEL [AID]: a saved game whose counter stands at LEVEL, the colour-blind aid on
# when AID is 1.
prefs() {
    printf '{"format":"lumopark-prefs","version":1,"ints":{"LVLPRGRS":%d,"RoadLevel":%d,"ColorAid":%d},"strings":{}}\n' \
        "$2" "$2" "${3:-0}" >"$1"
}

# shot NAME SECONDS [game options...]: one capture at 540x960 from a fresh settings file, at
# $samples samples per pixel.
samples=4
shot() {
    name=$1 at=$2
    shift 2
    "$game" --offscreen --assets "$assets" --seed 1 --size 540x960 --prefs "$work/$name.prefs" \
        --screenshot "$out/$name.png" --at "$at" --samples "$samples" "$@"
}

shot tutorial 2
# The same drawn as on SwiftShader (the browser without a GPU): one sample per pixel, pictures from
# their nearest mipmap level, the ground as the clear colour.
samples=1
shot tutorial-as-on-swiftshader 2 --expand-instances
samples=4

printf 'step 2\ntap Vehicles/Car_01\nstep 4\ntap Vehicles/Bus_01\nstep 4\ntap Vehicles/Van_01\nstep 12\n' >"$work/win.txt"
shot win-panel 23 --script "$work/win.txt"

prefs "$work/garage-level.prefs" 13
shot garage-level 2 --scene-file "$assets/scenes/Level_13.json"

# Van_02 drives into Car_01, which lights up; the picture is taken while the bump is under way.
printf 'step 1\ntap Vehicles/Van_02\nstep 0.12\n' >"$work/blocked.txt"
prefs "$work/blocked-tap.prefs" 13
shot blocked-tap 1.12 --scene-file "$assets/scenes/Level_13.json" --script "$work/blocked.txt"

# The sort button asks for an interstitial first; its stand-in is closed.
printf 'step 1\nclick PowerUps/Buttons/SortPassengers\nstep 0.2\nad close\nstep 0.5\n' >"$work/sort.txt"
prefs "$work/power-up-panel.prefs" 13
shot power-up-panel 2.5 --scene-file "$assets/scenes/Level_13.json" --script "$work/sort.txt"

printf 'step 1\nclick Settings/Hud/Gear\nstep 0.5\nclick Settings/Screen/Panel/ColorAid\nstep 0.2\n' >"$work/settings.txt"
prefs "$work/settings-panel.prefs" 13
shot settings-panel 2 --scene-file "$assets/scenes/Level_13.json" --script "$work/settings.txt"

prefs "$work/largest-level.prefs" 48
shot largest-level 2 --scene-file "$assets/scenes/Level_48.json"
# The same at one sample per pixel, as a software rasteriser draws it: edges without smoothing.
cp "$work/largest-level.prefs" "$work/largest-level-1-sample.prefs"
samples=1
shot largest-level-1-sample 2 --scene-file "$assets/scenes/Level_48.json"
samples=4

prefs "$work/colour-aid.prefs" 48 1
shot colour-aid 2 --scene-file "$assets/scenes/Level_48.json"

prefs "$work/map.prefs" 12
shot map 2

# Level 12 won: the road last showed 12 and the counter stands at 13, so the map plays its advance.
printf '{"format":"lumopark-prefs","version":1,"ints":{"LVLPRGRS":13,"RoadLevel":12},"strings":{}}\n' \
    >"$work/map-level-gain.prefs"
shot map-level-gain 3
