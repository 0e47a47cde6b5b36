#!/usr/bin/env bash
# The window loses its focus in a level: the game pauses (its pause panel) and goes quiet; the
# focus back leaves it paused. Driven under Xvfb with xdotool. Usage: focus_pauses.sh DUSTUP
set -u
dustup=$1
source "$(dirname "$0")/window_test.sh"
cat > "$work/drive.sh" <<SCRIPT
"$dustup" --log "$work/log" play --scene 1 --frames 400 --mute &
game=\$!
window=\$(xdotool search --sync --name '^Dustup$' | head -1)
sleep 1
xdotool windowfocus --sync "\$window"; sleep 0.5
xdotool windowfocus "\$(xdotool search --maxdepth 0 --name '' | head -1)"; sleep 0.5
xdotool windowfocus "\$window"; sleep 0.5
wait \$game
SCRIPT
ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/drive.sh"
code=$?
[ $code -eq 0 ] || { echo "the window run failed with $code"; cat "$work/log"; exit 1; }
grep -q "focus lost: the game is paused, sound muted" "$work/log" || { echo "focus loss did not pause"; cat "$work/log"; exit 1; }
grep -q "focus back: the game is paused, sound on" "$work/log" || { echo "focus back did not leave it paused"; cat "$work/log"; exit 1; }
echo "focus loss paused and muted the game; the focus back left it paused"
