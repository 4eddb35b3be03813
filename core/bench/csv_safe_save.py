"""Baseline for the period rewrite benchmark: Python's csv module saving the same rows safely.

    python3 csv_safe_save.py PERIOD_FILE SAVES

Reads the rows of PERIOD_FILE (a period written by tembra_core_bench --sample_period), then saves
them SAVES times over a copy of it in a folder of its own: a temporary file beside it, the rows
written by csv.writer, flushed and fsynced, renamed over the file. Every save must give the same
bytes as the file it read, or the rows would not be the same. Prints one CSV line:
python_csv_safe_save,<CPU ms per save>,<wall ms per save>,<faults per save>,<first save's faults>
with CPU as the thread's time, as Google Benchmark measures it.
"""

import csv
import os
import resource
import shutil
import sys
import tempfile
import time

HEADER = ["label", "spent", "bin", "date"]


def read_rows(path):
    with open(path, newline="", encoding="utf-8") as file:
        records = csv.reader(file)
        if next(records) != HEADER:
            sys.exit(f"{path}: not a period file written by the benchmark")
        return [[label, int(spent), bin_, date] for label, spent, bin_, date in records]


def save(path, rows):
    fd, temporary = tempfile.mkstemp(dir=os.path.dirname(path), suffix=".tmp")
    with os.fdopen(fd, "w", newline="", encoding="utf-8") as file:
        writer = csv.writer(file, lineterminator="\n")
        writer.writerow(HEADER)
        writer.writerows(rows)
        file.flush()
        os.fsync(file.fileno())
    os.rename(temporary, path)


def minor_faults():
    return resource.getrusage(resource.RUSAGE_THREAD).ru_minflt


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, saves = sys.argv[1], int(sys.argv[2])
    rows = read_rows(source)
    with open(source, "rb") as file:
        expected = file.read()
    folder = tempfile.mkdtemp(prefix="tembra-bench-python-")
    try:
        target = os.path.join(folder, "bench.csv")
        shutil.copyfile(source, target)
        faults = minor_faults()
        save(target, rows)
        first_faults = minor_faults() - faults

        cpu = wall = 0.0
        faults = 0
        for _ in range(saves):
            cpu_start, wall_start, faults_start = time.thread_time(), time.perf_counter(), minor_faults()
            save(target, rows)
            cpu += time.thread_time() - cpu_start
            wall += time.perf_counter() - wall_start
            faults += minor_faults() - faults_start
        with open(target, "rb") as file:
            if file.read() != expected:
                sys.exit("the saved rows differ from the period file's")
    finally:
        shutil.rmtree(folder)
    print(f"python_csv_safe_save,{cpu * 1000 / saves:.3f},{wall * 1000 / saves:.3f},"
          f"{faults / saves:.1f},{first_faults}")


if __name__ == "__main__":
    main()
