#!/usr/bin/env bash
# Storage benchmark (not a test): the rewrite of a 65,536-entry period over an existing file
# (core/bench/period_file_bench.cpp) beside its parts (serialising, a safe save of the same bytes,
# the check of the old file), measured alone and in turn, and beside Python's csv module saving the
# same rows safely (core/bench/csv_safe_save.py), taken in turns, round after round, in one run.
# Prints the median of the rounds for each, and the ratios.
#   ROUNDS=5 scripts/bench-storage.sh
#   TEMBRA_BENCH_BUILD=build/x TEMBRA_BENCH_SKIP_BUILD=1 scripts/bench-storage.sh  # existing build
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/common.sh
source scripts/common.sh

build=${TEMBRA_BENCH_BUILD:-build/bench}
if [ "${TEMBRA_BENCH_SKIP_BUILD:-0}" != 1 ]; then
    build_web "${TEMBRA_WEB_BUILD:-build/web}"
    configure_native "$build" Release -DTEMBRA_TESTS=ON
    cmake --build "$build" --target tembra_core_bench
fi
bench=$build/core/tembra_core_bench
rounds=${ROUNDS:-5}
# As many saves a round as the benchmark's calls a run.
saves=20

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$bench" --sample_period="$scratch"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
    echo "round $round of $rounds" >&2
    "$bench" --benchmark_format=csv \
        --benchmark_filter='^BM_(WriteEntries|SerialisePeriod|SafeSaveOfTheSameBytes|CheckOldFile|PartsInTurn)' \
        2>/dev/null >>"$scratch/native.csv"
    python3 core/bench/csv_safe_save.py "$scratch/bench.csv" "$saves" >>"$scratch/python.csv"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Google Benchmark's CSV: a header line per run, then a line per benchmark that starts with its
# quoted name; counters are the columns after the fixed ones, named in the header.
awk -F, '
    function median(key, n,    sorted, i, j, t) {
        n = count[key]
        if (!n) return ""
        for (i = 1; i <= n; i++) sorted[i] = values[key, i]
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && sorted[j - 1] > sorted[j]; j--) {
                t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
            }
        return n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
    }
    function add(name, what, value) {
        if (value == "") return
        key = name SUBSEP what
        values[key, ++count[key]] = value
    }
    FILENAME ~ /native/ && $1 == "name" {
        for (i = 1; i <= NF; i++) { field = $i; gsub(/"/, "", field); column[field] = i }
        next
    }
    FILENAME ~ /native/ {
        name = $1; gsub(/"|\/.*/, "", name); sub(/^BM_/, "", name)
        add(name, "cpu", $column["cpu_time"]); add(name, "wall", $column["real_time"])
        add(name, "faults", $column["faults"]); add(name, "first", $column["first_save_faults"])
        next
    }
    {
        add("PythonCsvSafeSave", "cpu", $2); add("PythonCsvSafeSave", "wall", $3)
        add("PythonCsvSafeSave", "faults", $4); add("PythonCsvSafeSave", "first", $5)
    }
    END {
        split("WriteEntries SerialisePeriod SafeSaveOfTheSameBytes CheckOldFile PartsInTurn PythonCsvSafeSave", names, " ")
        printf "median of %d rounds          CPU ms   wall ms   faults per call    first save faults\n", count["WriteEntries" SUBSEP "cpu"]
        for (i = 1; i <= 6; i++) {
            n = names[i]
            first = median(n SUBSEP "first")
            printf "%-26s %8.2f %9.2f %17.1f %21s\n", n, median(n SUBSEP "cpu"), median(n SUBSEP "wall"), median(n SUBSEP "faults"), first == "" ? "-" : first
        }
        write = median("WriteEntries" SUBSEP "cpu")
        parts = median("SerialisePeriod" SUBSEP "cpu") + median("SafeSaveOfTheSameBytes" SUBSEP "cpu") + median("CheckOldFile" SUBSEP "cpu")
        printf "\nWriteEntries CPU / Python csv safe save CPU: %.2f (target: at most 0.3)\n", write / median("PythonCsvSafeSave" SUBSEP "cpu")
        printf "WriteEntries CPU / its three parts alone CPU (%.2f ms): %.2f (target: at most 1)\n", parts, write / parts
        printf "WriteEntries CPU / the parts in turn CPU: %.2f\n", write / median("PartsInTurn" SUBSEP "cpu")
    }' "$scratch/native.csv" "$scratch/python.csv"
