#!/usr/bin/env python3
"""Feeds tools/include-cycles.py small trees: each must pass or fail as the
case says, and a failure must name the cycle.

Usage: include-cycles-test.py <path of include-cycles.py>
"""
import os
import subprocess
import sys
import tempfile

# A mutual pair of components in engine/ui: each source includes the other's header.
PAIR = {
    'engine/ui/TA.h': '#pragma once\n',
    'engine/ui/TA.cpp': '#include "engine/ui/TA.h"\n#include "engine/ui/TB.h"\n',
    'engine/ui/TB.h': '#pragma once\nclass TA;\n',
    'engine/ui/TB.cpp': '#include "engine/ui/TB.h"\n#include "engine/ui/TA.h"\n',
}

CASES = [
    # (name, files, known list, expected exit, text the output must hold)
    ('one-way uses pass', {
        'engine/ui/TA.h': '#pragma once\n',
        'engine/ui/TA.cpp': '#include "engine/ui/TA.h"\n#include "engine/ui/TB.h"\n',
        'engine/ui/TB.h': '#pragma once\n',
        'engine/ui/TB.cpp': '#include "engine/ui/TB.h"\n',
    }, '', 0, 'passed (0 known'),
    ('a new cycle through the sources fails', PAIR, '', 1, 'engine/ui: include cycle not in tools/include-cycles.txt: TA TB'),
    ('a listed cycle passes', PAIR, '# why\nengine/ui: TB TA\n', 0, 'passed (1 known'),
    ('a cycle grown by a component fails', dict(PAIR, **{
        'engine/ui/TC.h': '#pragma once\n',
        'engine/ui/TC.cpp': '#include "engine/ui/TA.h"\n',
        'engine/ui/TA.cpp': '#include "engine/ui/TB.h"\n#include "engine/ui/TC.h"\n',
    }), 'engine/ui: TA TB\n', 1, 'not in tools/include-cycles.txt: TA TB TC'),
    ('a listed cycle that is gone fails', {
        'engine/ui/TA.h': '#pragma once\n',
        'engine/ui/TA.cpp': '#include "engine/ui/TA.h"\n',
    }, 'engine/ui: TA TB\n', 1, 'engine/ui: listed include cycle is gone or changed'),
    ('angle brackets, includes beside the file and garden subfolders count', {
        'game/world/grid/CGrid.h': '#pragma once\n#include "CGridCell.h"\n',
        'game/world/grid/CGridCell.h': '#pragma once\n',
        'game/world/grid/CGridCell.cpp': '#include <game/world/items/CItem.h>\n',
        'game/world/items/CItem.h': '#pragma once\n',
        'game/world/items/CItem.cpp': '#include "game/world/grid/CGrid.h"\n',
    }, '', 1, 'game/world: include cycle not in tools/include-cycles.txt: grid/CGrid grid/CGridCell items/CItem'),
    ('a class\'s split files count as the class, in any subfolder', {
        'game/world/screen/CWin.h': '#pragma once\n',
        'game/world/screen/CWin.cpp': '#include "game/world/screen/CWin.h"\n',
        'game/world/save/CWinSave.cpp': '#include "game/world/items/CThing.h"\n',
        'game/world/items/CThing.h': '#pragma once\n',
        'game/world/items/CThing.cpp': '#include "game/world/screen/CWin.h"\n',
    }, '', 1, 'game/world: include cycle not in tools/include-cycles.txt: items/CThing screen/CWin'),
    ('a file belongs to the longest class name it starts with', {
        'game/world/screen/CWin.h': '#pragma once\n',
        'game/world/screen/CWinState.h': '#pragma once\n',
        'game/world/screen/CWinStateLists.cpp': '#include "game/world/items/CThing.h"\n',
        'game/world/screen/CWindowed.cpp': '#include "game/world/items/CThing.h"\n',
        'game/world/items/CThing.h': '#pragma once\n',
        'game/world/items/CThing.cpp': '#include "game/world/screen/CWin.h"\n',
    }, '', 0, 'passed (0 known'),
    ('uses across libraries are the layer check\'s concern', {
        'engine/media/TA.h': '#pragma once\n',
        'engine/media/TA.cpp': '#include "engine/ui/TB.h"\n',
        'engine/ui/TB.h': '#pragma once\n',
        'engine/ui/TB.cpp': '#include "engine/media/TA.h"\n',
    }, '', 0, 'passed (0 known'),
]


def run(tool, files, known):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        os.makedirs(os.path.join(root, 'tools'), exist_ok=True)
        with open(os.path.join(root, 'tools', 'include-cycles.txt'), 'w') as f:
            f.write(known)
        done = subprocess.run([sys.executable, tool, root], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    tool = sys.argv[1]
    failures = 0
    for name, files, known, code, text in CASES:
        got, out = run(tool, files, known)
        if got != code or text not in out:
            failures += 1
            print(f'FAIL {name}: exit {got} (wanted {code}), output:\n{out}')
    print(f'{len(CASES) - failures} passed, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
