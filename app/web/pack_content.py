#!/usr/bin/env python3
"""Copies a content folder for the web build, every JSON file minified (same data, no spaces).

Usage: pack_content.py OUTPUT_DIR STAMP_FILE SOURCE_DIR
The stamp file is written last, for the build to know the copy is complete.
A file that does not parse stops the build with its path and the parser's reason, so broken
content never ships.
"""
import json
import os
import shutil
import sys


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    output, stamp, source = sys.argv[1:]
    if os.path.isdir(output):
        shutil.rmtree(output)
    if pack(source, output):
        return 1
    with open(stamp, "w", encoding="utf-8") as f:
        f.write("packed\n")
    return 0


def pack(source: str, output: str) -> int:
    for folder, _, files in os.walk(source):
        target = os.path.join(output, os.path.relpath(folder, source))
        os.makedirs(target, exist_ok=True)
        for name in sorted(files):
            path = os.path.join(folder, name)
            if not name.endswith(".json"):
                shutil.copyfile(path, os.path.join(target, name))
                continue
            try:
                with open(path, encoding="utf-8") as f:
                    data = json.load(f)
            except ValueError as error:
                print(f"{path}: {error}", file=sys.stderr)
                return 1
            with open(os.path.join(target, name), "w", encoding="utf-8") as f:
                json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
