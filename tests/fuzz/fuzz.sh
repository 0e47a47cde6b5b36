#!/usr/bin/env bash
# Fuzzes each harness of tests/fuzz for SECONDS, all at once: first the regression inputs of
# tests/fuzz/regressions/HARNESS (inputs that once crashed), then libFuzzer from a corpus kept
# in BUILD/corpus/HARNESS, seeded from content/ and tests/. Fails when any harness finds a
# crash, a leak, a timeout or runs out of memory; findings go to BUILD/findings/.
# usage: tests/fuzz/fuzz.sh BUILD SECONDS
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$1
seconds=$2
mkdir -p "$build/findings"

seeds() {
    case $1 in
        LevelLoaderFuzz) find content/scenes content/templates tests/levels -type f -name '*.json' ;;
        SettingsFuzz) find content/settings.json tests/levels -type f -name 'settings*.json' ;;
        ScenarioFuzz) find tests/scenarios tests/tools/broken_scenarios -type f -name '*.json' ;;
        ReplayFuzz | PlayerFilesFuzz) find "tests/fuzz/seeds/$1" -type f ;;
    esac
}

harnesses=()
for source in tests/fuzz/*Fuzz.cpp; do harnesses+=("$(basename "$source" .cpp)"); done
pids=()
for h in "${harnesses[@]}"; do
    [ -x "$build/$h" ] || { echo "fuzz: $build/$h is missing" >&2; exit 1; }
    corpus="$build/corpus/$h"
    mkdir -p "$corpus"
    seeds "$h" | while read -r f; do cp -n "$f" "$corpus/seed-$(echo "$f" | tr / _)"; done
    regressions=(tests/fuzz/regressions/$h/*)
    (
        if [ -e "${regressions[0]}" ]; then
            "$build/$h" -timeout=10 -rss_limit_mb=2048 "${regressions[@]}" > "$build/findings/$h.regressions.log" 2>&1 ||
                { echo "fuzz: $h: a regression input fails again (see $build/findings/$h.regressions.log)" >&2; exit 1; }
        fi
        "$build/$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=100000 \
            -dict=tests/fuzz/json.dict -print_final_stats=1 -artifact_prefix="$build/findings/$h-" \
            "$corpus" > "$build/findings/$h.log" 2>&1
        status=$?
        execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$h.log" | grep -o '[0-9]*$')
        if [ $status -ne 0 ]; then
            echo "fuzz: $h found a problem after ${execs:-?} runs:" >&2
            grep -E '^==[0-9]+==|SUMMARY|artifact_prefix|Test unit written' "$build/findings/$h.log" | head -20 >&2
            exit 1
        fi
        echo "fuzz: $h: ${execs:-?} runs in $seconds s, no finding"
    ) &
    pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
