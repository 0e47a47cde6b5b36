#!/usr/bin/env bash
# The scene editor under Xvfb, driven with xdotool: a click selects level one's crate, a drag
# moves it (snapped to half a tile), then the pot is dragged, the move undone and Ctrl+S saves:
# the saved file differs from the original in the crate's value only. Redo; the crate is turned
# (R), its sorting order typed into the field list and that edit undone: saved, the crate has its
# rotation and no field written. The edit done again, the first coin deleted, saved again: the
# pot's value, the crate's rotation and field and the coin's entry change, and a crate added from
# the template list (A) and dragged is a new entry at the end of the file, nothing else. Played from the
# third room (F5) and back, the file is as saved. The file passes check and plays as edited.
# Usage: editor_drags_and_saves.sh DUSTUP SOURCE
set -u
dustup=$1
source=$2
source "$(dirname "$0")/window_test.sh"
cp -r "$source/content" "$work/content"
# The crate stands at [6.2, 2.8]; level one's camera shows 22 units across 1280 pixels, centred
# on [0, 0]: the crate is at window pixel (1001, 197), and [4.5, 1] at (902, 302); the pot at
# [-6.2, 2.8] is at (279, 197), and [-4, 1] at (408, 302); the first coin, at [-3, 2.6], at (465, 209).
cat > "$work/drive.sh" <<SCRIPT
"$dustup" --content "$work/content" --log "$work/log" edit --scene 1 --size 1280x720 &
editor=\$!
window=\$(xdotool search --sync --name '^Dustup$' | head -1)
sleep 1
key() { xdotool key --window "\$window" "\$@"; sleep 0.2; }
at() { xdotool mousemove --window "\$window" "\$1" "\$2"; sleep 0.2; }
# Saved, and the file as it then is kept as \$1.
save() { key ctrl+s; sleep 0.3; cp "$work/content/scenes/level1.json" "$work/\$1"; }
at 1001 197; xdotool mousedown 1; sleep 0.2
at 950 250; at 902 302; xdotool mouseup 1; sleep 0.2
at 279 197; xdotool mousedown 1; sleep 0.2
at 408 302; xdotool mouseup 1; sleep 0.2
key ctrl+z
save undone.json
key ctrl+y
at 902 302; xdotool click 1; sleep 0.2
key r
# The field list opens on the crate's first field, its sprite; the sorting order is the sixth.
key Down Down Down Down Down Return
xdotool type --window "\$window" 3; sleep 0.2
key Return
key ctrl+z
save field_undone.json
key ctrl+y
at 465 209; xdotool click 1; sleep 0.2
key Delete
# A lists the templates by path: the crate's is the ninth; it is placed at the camera's centre.
key a
key Down Down Down Down Down Down Down Down Return
# The new crate, at [0, 0] (640, 360), dragged to [1, -1] (698, 418).
at 640 360; xdotool mousedown 1; sleep 0.2
at 670 390; at 698 418; xdotool mouseup 1; sleep 0.2
save last.json
# Page Down takes the camera on two rooms, to the corral; F5 plays from there, F5 comes back.
key Next Next
key F5; sleep 1
key F5
key Escape
wait \$editor
SCRIPT
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/data" ASAN_OPTIONS=detect_leaks=0 \
    timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/drive.sh"
code=$?
[ $code -eq 0 ] || { echo "the editor failed with $code"; cat "$work/log"; exit 1; }
cmp -s "$work/last.json" "$work/content/scenes/level1.json" || { echo "playing from the editor changed the file"; exit 1; }
changes=$(diff "$source/content/scenes/level1.json" "$work/undone.json")
expected='327c327
<         {"instance": "templates/crate.json", "name": "Crate", "position": [6.2, 2.8]},
---
>         {"instance": "templates/crate.json", "name": "Crate", "position": [4.5, 1]},'
[ "$changes" = "$expected" ] || { echo "saved after the undo, the file differs otherwise:"; echo "$changes"; cat "$work/log"; exit 1; }
changes=$(diff "$source/content/scenes/level1.json" "$work/field_undone.json")
expected='326,327c326,327
<         {"instance": "templates/pot.json", "name": "Pot", "position": [-6.2, 2.8]},
<         {"instance": "templates/crate.json", "name": "Crate", "position": [6.2, 2.8]},
---
>         {"instance": "templates/pot.json", "name": "Pot", "position": [-4, 1]},
>         {"instance": "templates/crate.json", "rotation": 90, "name": "Crate", "position": [4.5, 1]},'
[ "$changes" = "$expected" ] || { echo "saved with the field's edit undone, the file differs otherwise:"; echo "$changes"; cat "$work/log"; exit 1; }
changes=$(diff "$source/content/scenes/level1.json" "$work/content/scenes/level1.json")
expected='326,328c326,327
<         {"instance": "templates/pot.json", "name": "Pot", "position": [-6.2, 2.8]},
<         {"instance": "templates/crate.json", "name": "Crate", "position": [6.2, 2.8]},
<         {"instance": "templates/coin.json", "name": "Coin1", "position": [-3, 2.6]},
---
>         {"instance": "templates/pot.json", "name": "Pot", "position": [-4, 1]},
>         {"instance": "templates/crate.json", "overrides": [{"kind": "SpriteRenderer", "fields": {"sortingOrder": 3}}], "rotation": 90, "name": "Crate", "position": [4.5, 1]},
1653c1652,1653
<     }
---
>     },
>     {"instance": "templates/crate.json", "name": "Crate", "position": [1, -1]}'
[ "$changes" = "$expected" ] || { echo "saved at the end, the file differs otherwise:"; echo "$changes"; cat "$work/log"; exit 1; }
grep -q "info: playing scenes/level1.json from Corral$" "$work/log" && grep -q "info: back to editing scenes/level1.json$" "$work/log" ||
    { echo "no play from the corral and back:"; cat "$work/log"; exit 1; }
"$dustup" --content "$work/content" check >/dev/null || { echo "the saved content does not pass check"; exit 1; }
cat > "$work/play.json" <<'JSON'
{"start": 1, "steps": [{"frames": 5},
  {"observe": {"position": "Entrance/Crate"}, "expect": [4.5, 1, 0], "name": "the crate stands where it was dragged"},
  {"observe": {"position": "Entrance/Pot"}, "expect": [-4, 1, 0], "name": "the pot stands where the redo put it"},
  {"observe": {"object": "Entrance/Crate", "kind": "SpriteRenderer", "field": "sortingOrder"}, "expect": 3,
   "name": "the crate has the sorting order typed in"},
  {"observe": {"active": "Entrance/Coin1"}, "expect": null, "name": "the deleted coin is gone"},
  {"observe": {"active": "Entrance/Coin2"}, "expect": true, "name": "the coin beside it stays"},
  {"observe": {"position": "Crate"}, "expect": [1, -1, 0], "name": "the crate added stands where it was dragged"}]}
JSON
XDG_DATA_HOME="$work/data" "$dustup" --content "$work/content" sim "$work/play.json" >/dev/null ||
    { echo "the saved level does not play as edited"; exit 1; }
echo "crate and pot dragged, the pot's move undone and done again, the crate turned and its field edited, a coin deleted, a crate added, saved each time, played from the corral and back: only those values changed, and the level plays"
