#!/bin/sh
# Renders the matchmaking page's arena cards (assets/MyGame/Textures/UI/maps/map_N.png): each
# arena as its fight camera first sees it, before the fighters and pages arrive.
# Usage: tools/render_arena_cards.sh [path to the knockabout binary]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-"$root/build/release/app/knockabout"}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for n in 1 2 3; do
    printf '%s\n' '{"cmd":"frames","n":1}' \
        "{\"cmd\":\"load\",\"scene\":\"Assets/MyGame/Scenes/Level_$n\"}" \
        "{\"cmd\":\"screenshot\",\"file\":\"$root/assets/MyGame/Textures/UI/maps/map_$n.png\"}" \
        '{"cmd":"quit"}' | "$app" --headless --size 480x270 --data-dir "$data" --script - >/dev/null
done
