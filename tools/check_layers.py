#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer or of a
sibling feature. Layers from the bottom: base, books, engine, printing, ui,
the features, shell. A feature may include masterdata (its pickers) and its
own folder, no other feature. Tests, benchmarks and tools are not checked.

usage: check_layers.py [root]   (default: the project folder)
"""
import os
import re
import sys

LAYERS = ["base", "books", "engine", "printing", "ui"]
FEATURES = ["masterdata", "purchase", "sales", "stock", "production", "accounts",
            "reports", "pos", "members", "care"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rank(folder):
    if folder in LAYERS:
        return LAYERS.index(folder)
    if folder in FEATURES:
        return len(LAYERS)
    if folder == "shell":
        return len(LAYERS) + 1
    return None


def allowed(src, dst):
    rs, rd = rank(src), rank(dst)
    if rs is None or rd is None:
        return True
    if src in FEATURES and dst in FEATURES:
        return dst == src or dst == "masterdata"
    return rd <= rs


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    for top in LAYERS + FEATURES + ["shell"]:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if not f.endswith((".h", ".cpp", ".c")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                for inc in INCLUDE.findall(text):
                    dst = inc.split("/", 1)[0]
                    if "/" in inc and not allowed(top, dst):
                        faults.append(f"{rel}: includes {inc} ({top} may not use {dst})")
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
