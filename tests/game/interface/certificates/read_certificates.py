#!/usr/bin/env python3
"""Decodes the certificates and unlock messages of a garden save file by the
file's byte tables (the world's reader, read_save.py) and compares them with
what the controller held when it saved, as the test wrote it out:

    read_certificates.py SAVE EXPECTED    exit 0 when they agree

EXPECTED holds these lines (numbers separated by blanks):
    money MONEY SHOWN           the money and the counter shown
    bronze COUNT                bronze medals won
    suppress ITEMS CERTIFICATES the two "registered once" flags
    message STAGE ID KIND STAGES WEEK   one per record, in list order
    free LIST ID LIMIT          one per free item, LIST 0 (items) or 1 (stores)
    certificate K F0 ... F9     twelve: obtained, then reached, done and
                                awarded for bronze, silver and gold
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "world", "save"))
import read_save  # noqa: E402


def expected_of(path):
    want = {"messages": [], "free": [[], []], "certificates": [None] * 12}
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            key, values = words[0], [int(w) for w in words[1:]]
            if key == "money" and len(values) == 2:
                want["money"], want["shown"] = values
            elif key == "bronze" and len(values) == 1:
                want["bronze"] = values[0]
            elif key == "suppress" and len(values) == 2:
                want["suppress"] = values
            elif key == "message" and len(values) == 5:
                want["messages"].append(values)
            elif key == "free" and len(values) == 3 and values[0] in (0, 1):
                want["free"][values[0]].append(values[1:])
            elif key == "certificate" and len(values) == 11 and 0 <= values[0] < 12:
                want["certificates"][values[0]] = values[1:]
            else:
                raise read_save.Bad("expected file: bad line %r" % line)
    for key in ("money", "bronze", "suppress"):
        if key not in want:
            raise read_save.Bad("expected file: no %s line" % key)
    if None in want["certificates"]:
        raise read_save.Bad("expected file: a certificate line is missing")
    return want


def check(save_path, expected_path):
    want = expected_of(expected_path)
    with open(save_path, "rb") as f:
        data = f.read()
    chars = {}
    read_save.read(data, chars)
    got = chars["hud"]
    problems = []
    for key in ("money", "shown", "bronze", "suppress", "messages", "free"):
        if got[key] != want[key]:
            problems.append("%s %s, expected %s" % (key, got[key], want[key]))
    for k in range(12):
        if got["certificates"][k] != want["certificates"][k]:
            problems.append("certificate %d flags %s, expected %s" % (k, got["certificates"][k],
                                                                     want["certificates"][k]))
    return problems


if __name__ == "__main__":
    sys.exit(read_save.compare_main(check, sys.argv[1:], __doc__))
