#!/usr/bin/env python3
"""Fails when code or a window script uses a global setting outside the table.

The table is engine/foundation/TSettingTable.h, one row per key:
  {"key", TSettingType::kFlag, "default", "users"[, true]},
"users" names every library whose code names the key (engine/<lib>,
game/<lib>; "game" for the program's entry) and "scripts" when a window script
reads it. The check fails when
  - Setting("key") or SettingFamily("key") names a key the table lacks, or a
    library that the key's row does not list;
  - a row lists a library that never names the key;
  - a window script reads a key (IsEnabled / GetConfig) the table lacks, or
    one whose row does not list "scripts";
  - code outside the store, the settings file, "options=" and the script
    bridge reads or writes a setting by name, or passes a literal key to a
    by-name function;
  - a key of the table appears as a string literal outside Setting() (a line
    that says "not a setting" is exempt);
  - a TSettingKey or TSettingFamily is built outside the table.

Usage: tools/check-settings.py [root]   (root defaults to the repository)
"""
import os
import re
import sys

TABLE = "engine/foundation/TSettingTable.h"
ROW = re.compile(r'\{"([^"]+)",\s*TSettingType::k(\w+),\s*"([^"]*)",\s*"([^"]*)"(,\s*true)?\}')
USE = re.compile(r'\b(Setting|SettingFamily)\(\s*"([^"]*)"\s*\)')
SCRIPT_USE = re.compile(r'\b(IsEnabled|GetConfig)\(\s*"([^"]*)"')
BY_NAME = re.compile(r'\b(SetSettingByName|GetSettingByName|IsEnabledByName|HasSettingByName)\(\s*(TString\(\s*)?"')
BY_NAME_ANY = re.compile(r'\b(SetSettingByName|GetSettingByName|IsEnabledByName|HasSettingByName)\(')
BUILT = re.compile(r'\b(TSettingKey|TSettingFamily)\s*\{')
LITERAL = re.compile(r'"([a-z_0-9]+)"')
# The files that take keys from outside the code: the store itself, the
# settings file, "options=" and the window scripts' bridge.
BY_NAME_FILES = {
    "engine/foundation/TSettings.h",
    "engine/foundation/TSettings.cpp",
    "engine/foundation/TCommandLine.cpp",
    "engine/foundation/TPlatformInit.cpp",
    "engine/ui/TWindowScriptFunctions.cpp",
}


def library_of(path):
    parts = path.split("/")
    if parts[0] in ("engine", "game"):
        return parts[1] if len(parts) > 2 else parts[0]
    return None


def code_files(root):
    for top in ("engine", "game"):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(folder, root).replace(os.sep, "/")
            if rel == "engine/script/lua" or rel.startswith("engine/script/lua/"):
                dirs[:] = []
                continue
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".c")):
                    yield f"{rel}/{name}"


def script_files(root):
    for top in ("assets", "engine", "game"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(folder, root).replace(os.sep, "/")
            for name in sorted(files):
                if name.endswith(".lua"):
                    yield f"{rel}/{name}"


def strip_comment(line):
    # Drops a // comment that does not start inside a string literal.
    quoted = False
    for i, c in enumerate(line):
        if c == '"' and (i == 0 or line[i - 1] != "\\"):
            quoted = not quoted
        elif not quoted and line.startswith("//", i):
            return line[:i]
    return line


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    errors = []
    try:
        with open(os.path.join(root, TABLE), encoding="utf-8") as f:
            table_text = f.read()
    except OSError as e:
        print(f"check-settings: cannot read {TABLE}: {e}")
        return 1
    rows = {}
    for name, kind, default, users, numbered in ROW.findall(table_text):
        if name in rows:
            errors.append(f"{TABLE}: \"{name}\" has two rows")
        rows[name] = {"users": set(users.split()), "numbered": bool(numbered)}
    if not rows:
        errors.append(f"{TABLE}: no rows found")

    seen = {name: set() for name in rows}
    for path in code_files(root):
        if path == TABLE:
            continue
        library = library_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for number, raw in enumerate(lines, 1):
            where = f"{path}:{number}"
            line = strip_comment(raw)
            for kind, name in USE.findall(line):
                row = rows.get(name)
                if row is None:
                    errors.append(f"{where}: the setting \"{name}\" is not in {TABLE}")
                    continue
                seen[name].add(library)
                if library not in row["users"]:
                    errors.append(f"{where}: {library} uses \"{name}\", but its row does not name {library}")
            if BY_NAME.search(line):
                errors.append(f"{where}: a literal key passed by name; use Setting(\"...\")")
            elif BY_NAME_ANY.search(line) and path not in BY_NAME_FILES:
                errors.append(f"{where}: a setting read by name; name it through Setting() and the table")
            if BUILT.search(line):
                errors.append(f"{where}: a setting built outside {TABLE}")
            if "not a setting" in raw:
                continue
            for name in LITERAL.findall(USE.sub("", line)):
                if name in rows:
                    errors.append(f"{where}: the key \"{name}\" spelled out; name it with Setting(\"{name}\")")

    for path in script_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for _, name in SCRIPT_USE.findall(line.split("--", 1)[0]):
                    row = rows.get(name)
                    if row is None:
                        errors.append(f"{path}:{number}: the setting \"{name}\" is not in {TABLE}")
                        continue
                    seen[name].add("scripts")
                    if "scripts" not in row["users"]:
                        errors.append(f"{path}:{number}: a script reads \"{name}\", but its row does not name scripts")

    for name, row in rows.items():
        for library in sorted(row["users"] - seen[name]):
            errors.append(f"{TABLE}: \"{name}\" names {library}, which does not use it")

    for e in errors:
        print(e)
    if errors:
        print("Settings check failed: every setting goes through the table in " + TABLE + ".")
        return 1
    print(f"Settings check passed: {len(rows)} keys.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
