#!/usr/bin/env bash
# Runs each fuzz target for a span of seconds on its seed corpus (authored content and a real profile),
# keeping what it finds new in <build>/corpus/<target>. Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# Exits non-zero when a target finds a fault; the input is saved in <build>/findings/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
build="$1"
seconds="$2"
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$build"/fuzz/fuzz_*; do [ -x "$t" ] && targets+=("$(basename "$t")"); done
fi

data="$root/content/data"
# Each stored value of the real profile is a seed of the JSON readers too.
mkdir -p "$build"
values="$(mktemp -d "$build/profile-values.XXXXXX")"
trap 'rm -rf "$values"' EXIT
n=0
while IFS=$'\t' read -r _ value; do
    n=$((n + 1))
    printf '%s' "$value" >"$values/value-$n"
done <"$here/seeds/profile/real-profile.txt"

seeds_of() {
    case "$1" in
    fuzz_json | fuzz_serializer) echo "$data $values" ;;
    fuzz_camera_config) echo "$data/Config" ;;
    fuzz_sound_data) echo "$data/Sound" ;;
    fuzz_time_server) echo "$here/seeds/time_server $data/Config" ;;
    fuzz_profile) echo "$here/seeds/profile" ;;
    fuzz_purchase_times) echo "$here/seeds/purchase_times" ;;
    *) echo "" ;;
    esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus" "$build/findings"
    log="$build/fuzz-$t.log"
    # shellcheck disable=SC2046
    if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$t-" "$corpus" $(seeds_of "$t") >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$t: ${runs:-?} runs in ${seconds} s, nothing found"
    else
        echo "$t: FOUND A FAULT (log: $log)"
        tail -40 "$log"
        failed=1
    fi
done
exit $failed
