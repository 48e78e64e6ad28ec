#!/usr/bin/env python3
"""Turns the table chapters of the design notes into C++ table definitions.

Usage:
  schemagen.py FILE FIRST_LINE LAST_LINE [--golden] [--tables t1,t2,...]

FILE is a markdown document; the lines FIRST_LINE..LAST_LINE (1-based,
inclusive) hold the tables. A table starts with a line "`jxc_name`: ...",
followed by a column table whose header begins "| column | type |" and,
optionally, its default rows: either a "default row" column in the column
table or a separate table of rows after a line that starts "Default rows".

Output (default): one C++ initializer per table for a std::vector<TableDef>:
  {"jxc_name", {{"col", "type"}, ...}, [] { insertRow(...); ... }},
Values of default rows become C++ expressions:
  "text"                       -> QStringLiteral("text")
  empty text                   -> QString(QLatin1String(""))   (not NULL)
  a number                     -> the number
  today, "yyyy-MM-dd"          -> todayText()
  today plus N months, ...     -> todayPlusMonthsText(N)
  a string of N characters "c" -> QString(N, QLatin1Char('c'))
  `name` + "text"              -> name + QStringLiteral("text")
  an empty cell                -> the column is left out (NULL)
Anything else becomes CHECK_BY_HAND(R"(...)"), which does not compile, so
every value in prose is looked at by a person. Default rows written as prose
(lists, sentences) give a CHECK_BY_HAND marker as well. Notes under a table
are never read: review the output against them.

--golden prints "table|column|type" lines (id first, type "Counter") for
the golden-schema test.
"""
import argparse
import re

TABLE_START = re.compile(r"^`(jxc_\w+)`:")


def cells(line):
    parts = line.strip().split("|")
    return [p.strip() for p in parts[1:-1]]


def is_sep(line):
    return re.match(r"^\|\s*-", line) is not None


def read_table(lines, i):
    """Reads a markdown table starting at lines[i]; returns (header, rows, next index)."""
    header = cells(lines[i])
    i += 1
    rows = []
    while i < len(lines) and lines[i].startswith("|"):
        if not is_sep(lines[i]):
            rows.append(cells(lines[i]))
        i += 1
    return header, rows, i


def cpp_string(s):
    return 'QStringLiteral("%s")' % s.replace("\\", "\\\\").replace('"', '\\"')


def value_expr(v):
    v = v.strip()
    if v == "":
        return None
    if v == "empty text":
        return 'QString(QLatin1String(""))'
    if re.fullmatch(r"-?\d+", v):
        return v
    if re.fullmatch(r"-?\d+\.\d+", v):
        return v
    m = re.fullmatch(r'"([^"]*)"', v)
    if m:
        return cpp_string(m.group(1))
    if re.fullmatch(r'today, "yyyy-MM-dd"', v):
        return "todayText()"
    m = re.fullmatch(r'today plus (\d+) months, "yyyy-MM-dd"', v)
    if m:
        return "todayPlusMonthsText(%s)" % m.group(1)
    m = re.fullmatch(r'a string of (\d+) characters "(.)"', v)
    if m:
        return "QString(%s, QLatin1Char('%s'))" % (m.group(1), m.group(2))
    m = re.fullmatch(r'`(\w+)`(?:\s*\+\s*"([^"]*)")?', v)
    if m:
        return m.group(1) + (" + " + cpp_string(m.group(2)) if m.group(2) is not None else "")
    return 'CHECK_BY_HAND(R"(%s)")' % v


def parse(lines):
    tables = []
    i = 0
    cur = None
    while i < len(lines):
        line = lines[i]
        m = TABLE_START.match(line)
        if m:
            title = line.split(":", 1)[1].split(" Creator `")[0].strip()
            title = re.sub(r"\s*\((?:see )?Parts? [^)]*\)", "", title)
            cur = {"name": m.group(1), "title": title, "cols": [], "rows": [],
                   "prose": False}
            tables.append(cur)
            i += 1
            continue
        if cur is None:
            i += 1
            continue
        if line.startswith("|"):
            header, rows, i = read_table(lines, i)
            if header[:2] == ["column", "type"] and not cur["cols"]:
                drcol = header.index("default row") if "default row" in header else -1
                row = {}
                for r in rows:
                    if r[0] == "id":
                        continue
                    cur["cols"].append((r[0], r[1]))
                    if drcol >= 0 and drcol < len(r):
                        e = value_expr(r[drcol])
                        if e is not None:
                            row[r[0]] = e
                if row:
                    cur["rows"].append(row)
            elif cur["cols"] and header[0] != "column":
                for r in rows:
                    row = {}
                    for h, v in zip(header, r):
                        e = value_expr(v)
                        if e is not None:
                            row[h] = e
                    cur["rows"].append(row)
            continue
        if line.startswith("**"):
            cur = None
        elif line.startswith("Default rows") and not line.rstrip().endswith("(columns not listed stay NULL):"):
            cur["prose"] = True
        i += 1
    return tables


def main():
    ap = argparse.ArgumentParser(description="C++ table definitions from markdown column tables")
    ap.add_argument("file")
    ap.add_argument("first", type=int)
    ap.add_argument("last", type=int)
    ap.add_argument("--golden", action="store_true")
    ap.add_argument("--tables", default="")
    a = ap.parse_args()
    golden = a.golden
    only = set(a.tables.split(",")) if a.tables else None
    with open(a.file, encoding="utf-8") as f:
        lines = f.read().split("\n")[a.first - 1:a.last]
    tables = [t for t in parse(lines) if t["cols"] and (only is None or t["name"] in only)]
    out = []
    for t in tables:
        if golden:
            out.append("%s|id|Counter" % t["name"])
            for c, ty in t["cols"]:
                out.append("%s|%s|%s" % (t["name"], c, ty))
            continue
        out.append("    // %s" % t["title"])
        out.append('    {"%s",' % t["name"])
        out.append("     {")
        line = "        "
        for c, ty in t["cols"]:
            item = ' {"%s", "%s"},' % (c, ty)
            if len(line) + len(item) > 116:
                out.append(line)
                line = "        "
            line += item
        out.append(line)
        out.append("     },")
        if t["rows"] or t["prose"]:
            out.append("     [] {")
            if t["prose"]:
                out.append('         CHECK_BY_HAND(R"(default rows written as prose)");')
            # consecutive rows on the same columns go in one insertRows call
            runs = []
            for r in t["rows"]:
                if runs and list(runs[-1][0]) == list(r):
                    runs[-1].append(r)
                else:
                    runs.append([r])
            for run in runs:
                cols = ", ".join('"%s"' % c for c in run[0])
                if len(run) == 1:
                    out.append('         insertRow("%s", {%s},' % (t["name"], cols))
                    out.append("                   {%s});" % ", ".join(run[0].values()))
                    continue
                out.append('         insertRows("%s", {%s},' % (t["name"], cols))
                out.append("                    {")
                for r in run:
                    out.append("                        {%s}," % ", ".join(r.values()))
                out.append("                    });")
            out.append("     }},")
        else:
            out.append("     nullptr},")
    print("\n".join(out))


if __name__ == "__main__":
    main()
