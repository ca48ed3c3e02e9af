#!/usr/bin/env python3
"""Feeds tools/check-settings.py small trees: a clean one passes, and each
kind of bypass fails with its own message.

Usage: settings-check-test.py <path of check-settings.py>
"""
import os
import subprocess
import sys
import tempfile

TABLE = """inline constexpr TSettingKey kSettingTable[] = {
    {"alpha", TSettingType::kFlag, "", "media"},
    {"beta", TSettingType::kText, "x", "shell scripts"},
    {"fam", TSettingType::kText, "", "media", true},
};
"""
CLEAN = {
    "engine/foundation/TSettingTable.h": TABLE,
    "engine/media/A.cpp": 'bool A() { return IsEnabled(Setting("alpha")) && GetSetting(SettingFamily("fam"), 1).Length(); }\n',
    "game/shell/B.cpp": 'TString B() { return GetSetting(Setting("beta")); }\n'
                        'void Attr(TXmlNode* n) { n->SetAttribute("beta", "1"); }  // not a setting\n',
    "engine/foundation/TCommandLine.cpp": "void Apply(TString k, TString v) { SetSettingByName(k, v); }\n",
    "assets/scripts/s.lua": 'local on = IsEnabled("beta") -- GetConfig("commented")\n',
    "engine/script/lua/vm.cpp": 'const char* k = "alpha";  // the runtime is not engine code\n',
}
# name: (files replaced or added, text the failure names)
CASES = {
    "unlisted key": ({"engine/media/C.cpp": 'int C() { return GetSettingInt(Setting("gamma")); }\n'}, '"gamma" is not in'),
    "library not in the row": ({"engine/ui/D.cpp": 'bool D() { return IsEnabled(Setting("alpha")); }\n'},
                               "but its row does not name ui"),
    "row names a library that does not use it": ({"game/shell/B.cpp": "int B() { return 0; }\n"},
                                                 '"beta" names shell, which does not use it'),
    "script reads an unlisted key": ({"assets/scripts/t.lua": 'local v = GetConfig("delta", "")\n'},
                                     '"delta" is not in'),
    "script reads a key its row does not give scripts": (
        {"engine/ui/builtin/u.lua": 'if IsEnabled("alpha") then end\n'}, "does not name scripts"),
    "by name outside the allowed files": (
        {"engine/media/E.cpp": "TString E(TString n) { return GetSettingByName(n); }\n"}, "a setting read by name"),
    "literal key by name": (
        {"engine/foundation/TCommandLine.cpp": 'void Apply() { SetSettingByName(TString("alpha"), "1"); }\n'},
        "a literal key passed by name"),
    "key spelled out": (
        {"engine/media/F.cpp": 'bool F(TString k) { return k == TString("alpha"); }\n'}, '"alpha" spelled out'),
    "key built outside the table": (
        {"game/shell/G.cpp": 'bool G() { return IsEnabled(TSettingKey{"zeta", TSettingType::kFlag, "", ""}); }\n'},
        "built outside"),
    "two rows of one key": (
        {"engine/foundation/TSettingTable.h": TABLE.replace("};", '    {"alpha", TSettingType::kInt, "", "media"},\n};')},
        '"alpha" has two rows'),
}


def run(check, files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    check = sys.argv[1]
    failures = []
    code, out = run(check, CLEAN)
    if code != 0:
        failures.append(f"the clean tree failed:\n{out}")
    for name, (changes, expected) in CASES.items():
        code, out = run(check, {**CLEAN, **changes})
        if code == 0:
            failures.append(f"{name}: passed\n{out}")
        elif expected not in out:
            failures.append(f"{name}: failed without saying {expected!r}:\n{out}")
    code, out = run(check, {})
    if code == 0 or "cannot read" not in out:
        failures.append(f"a tree without the table: {code}\n{out}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
