#!/usr/bin/env python3
"""Checks the shipped string table: every "%" in a text opens a pair that is
an escape ("%%"), an argument ("%1%" to "%9%") or another label of the table
("%Label%"). A lone "%" shows as typed but logs an error each time the text is
used, and a second one further on swallows the words between the two."""
import html
import re
import sys

ROW = re.compile(r'<Row><Cell><Data ss:Type="String">(.*?)</Data></Cell>'
                 r'<Cell><Data ss:Type="String">(.*?)</Data></Cell></Row>', re.S)


def faults(rows):
    labels = {label for label, _ in rows}
    for label, text in rows:
        parts = text.split("%")
        if len(parts) % 2 == 0:
            yield f"{label}: a lone '%' in {text!r} (write '%%' for a percent sign)"
            continue
        for inner in parts[1::2]:
            if inner and not (inner.isdigit() and 1 <= int(inner) <= 9) and inner not in labels:
                yield f"{label}: '%{inner}%' in {text!r} is neither an argument nor a label"


def main(path):
    with open(path, encoding="utf-8") as f:
        rows = [(html.unescape(a), html.unescape(b)) for a, b in ROW.findall(f.read())]
    if not rows:
        print(f"{path}: no rows read")
        return 1
    found = list(faults(rows))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
