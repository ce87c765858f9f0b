#!/bin/sh
# Runs the libFuzzer harnesses built in BUILD_DIR, each for SECONDS, at most
# PARALLEL at once, and reports per harness the executions, the coverage
# reached and any crash with its input saved.
#   fuzz/run.sh BUILD_DIR SECONDS PARALLEL [NAME...]
# The working corpus of each harness grows in BUILD_DIR/fuzz-work/NAME/corpus
# (seeded from fuzz/corpus/NAME); a crash input lands in
# BUILD_DIR/fuzz-work/NAME/crashes/. Copy one into fuzz/regressions/NAME/ once it is mended.
set -u
build=$1
seconds=$2
parallel=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
names="$*"
if [ -z "$names" ]; then
    names=$(cd "$here/targets" && ls *.cpp | sed 's/\.cpp$//')
fi

run_one() {
    name=$1
    work="$build/fuzz-work/$name"
    mkdir -p "$work/corpus" "$work/crashes"
    dict=""
    [ -f "$here/dict/$name.dict" ] && dict="-dict=$here/dict/$name.dict"
    maxlen=""
    [ -f "$here/options/$name" ] && maxlen=$(cat "$here/options/$name")
    # A stall is an input read in more than 10 s; memory beyond 2 GB (the sanitizers' share included) a fault.
    QT_QPA_PLATFORM=offscreen TZ=Europe/Berlin \
    ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -print_final_stats=1 -artifact_prefix="$work/crashes/" $dict $maxlen \
        "$work/corpus" "$here/corpus/$name" >"$work/log" 2>&1
    echo $? >"$work/status"
}

running=0
for name in $names; do
    if [ ! -x "$build/fuzz/fuzz_$name" ]; then
        echo "no harness fuzz_$name in $build/fuzz" >&2
        exit 2
    fi
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n 2>/dev/null || wait
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-14s %12s %8s %8s %s\n' harness executions cov ft result
for name in $names; do
    work="$build/fuzz-work/$name"
    log="$work/log"
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
    crashes=$(ls "$work/crashes" 2>/dev/null)
    if [ -n "$crashes" ] || [ "$(cat "$work/status")" != 0 ]; then
        result="FAULT, see $log; input: $(echo $crashes | sed "s|\([^ ]*\)|$work/crashes/\1|g")"
        failed=1
    else
        result=clean
    fi
    printf '%-14s %12s %8s %8s %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $failed
