#!/usr/bin/env bash
# Two builds' measurements in turns, so that a busy machine weighs on both alike:
#
#   bench/side_by_side.sh BEFORE_BUILD [AFTER_BUILD=build] [ROUNDS=2]
#
# BEFORE_BUILD is the build folder of another checkout (git worktree or git archive of the
# commit to compare with, built with cmake). Each round runs the before bench, then the after
# one; every row is printed with the build it came from.
set -euo pipefail
before=${1:?usage: bench/side_by_side.sh BEFORE_BUILD [AFTER_BUILD] [ROUNDS]}
after=${2:-build}
rounds=${3:-2}
# Each bench runs from its own checkout, so that a build of older code never meets newer content.
run() {
    local build
    build=$(cd "$1" && pwd)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        (cd "$build/.." && xvfb-run -a "$build/dustup_bench")
    else
        (cd "$build/.." && "$build/dustup_bench")
    fi
}
for round in $(seq "$rounds"); do
    for side in before after; do
        dir=$before
        [ "$side" = after ] && dir=$after
        echo "== round $round, $side ($dir)"
        run "$dir"
    done
done
