#!/usr/bin/env bash
# The rows counted in instructions (callgrind), which a busy machine and the size of the caches
# do not change: the busy scene's work per body at three sizes (the bare twin's frame and the
# runtime's share), level one's steady frame against its own Box2D step, the runtime's simulated
# last-level misses per body at 4,000 enemies against the twin's, and the scenario bot's share of
# the level two and three playthroughs.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
content="$here/../content"
scenarios="$here/../tests/scenarios"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sizes=(250 1000 4000)
grind() { valgrind --tool=callgrind --callgrind-out-file="$out/$1" "${@:2}" >/dev/null 2>&1; }
for n in "${sizes[@]}"; do
    grind "scene$n" "$build/dustup_bench" --scene "$n" &
    grind "bare$n" "$build/dustup_bench" --scene "$n" --bare &
done
# The 32 MB last level of this machine's cache.
cache=(--cache-sim=yes --LL=33554432,16,64 --D1=49152,12,64)
valgrind --tool=callgrind "${cache[@]}" --callgrind-out-file="$out/misses" "$build/dustup_bench" --scene 4000 >/dev/null 2>&1 &
valgrind --tool=callgrind "${cache[@]}" --callgrind-out-file="$out/baremisses" "$build/dustup_bench" --scene 4000 --bare >/dev/null 2>&1 &
# Level one entered as a scenario does, 50 frames to settle, then 1,000 or 3,000 steady frames.
for frames in 1000 3000; do
    printf '{"start": 1, "steps": [{"frames": 50}, {"frames": %d}]}\n' "$frames" >"$out/steady$frames.json"
    grind "steady$frames" "$build/dustup" --content "$content" sim "$out/steady$frames.json" &
done
for level in two three; do
    grind "play$level" "$build/dustup" --content "$content" sim "$scenarios/playthrough_level_$level.json" &
done
wait
# The inclusive count of the function named (the first event shown, or the one given), from a
# callgrind file; 0 when it was never called.
count() {
    callgrind_annotate --inclusive=yes --auto=no ${3:+--show=$3 --sort=$3} "$1" |
        awk -v f="$2" '!done && index($0, f) { gsub(",", "", $1); print $1; done = 1 } END { if (!done) print 0 }'
}
total() { callgrind_annotate --auto=no "$1" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }'; }
frames=250
printf '%-10s %-22s %-22s %s\n' enemies "bare frame" "runtime's share" "scene / bare"
for n in "${sizes[@]}"; do
    scene=$(count "$out/scene$n" "World::runFrame(float)")
    bare=$(count "$out/bare$n" "BareWorld::frame()")
    bodies=$((3 * n + 1))
    awk -v n="$n" -v s="$scene" -v b="$bare" -v bodies="$bodies" -v frames="$frames" 'BEGIN {
        printf "%-10d %-22.0f %-22.0f %.3f\n", n, b / bodies / frames, (s - b) / bodies / frames, s / b }'
done
echo "(instructions per body and frame; the runtime's share should stay within 20 % from 250 to 4,000)"
echo
bodies=$((3 * 4000 + 1))
for event in DLmr DLmw; do
    eval "${event}_scene=\$(( \$(count \"$out/misses\" \"World::runFrame(float)\" $event) - \$(count \"$out/misses\" \"b2World::Step(\" $event) ))"
    eval "${event}_bare=\$(( \$(count \"$out/baremisses\" \"BareWorld::frame()\" $event) - \$(count \"$out/baremisses\" \"b2World::Step(\" $event) ))"
done
awk -v s=$((DLmr_scene + DLmw_scene)) -v b=$((DLmr_bare + DLmw_bare)) -v bodies="$bodies" -v frames="$frames" 'BEGIN {
    printf "last-level misses outside Box2D'"'"'s step per body and frame at 4,000 enemies (32 MB): %.1f, the twin %.1f (goal at most 2)\n",
        s / bodies / frames, b / bodies / frames }'
frame1=$(count "$out/steady1000" "World::runFrame(float)")
frame3=$(count "$out/steady3000" "World::runFrame(float)")
step1=$(count "$out/steady1000" "b2World::Step(")
step3=$(count "$out/steady3000" "b2World::Step(")
awk -v f=$((frame3 - frame1)) -v s=$((step3 - step1)) 'BEGIN {
    printf "level one steady frame / its own Box2D step: %.0f / %.0f = %.2f instructions (goal at most 1.5)\n",
        f / 2000, s / 2000, f / s }'
for level in two three; do
    file="$out/play$level"
    looks=$(($(count "$file" "ScenarioObserver::botView(") + $(count "$file" "ScenarioObserver::followForBot(") +
             $(count "$file" "ScenarioObserver::objectCreated(")))
    awk -v l="$looks" -v t="$(total "$file")" -v level="$level" 'BEGIN {
        printf "playthrough of level %s: the bot'"'"'s look-ups %.1f %% of %.1f M instructions (goal at most 20 %%)\n",
            level, 100 * l / t, t / 1e6 }'
done
