#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build briefly over its kept corpus.
# Usage: scripts/run-fuzzers.sh <fuzz build dir> [seconds per target]
# New inputs go to <build>/fuzz-work/<target>/ (the kept corpus in fuzz/corpus/ is only read);
# a crash leaves its input in <build>/fuzz-artifacts/<target>/ and makes the script fail.
# Keep a crashing input as a regression case by copying it into fuzz/corpus/<target>/.
set -uo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=${2:-5}
list="$build/fuzz_targets.txt"
[ -f "$list" ] || { echo "no fuzz targets listed in $list" >&2; exit 1; }

jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1

pids=()
names=()
run_one() {
    local target=$1
    local work="$build/fuzz-work/$target" artifacts="$build/fuzz-artifacts/$target/"
    mkdir -p "$work" "$artifacts"
    local corpus=()
    [ -d "fuzz/corpus/$target" ] && corpus=("fuzz/corpus/$target")
    # libFuzzer grows inputs only to the largest in the corpus unless told otherwise; models can be
    # megabytes long.
    # A model of megabytes takes one to three seconds of CPU under the sanitizers, and the fuzzers
    # run side by side with whatever else the machine does; the limit is there to catch a hang, so
    # it leaves such a model room on a busy machine.
    local sizes=() limit=10
    [ "$target" = fuzz_model_load ] && sizes=(-max_len=4194304) && limit=60
    "$build/bin/$target" "${sizes[@]}" -max_total_time="$seconds" -timeout="$limit" -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix="$artifacts" "$work" "${corpus[@]}" >"$build/fuzz-work/$target.log" 2>&1
}

failed=0
while read -r target; do
    [ -n "$target" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
    run_one "$target" &
    pids+=($!)
    names+=("$target")
done <"$list"

for i in "${!pids[@]}"; do
    target=${names[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $target: ok ($(grep -o 'Done [0-9]* runs' "$build/fuzz-work/$target.log" | tail -1))"
    else
        failed=1
        echo "fuzz $target: FAILED, input kept in $build/fuzz-artifacts/$target/" >&2
        tail -40 "$build/fuzz-work/$target.log" >&2
    fi
done
exit $failed
