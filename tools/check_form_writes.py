#!/usr/bin/env python3
"""Fails when a form unit (tf_*.cpp) holds a statement that writes to the
book: the writes live in the rules unit below the form, where tests reach
them without a window and where one transaction holds what belongs
together. Reads may stay in a form. A write is a statement text that
inserts, updates, deletes, replaces, creates, drops or alters, or a call of
the runners that only write (execSql, execSqlZT, execScript,
dropTableIfExists, a connection's exec). Comments are not read.

usage: check_form_writes.py [root]   (default: the project folder)
"""
import os
import re
import sys

FOLDERS = ["masterdata", "purchase", "sales", "stock", "production", "accounts",
           "reports", "pos", "members", "care", "shell", "ui"]
STATEMENT = re.compile(
    r"\b(insert\s+(or\s+\w+\s+)?into|replace\s+into|update\s+[\w.%]+\s+set|delete\s+from|"
    r"(create|drop)\s+(temp\w*\s+|unique\s+)?(table|index|view|trigger)|alter\s+table)\b", re.I)
RUNNER = re.compile(r"\b(execSql|execSqlZT|execScript|dropTableIfExists)\s*\(|\b(db|dbZT)\(\)\s*\.\s*exec\s*\(")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
LITERAL = re.compile(r'"(?:\\.|[^"\\\n])*"')


def faults_in(text):
    """(line, what) of each write in a unit's text."""
    # Comments go, string literals stay (a statement may be split over several).
    code = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    out = []
    for m in RUNNER.finditer(code):
        out.append((code.count("\n", 0, m.start()) + 1, m.group(0).rstrip("( ")))
    for lit in LITERAL.finditer(code):
        s = STATEMENT.search(lit.group(0))
        if s:
            out.append((code.count("\n", 0, lit.start()) + 1, s.group(0)))
    first = {}
    for line, what in sorted(out):
        first.setdefault(line, what)
    return sorted(first.items())


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    for top in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if not (f.startswith("tf_") and f.endswith(".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = fh.read()
                for line, what in faults_in(text):
                    faults.append(f"{os.path.relpath(path, root)}:{line}: writes ({what}); "
                                  "move it into the rules unit below the form")
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
