#!/usr/bin/env python3
"""Checks the built assets against the name lists in tests/data/world.

Usage: check_art_names.py <asset folder> <list> [<list> ...]

Each list line is "<asset> : <animation> ..." (see the lists' headers). An
animation asset must have its description (<asset>.xml) and its sheet, and
its script must define every listed animation as a function (a description
without a script only has the engine's default "DoAnim"). An animation written
"name:JOINS" must show, as its first frame, a 40 x 40 tile around the
registration point that reaches the tile's edge on exactly the joined sides.
An animation written "name!" must end by itself (play its frames once and
stop, so that the sprite reports it finished): its function calls die() and
loops nowhere. A name with an extension only has to exist. Prints every fault and exits 1
when there is one.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

TILE = 40


def read_list(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            asset, _, names = line.partition(":")
            entries.append((f"{os.path.basename(path)}:{number}", asset.strip(), names.split()))
    return entries


def function_bodies(script):
    """Maps each function the script defines to its body text."""
    bodies = {}
    for m in re.finditer(r"function\s+([A-Za-z_][A-Za-z0-9_]*)\s*\(\s*\)(.*?)\nend", script, re.S):
        bodies.setdefault(m.group(1), m.group(2))
    return bodies


def first_frame(body, bodies, depth=0):
    """The first frame number a function shows (following calls of other functions)."""
    m = re.search(r"frames\s*\{\s*(\d+)|([A-Za-z_][A-Za-z0-9_]*)\s*\(\s*\)", body)
    if not m:
        return None
    if m.group(1):
        return int(m.group(1))
    called = m.group(2)
    if depth < 4 and called in bodies:
        return first_frame(bodies[called], bodies, depth + 1)
    return None


def ends(body):
    """Whether an animation function stops by itself."""
    return re.search(r"\bdie\s*\(\s*\)", body) is not None and re.search(r"\bwhile\b", body) is None


def check_tile(frame, joins):
    """Faults of a joined tile frame: its extent around the registration point."""
    regx, regy = int(frame.get("regx")), int(frame.get("regy"))
    w, h = int(frame.get("w")), int(frame.get("h"))
    half = TILE // 2
    sides = {"L": -regx, "R": w - regx, "U": -regy, "D": h - regy}
    faults = []
    for side, reach in sides.items():
        outer = half if side in "RD" else -half
        if abs(reach) > half:
            faults.append(f"side {side} reaches {reach}, beyond the tile")
        elif side in joins and reach != outer:
            faults.append(f"joined side {side} stops at {reach}, not at the tile edge {outer}")
        elif side not in joins and reach == outer:
            faults.append(f"open side {side} touches the tile edge")
    return faults


def check(assets, entries):
    faults = []
    for where, asset, names in entries:
        if os.path.splitext(asset)[1]:
            if not os.path.isfile(os.path.join(assets, asset)):
                faults.append(f"{where}: {asset} is missing")
            continue
        desc = os.path.join(assets, asset + ".xml")
        if not os.path.isfile(desc):
            faults.append(f"{where}: {asset}.xml is missing")
            continue
        seq = ET.parse(desc).getroot()
        if seq.tag != "sequence":
            seq = seq.find("sequence")
        img = seq.find("img") if seq is not None else None
        if img is None or not os.path.isfile(os.path.join(os.path.dirname(desc), img.get("name", ""))):
            faults.append(f"{where}: {asset} has no sheet")
            continue
        frames = [f for f in seq.find("framelist") if f.tag == "frame"]
        script_node = seq.find("script")
        script = script_node.get("luascript", "") if script_node is not None else ""
        bodies = function_bodies(script) if script else {"DoAnim": "frames{1}"}
        for entry in names:
            name, _, joins = entry.partition(":")
            must_end = name.endswith("!")
            name = name.rstrip("!")
            if name not in bodies:
                faults.append(f"{where}: {asset} has no animation {name}")
                continue
            if must_end and not ends(bodies[name]):
                faults.append(f"{where}: {asset} {name} does not end by itself")
            if not joins:
                continue
            index = first_frame(bodies[name], bodies)
            if index is None or not 1 <= index <= len(frames):
                faults.append(f"{where}: {asset} {name} shows no frame")
                continue
            for fault in check_tile(frames[index - 1], joins.replace("-", "")):
                faults.append(f"{where}: {asset} {name}: {fault}")
    return faults


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    entries = [e for path in argv[2:] for e in read_list(path)]
    if not entries:
        print("no entries in the lists", file=sys.stderr)
        return 1
    faults = check(argv[1], entries)
    for fault in faults:
        print(fault)
    print(f"{len(entries)} assets checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
