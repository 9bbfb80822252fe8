#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (ASan + UBSan) and runs every one of them for a
# while, two at a time, each from the seeds the test kit writes and its own growing corpus:
#   scripts/fuzz.sh [SECONDS]        (default 60; FUZZ_BUILD_DIR moves the build from build/fuzz)
# A crash, a sanitizer report (undefined behaviour included), an input that runs over 10 s or
# one that takes more than 2 GB fails the run; the input is kept in build/fuzz/crashes/ and the
# target's log is shown. fuzz/<target>.options holds a target's own flags (one a line), which
# override these.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
source scripts/require.sh
require cmake ninja clang++
fuzzer_runtime="$(clang++ --print-file-name=libclang_rt.fuzzer-$(uname -m).a)"
[ -f "$fuzzer_runtime" ] ||
    { echo "fuzz.sh: libFuzzer not found (Debian package libclang-rt-14-dev); run scripts/setup.sh" >&2; exit 1; }
out="${FUZZ_BUILD_DIR:-build/fuzz}"
# The fuzz build already stops at the first undefined-behaviour report (-fno-sanitize-recover);
# this keeps it so for a build made without that flag, and shows where the report came from.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cmake --preset fuzz -B "$out" >/dev/null
cmake --build "$out" --target fuzzing
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-2}"
rm -rf "$out/seeds" && "$out/fuzz/fuzz-seeds" "$out/seeds"
mkdir -p "$out/logs" "$out/crashes"

targets=()
for target in "$out"/fuzz/fuzz_*; do
    # The build folder also holds fuzz_*_autogen folders.
    [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

run_target() {
    local target="$1" name corpus options=()
    name="$(basename "$target")"
    corpus="$out/corpus/$name"
    mkdir -p "$corpus"
    if [ -f "fuzz/$name.options" ]; then
        mapfile -t options < <(grep -Ev '^[[:space:]]*(#|$)' "fuzz/$name.options")
    fi
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        "${options[@]}" -print_final_stats=1 -artifact_prefix="$out/crashes/$name-" \
        "$corpus" "$out/seeds/$name" >"$out/logs/$name.log" 2>&1
}

# Runs the targets, at most $jobs at once; remembers each one's exit status.
declare -A pids=()
failed=()
finish_one() {
    local pid name
    wait -n -p pid "${!pids[@]}" && status=0 || status=$?
    name="${pids[$pid]}"
    unset "pids[$pid]"
    if [ "$status" -ne 0 ]; then
        failed+=("$name")
    fi
}
for target in "${targets[@]}"; do
    [ ${#pids[@]} -ge "$jobs" ] && finish_one
    run_target "$target" &
    pids[$!]="$(basename "$target")"
done
while [ ${#pids[@]} -gt 0 ]; do finish_one; done

# One line per target: executions per second and peak memory, from libFuzzer's final stats.
for target in "${targets[@]}"; do
    name="$(basename "$target")"
    log="$out/logs/$name.log"
    execs="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
    rss="$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)"
    printf '%-22s %8s exec/s %6s MB peak RSS\n' "$name" "${execs:-?}" "${rss:-?}"
done
for name in "${failed[@]}"; do
    echo "=== $name failed; the end of its log:" >&2
    tail -n 40 "$out/logs/$name.log" >&2
done
[ ${#failed[@]} -eq 0 ]
