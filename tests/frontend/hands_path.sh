#!/usr/bin/env bash
# One path through the game with one device's hands only, in the real window under Xvfb: the
# menu, the character, level one, walking, aiming and shooting a cowboy, Start (Escape) pauses,
# the pause panel's Settings, the music one step up, back, resume, the game over panel, "try
# again", then the main menu and Quit. The run's replay then checks headless.
# Usage: hands_path.sh DUSTUP pad|keys   (pad: SDL's virtual controller inside the game's process,
# DUSTUP_VIRTUAL_PAD, played from pad_path.pad; keys: key presses by xdotool, from keys_path.keys)
set -u
dustup=$1
hands=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
run=("$dustup" --log "$work/log" -v play --mute --record "$work/run.replay")
if [ "$hands" = pad ]; then
    DUSTUP_VIRTUAL_PAD="$here/pad_path.pad" ASAN_OPTIONS=detect_leaks=0 timeout 200 \
        xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}" > "$work/out"
else
    cat > "$work/drive.sh" <<SCRIPT
${run[*]} > "$work/out" &
game=\$!
window=\$(xdotool search --sync --name '^Dustup\$' | head -1)
xdotool windowfocus --sync "\$window"
start=\$(date +%s.%N)
while read -r at action key; do
    case "\$at" in ''|'#'*) continue;; esac
    now=\$(date +%s.%N)
    wait=\$(awk "BEGIN { w = \$start + \$at - \$now; print (w > 0 ? w : 0) }")
    sleep "\$wait"
    xdotool "\$action" "\$key"
done < "$here/keys_path.keys"
wait \$game
SCRIPT
    ASAN_OPTIONS=detect_leaks=0 timeout 200 xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/drive.sh"
fi
code=$?
fail() { echo "$hands: $1"; tail -30 "$work/log"; exit 1; }
[ $code -eq 0 ] || fail "the window run failed with $code"
grep -q "^outcome: " "$work/out" || fail "no outcome printed"
# Every press of the path, in its order, by the recorded events.
presses=$(grep -a -o 'Canvas/[A-Za-z/]*' "$work/run.replay" | tr '\n' ' ')
want="Canvas/MainPanel/PlayButton Canvas/CharacterPanel/GoodButton Canvas/CharacterPanel/LevelButton \
Canvas/LevelPanel/LevelOneButton Canvas/PauseButton Canvas/PausePanel/SettingsButton Canvas/SettingsPanel/MusicUp \
Canvas/SettingsPanel/BackButton Canvas/PausePanel/ResumeButton Canvas/GameOverPanel/TryAgainAdButton \
Canvas/PauseButton Canvas/PausePanel/MenuButton Canvas/MainPanel/QuitButton"
pattern=$(echo "$want" | sed 's/ /.* /g')
echo "$presses" | grep -q "$pattern" || fail "the presses were: $presses"
grep -q '"musicVolume": 0.8' "$XDG_CONFIG_HOME/dustup/settings.json" || fail "the music volume was not stepped up"
grep -q "Rewarded Ad Completed" "$work/log" || fail "the try-again advertisement did not play to its end"
# A cowboy shot before the pause: the run cut at the first pause plays to a kill.
cut=$(grep -a -n "Canvas/PauseButton" "$work/run.replay" | head -1 | cut -d: -f1)
head -n $((cut - 1)) "$work/run.replay" > "$work/before-pause.replay"
"$dustup" replay "$work/before-pause.replay" 2>/dev/null | grep -q "kills [1-9]" || fail "no cowboy was shot before the pause"
"$dustup" replay "$work/run.replay" --check > "$work/check" || { cat "$work/check"; fail "the replay parts from the run"; }
echo "$hands: the whole path, and its replay checks: $(tail -1 "$work/check")"
