#!/usr/bin/env python3
"""Fails when the include cycles inside a library are not the known ones.

A component is a class: its header and every source named after it, alone or
with a suffix (TWindow.h, TWindow.cpp and TWindowDraw.cpp; CGameWindow.h with
CGameWindowDraw.cpp and CGameWindowClick.cpp, in any subfolder of a garden
library). A file whose name starts with several header names belongs to the
longest (CGameWindowStateLists.cpp to CGameWindowState, not CGameWindow); a
file named after no header is a component of its own. Component A uses B when
a file of A includes a file of B. Inside
each library, components that use each other in a ring form a cycle: none of
them can be understood, tested or changed without the others. The cycles that
remain, and why, are listed in tools/include-cycles.txt, one a line:

    engine/ui: TWindow TWindowManager ...

The check fails on a cycle that is not listed (new, or grown by a component)
and on a listed cycle that is gone or smaller (the list must stay true: remove
or shorten its line).

Usage: include-cycles.py [ROOT]   (ROOT: the top of the tree, by default the
folder above this script's)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
SOURCES = ('.h', '.hpp', '.c', '.cpp')
# Libraries whose subfolders belong to them (the garden libraries).
WITH_SUBFOLDERS = ('game/shell', 'game/world', 'game/inhabitants', 'game/interface')


def libraries(root):
    """Each library folder with its source files (paths relative to root)."""
    libs = {}
    for top in ('platform', 'engine', 'game', 'tools'):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            rel = os.path.relpath(folder, root)
            owner = next((g for g in WITH_SUBFOLDERS if rel.startswith(g + '/')), rel)
            sources = [os.path.join(rel, f) for f in sorted(files) if f.endswith(SOURCES)]
            if sources:
                libs.setdefault(owner, []).extend(sources)
    return libs


def components(lib, files):
    """Each file's component: the class it is named after (see above)."""
    own = {f: os.path.splitext(os.path.relpath(f, lib))[0] for f in files}
    classes = {}  # a header's name -> its component
    for f in files:
        if f.endswith(('.h', '.hpp')):
            classes.setdefault(os.path.basename(own[f]), own[f])

    def owner(f):
        name = os.path.basename(own[f])
        if name in classes:
            return classes[name]
        # The longest header name the file's name starts with, a suffix after
        # it starting with a capital letter.
        best = max((c for c in classes if name.startswith(c) and name[len(c)].isupper()), key=len, default=None)
        return classes[best] if best else own[f]

    return {f: owner(f) for f in files}


def cycles_of(root, lib, files):
    """The cycles of one library: sorted lists of component names."""
    component = components(lib, files)
    known = set(files)
    uses = {c: set() for c in component.values()}
    for f in files:
        with open(os.path.join(root, f), encoding='utf-8', errors='replace') as text:
            for name in INCLUDE.findall(text.read()):
                # From the top of the tree, else beside the including file.
                for target in (os.path.normpath(name), os.path.normpath(os.path.join(os.path.dirname(f), name))):
                    if target in known:
                        if component[target] != component[f]:
                            uses[component[f]].add(component[target])
                        break
    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(uses):
        if start in index:
            continue
        work = [(start, iter(sorted(uses[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(uses[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                ring = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    ring.append(member)
                    if member == node:
                        break
                if len(ring) > 1:
                    found.append(sorted(ring))
    return found


def read_known(path):
    known = set()
    if not os.path.exists(path):
        return known
    with open(path, encoding='utf-8') as text:
        for number, line in enumerate(text, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            lib, sep, members = line.partition(':')
            if not sep or len(members.split()) < 2:
                sys.exit(f'{path}:{number}: expected "library: Component Component ..."')
            known.add((lib.strip(), tuple(sorted(members.split()))))
    return known


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    known_path = os.path.join(root, 'tools', 'include-cycles.txt')
    found = set()
    for lib, files in sorted(libraries(root).items()):
        for ring in cycles_of(root, lib, files):
            found.add((lib, tuple(ring)))
    known = read_known(known_path)
    failed = False
    for lib, ring in sorted(found - known):
        print(f'{lib}: include cycle not in tools/include-cycles.txt: {" ".join(ring)}')
        failed = True
    for lib, ring in sorted(known - found):
        print(f'{lib}: listed include cycle is gone or changed, update tools/include-cycles.txt: {" ".join(ring)}')
        failed = True
    if failed:
        print('Include cycle check failed: break the new cycle (a forward declaration, a split header or a '
              'small interface), or list it with the reason it must stay.')
        return 1
    print(f'Include cycle check passed ({len(found)} known cycles).')
    return 0


if __name__ == '__main__':
    sys.exit(main())
