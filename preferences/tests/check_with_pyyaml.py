"""Loads the preferences file that write_tricky_values writes with PyYAML, an independent reader
that resolves types by YAML 1.1's rules, and checks that every identifier and value is the text
that was written."""

import json
import shutil
import subprocess
import sys
from pathlib import Path

import yaml


def main() -> int:
    tool, folder = sys.argv[1], Path(sys.argv[2])
    shutil.rmtree(folder, ignore_errors=True)
    expected = json.loads(subprocess.run([tool, str(folder)], check=True, capture_output=True,
                                         text=True).stdout)
    loaded = yaml.safe_load((folder / "global_preferences").read_text(encoding="utf-8"))
    failures = []
    if set(loaded) != {"global"}:
        failures.append(f"top-level keys {sorted(map(repr, loaded))}")
    stored = loaded.get("global", {})
    for key, value in stored.items():
        if not isinstance(key, str) or not isinstance(value, str):
            failures.append(f"{key!r}: {value!r} is not text")
    if stored != expected:
        for key in sorted(set(map(repr, stored)) ^ set(map(repr, expected))):
            failures.append(f"identifier {key} differs")
        for key in set(stored) & set(expected):
            if stored[key] != expected[key]:
                failures.append(f"{key!r}: {stored[key]!r} != {expected[key]!r}")
    for failure in failures:
        print(failure)
    print(f"{len(expected) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
