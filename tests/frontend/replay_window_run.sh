#!/bin/sh
# A player's run in the real window, driven with key presses and clicks: the menu to level one,
# walking, aiming and firing with the mouse, a dash, an advertisement started and skipped, the
# gun key, the back key and the focus lost; then the window is closed as a desktop would
# (SIGTERM).
# Run under xvfb-run on a 1280x720 screen: replay_window_run.sh DUSTUP REPLAY OUTCOME [CONTENT]
# With a content folder the run only goes from the menu to level one, and waits for the program
# to end by itself (a content whose level one is broken stops it there).
dustup=$1 replay=$2 outcome=$3 content=${4:-}
"$dustup" ${content:+--content "$content"} play --mute --record "$replay" >"$outcome" &
pid=$!
win=""
for _ in $(seq 1 100); do
    win=$(xdotool search --name '^Dustup$' 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
done
if [ -z "$win" ]; then
    echo "the window did not open" >&2
    kill "$pid"
    exit 1
fi
xdotool windowfocus --sync "$win"
# The run's frames, as the replay counts them: on a busy machine a frame can take longer than the
# pauses below, so each click also waits for frames to pass, and two clicks never share a frame.
frames() { n=$(grep -c '^f ' "$replay" 2>/dev/null); echo "${n:-0}"; }
wait_frames() {
    target=$(( $(frames) + $1 ))
    for _ in $(seq 1 200); do
        [ "$(frames)" -ge "$target" ] && return
        sleep 0.1
    done
}
wait_frames 20   # the menu is up and running
click() { xdotool mousemove "$1" "$2" click 1; sleep "$3"; wait_frames 5; }
click 640 320 0.4   # Play
click 340 330 0.4   # Good
click 640 480 0.4   # Choose level
click 640 250 1.0   # Level one
if [ -n "$content" ]; then
    wait "$pid"
    exit
fi
xdotool keydown d; sleep 0.8; xdotool keyup d
xdotool keydown w; sleep 0.4; xdotool keydown a; sleep 0.4; xdotool keyup w keyup a
xdotool mousemove 900 500 mousedown 1; sleep 0.6; xdotool mousemove 950 450; sleep 0.4; xdotool mouseup 1
xdotool key space; sleep 0.5
click 1196 308 0.8  # the advertisement for a gun (the shop down the right side) ...
click 1181 54 0.6   # ... skipped
xdotool key e; sleep 0.3
xdotool keydown s; sleep 0.6; xdotool keyup s
click 300 200 0.3
# The focus goes to the screen's root and comes back: the window pauses the game.
xdotool windowfocus "$(xdotool search --maxdepth 0 --name '' | head -1)"; sleep 0.5
xdotool windowfocus "$win"; sleep 0.5
xdotool key XF86Back; sleep 0.5   # the platform's back key (Escape pauses instead)
kill -TERM "$pid"
wait "$pid"
