#!/usr/bin/env python3
"""Copies content folders into one for the web build, every JSON file minified (same data, no spaces).

Usage: pack_content.py OUTPUT_DIR STAMP_FILE SOURCE_DIR...
Later folders are laid over earlier ones (a fixture over the game's prefabs). The stamp file is
written last, for the build to know the copy is complete.
A file that does not parse stops the build with its path and the parser's reason, so broken
content never ships.
"""
import json
import os
import shutil
import sys


def main() -> int:
    output, stamp, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    if os.path.isdir(output):
        shutil.rmtree(output)
    for source in sources:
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
