#!/usr/bin/env python3
"""Reads garden save files by the file's byte tables, independently of the
game's code, and fails on anything out of place: every marker where it
belongs, every field at its width, nothing after "FileEnd*" but the optional
trailer "NeedsArisen*" and one i32.

    read_save.py FILE...      exit 0 when every file reads whole

Layout: markers and texts are bytes followed by "*"; i32 little-endian
signed; u8 one byte; nothing aligned.
"""
import struct
import sys


class Bad(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def text(self):
        end = self.data.find(b"*", self.pos, self.pos + 100)
        if end < 0:
            raise Bad("no text ending with '*' at %d" % self.pos)
        value = self.data[self.pos:end].decode("latin-1")
        self.pos = end + 1
        return value

    def marker(self, expected):
        at = self.pos
        word = self.text()
        if word != expected:
            raise Bad("expected %r at %d, found %r" % (expected, at, word))

    def i32(self, count=1):
        need = 4 * count
        if self.pos + need > len(self.data):
            raise Bad("file ends inside an integer at %d" % self.pos)
        values = struct.unpack_from("<%di" % count, self.data, self.pos)
        self.pos += need
        return values[0] if count == 1 else list(values)

    def u8(self, count=1):
        if self.pos + count > len(self.data):
            raise Bad("file ends inside a byte field at %d" % self.pos)
        values = list(self.data[self.pos:self.pos + count])
        self.pos += count
        return values[0] if count == 1 else values

    def flag(self, count=1):
        values = self.u8(count)
        for v in values if count > 1 else [values]:
            if v not in (0, 1):
                raise Bad("flag %d at %d" % (v, self.pos))
        return values


KINDS = {"Hole": 4, "Plant": 2, "Tools": 1, "Garbage": 5, "Building": 3}


def item(r):
    kind = r.text()
    if kind not in KINDS:
        raise Bad("unknown kind %r" % kind)
    x, y = r.i32(2)
    r.i32(4)            # first record
    r.i32(4)            # second record
    r.flag(2)           # dig ordered, refresh mark
    r.i32()             # visitor id
    r.text()            # animation name
    r.text()            # current animation
    r.i32()             # frame
    class_code = r.i32()
    if KINDS[kind] != class_code:
        raise Bad("kind %s with class code %d" % (kind, class_code))
    r.i32(5)            # category, id, attractiveness, stage, shape code
    if r.text() != "":
        raise Bad("spare text not empty")
    r.i32(2)            # last shape code, state
    r.flag()            # update pending
    r.i32(6)            # linked x, y, use state A, B, zone, spare word
    r.flag()            # reserved flag
    r.i32()             # reservation count
    r.flag()            # closing
    layer = r.text()
    if layer not in ("ItemFirst", "ItemExtra"):
        raise Bad("layer %r" % layer)
    if not (0 <= x < 80 and 0 <= y < 80):
        raise Bad("cell (%d, %d)" % (x, y))
    if kind == "Hole":
        r.flag()
        r.i32(6)
    elif kind == "Plant":
        r.flag(3)
        r.i32(8)
        r.flag(6)
        r.i32(2)
        r.text()
        r.text()
        r.i32(9)        # balloon frame, previous stage, 3 counters, counter, 3 deadlines
        r.i32()         # irrigation count
        r.flag(7)
    elif kind == "Tools":
        r.flag()
        r.i32(3)
    elif kind == "Garbage":
        r.text()
    elif kind == "Building":
        r.text()
        r.text()
        r.text()
        r.flag(2)
        r.i32(9)
        r.flag(5)
        r.i32()
        r.flag(2)
    return kind


def read(data, chars=None):
    """Reads a whole file; when given a dict, fills chars["manager"] with the
    visitor manager's four values, chars["markers"] with whether the Npc
    group's markers are there, chars["npcs"] with its nine-field records and
    chars["hud"] with the interface's money, medals, messages, free items and
    the twelve certificates' ten flags, and chars["needsArisen"] with the
    trailer's value (None without it)."""
    if chars is None:
        chars = {}
    r = Reader(data)
    for m in ("FileBegin", "SceneBegin", "GameWindowBegin"):
        r.marker(m)
    r.flag()
    r.i32(6)
    r.marker("GameWindowEnd")
    kinds = []
    word = r.text()
    if word == "ItemsBegin":
        word = r.text()
        while word == "Items":
            kinds.append(item(r))
            word = r.text()
        if word != "ItemsEnd":
            raise Bad("expected 'ItemsEnd', found %r" % word)
        word = r.text()
    if word != "CharsBegin":
        raise Bad("expected 'CharsBegin', found %r" % word)
    r.marker("Player")
    if r.flag():
        r.i32(4)
        r.flag()
        r.i32(3)
    r.text()
    r.i32(2)
    chars["manager"] = r.i32(4)     # total wish, spawn level, its step, spawn count
    word = r.text()
    chars["markers"] = word == "NpcBegin"
    chars["npcs"] = []
    if word == "NpcBegin":
        word = r.text()
        while word == "Npc":
            chars["npcs"].append(r.i32(9))
            word = r.text()
        if word != "NpcEnd":
            raise Bad("expected 'NpcEnd', found %r" % word)
        if not chars["npcs"]:
            raise Bad("an Npc group without records")
        word = r.text()
    if word != "CharsEnd":
        raise Bad("expected 'CharsEnd', found %r" % word)
    r.marker("SceneEnd")
    r.marker("InterfaceBegin")
    r.marker("StatisticsBegin")
    start = r.pos
    r.flag()
    r.i32(74)
    assert r.pos - start == 297
    r.marker("StatisticsEnd")
    r.marker("MapGUIbegin")
    hud = chars["hud"] = {}
    hud["congratulations"] = r.flag(2)      # shown, pending
    hud["bronze"], hud["money"], hud["shown"] = r.i32(3)
    hud["suppress"] = r.flag(2)             # item messages, certificate messages
    r.flag(86)          # 43 shop slots, two flags each
    r.flag(4)
    messages = r.i32()
    if not 0 <= messages <= 18:
        raise Bad("%d messages" % messages)
    hud["messages"] = []
    for _ in range(messages):
        copy, stage, ident, kind, count, week = r.i32(6)
        if copy != count:
            raise Bad("message %d: stage count %d and its copy %d" % (ident, count, copy))
        if not (0 <= ident < 18 and 0 <= stage <= count):
            raise Bad("message %d in stage %d of %d" % (ident, stage, count))
        hud["messages"].append([stage, ident, kind, count, week])
    hud["free"] = []
    for limit in (19, 5):
        count = r.i32()
        if not 0 <= count <= limit:
            raise Bad("%d free items" % count)
        hud["free"].append([r.i32(2) for _ in range(count)])
    r.marker("MapGUIend")
    r.marker("OverviewMainBegin")
    hud["certificates"] = [r.flag(10) for _ in range(12)]
    r.i32(5)
    r.marker("OverviewMainEnd")
    r.marker("InterfaceEnd")
    r.marker("FileEnd")
    chars["needsArisen"] = None
    if r.pos != len(data):
        r.marker("NeedsArisen")
        chars["needsArisen"] = r.i32()
    if r.pos != len(data):
        raise Bad("%d bytes after the end" % (len(data) - r.pos))
    return kinds, len(chars["npcs"])


def compare_main(check, argv, usage):
    """The command of a reader that compares a save with an expected file:
    check(save, expected) lists the problems; exit 0 when there are none."""
    if len(argv) != 2:
        print(usage)
        return 2
    try:
        problems = check(argv[0], argv[1])
    except (Bad, OSError, ValueError) as e:
        problems = [str(e)]
    for p in problems:
        print("%s: %s" % (argv[0], p))
    return 1 if problems else 0


def main(paths):
    failed = 0
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        try:
            kinds, visitors = read(data)
            print("%s: %d bytes, %d items, %d visitors" % (path, len(data), len(kinds), visitors))
        except Bad as e:
            print("%s: %s" % (path, e))
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
