#!/usr/bin/env bash
# Builds the object-reader fuzz targets with clang in BUILD_DIR and runs each one for SECONDS
# (default 60), seeded with the samples and, when present, the object-file corpus. Exits
# non-zero as soon as a target finds a crash; the crashing input is left in BUILD_DIR.
#   fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
dir=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${TRIVOLTA_CORPUS_DIR:-$root/../shared/corpus}

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTRIVOLTA_FUZZ=ON -DTRIVOLTA_DESKTOP=OFF >/dev/null
cmake --build "$dir" --target fuzz_3ds fuzz_asc

for kind in 3ds asc; do
    work="$dir/fuzz-corpus-$kind"
    mkdir -p "$work"
    seeds=("$root/samples")
    if [ -d "$corpus" ]; then
        seeds+=("$corpus")
    fi
    echo "fuzz_$kind: ${seconds}s"
    log="$dir/fuzz_$kind.log"
    if ! "$dir/fuzz/fuzz_$kind" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        -dict="$root/fuzz/$kind.dict" -artifact_prefix="$dir/fuzz_$kind-" "$work" "${seeds[@]}" > "$log" 2>&1; then
        tail -n 60 "$log"
        echo "fuzz_$kind found a fault; the input is in $dir"
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
done
