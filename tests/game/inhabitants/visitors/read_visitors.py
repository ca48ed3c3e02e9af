#!/usr/bin/env python3
"""Decodes the visitors of a garden save file by the file's byte tables (the
world's reader, read_save.py) and compares them with what the game held when
it saved, as the test wrote it out:

    read_visitors.py SAVE EXPECTED    exit 0 when they agree

EXPECTED holds one line "manager" with the four manager values (total wish,
spawn level, its step, spawn count) and one line "npc" with the nine record
fields (id, temperament, facing, stay deadline, zone, zone counter,
happiness, x, y) per visitor kept, in the file's order. With no "npc" line
the file must hold no Npc group markers at all.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "world", "save"))
import read_save  # noqa: E402


def expected_of(path):
    manager, npcs = None, []
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            values = [int(w) for w in words[1:]]
            if words[0] == "manager" and len(values) == 4:
                manager = values
            elif words[0] == "npc" and len(values) == 9:
                npcs.append(values)
            else:
                raise read_save.Bad("expected file: bad line %r" % line)
    if manager is None:
        raise read_save.Bad("expected file: no manager line")
    return manager, npcs


def check(save_path, expected_path):
    manager, npcs = expected_of(expected_path)
    with open(save_path, "rb") as f:
        data = f.read()
    chars = {}
    read_save.read(data, chars)
    problems = []
    if chars["manager"] != manager:
        problems.append("manager block %s, expected %s" % (chars["manager"], manager))
    if chars["markers"] != bool(npcs):
        problems.append("Npc group markers %s, expected %s" % (
            "present" if chars["markers"] else "absent", "present" if npcs else "absent"))
    if len(chars["npcs"]) != len(npcs):
        problems.append("%d records, expected %d" % (len(chars["npcs"]), len(npcs)))
    for got, want in zip(chars["npcs"], npcs):
        if got != want:
            problems.append("record %s, expected %s" % (got, want))
    return problems


if __name__ == "__main__":
    sys.exit(read_save.compare_main(check, sys.argv[1:], __doc__))
