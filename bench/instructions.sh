#!/usr/bin/env bash
# The busy scene's work counted in instructions (callgrind), which a busy machine and the size
# of its caches do not change:
#
#   bench/instructions.sh [BUILD=build]        (./run bench instructions)
#
# Runs each world of the scene alone at 250, 1,000 and 4,000 enemies under callgrind, all six
# at once (about four minutes), and prints per body and frame the instructions of the bare
# twin's frame and the runtime's share (the scene's frame less the twin's).
set -euo pipefail
build=${1:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
sizes=(250 1000 4000)
for n in "${sizes[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file="$out/scene$n" "$build/dustup_bench" --scene "$n" >/dev/null 2>&1 &
    valgrind --tool=callgrind --callgrind-out-file="$out/bare$n" "$build/dustup_bench" --scene "$n" --bare >/dev/null 2>&1 &
done
wait
# The inclusive count of the function named, from a callgrind file.
count() {
    callgrind_annotate --inclusive=yes --auto=no "$1" | awk -v f="$2" '!done && index($0, f) { gsub(",", "", $1); print $1; done = 1 }'
}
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
