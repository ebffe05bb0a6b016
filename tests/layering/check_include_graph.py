#!/usr/bin/env python3
"""Fails when the sources' includes point the wrong way between folders.

Two rules, each printed with the includes that break it:
  - nothing under the core folders (crypto, biometric, pdfscan, components,
    their subfolders included) includes a file from app, export or cli;
  - the graph of folders (every folder its own node, so each qt/ subfolder
    and app/gui stand apart from the folder above them) has no cycle.

Usage: check_include_graph.py SOURCE_ROOT   (the src folder)
"""
import os
import re
import sys

CORE = ("crypto", "biometric", "pdfscan", "components")
ABOVE_CORE = ("app", "export", "cli")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def top_folder(folder):
    return folder.split("/", 1)[0]


def read_includes(root):
    """(including file, line number, folder of the file, folder of the included file)."""
    found = []
    for directory, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            source = os.path.relpath(path, root)
            folder = os.path.dirname(source)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    # Project includes name their folder below src; a bare name
                    # is a file beside the includer.
                    if os.path.isfile(os.path.join(root, target)):
                        included = os.path.normpath(target)
                    elif os.path.isfile(os.path.join(directory, target)):
                        included = os.path.normpath(os.path.join(folder, target))
                    else:
                        continue  # not ours (a system or tool header)
                    found.append((source, number, folder, os.path.dirname(included), target))
    return found


def core_violations(includes):
    return [i for i in includes
            if top_folder(i[2]) in CORE and top_folder(i[3]) in ABOVE_CORE]


def find_cycle(edges):
    """One cycle of the folder graph as a list of folders, or None."""
    state = {}  # folder -> 1 while on the walk's path, 2 once finished
    path = []

    def visit(node):
        state[node] = 1
        path.append(node)
        for successor in sorted(edges.get(node, ())):
            if state.get(successor) == 1:
                return path[path.index(successor):] + [successor]
            if successor not in state:
                cycle = visit(successor)
                if cycle:
                    return cycle
        path.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_include_graph.py SOURCE_ROOT", file=sys.stderr)
        return 2
    includes = read_includes(argv[1])
    failed = False

    for source, number, _, _, target in core_violations(includes):
        print(f"{source}:{number}: core code includes \"{target}\" from above it")
        failed = True

    edges = {}
    witnesses = {}
    for source, number, folder, included_folder, target in includes:
        if folder == included_folder:
            continue
        edges.setdefault(folder, set()).add(included_folder)
        witnesses.setdefault((folder, included_folder), []).append(f"{source}:{number}: \"{target}\"")
    cycle = find_cycle(edges)
    if cycle:
        print("folders include each other in a cycle: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            shown = witnesses[(a, b)]
            for witness in shown[:3]:
                print(f"  {a} -> {b}  {witness}")
            if len(shown) > 3:
                print(f"  {a} -> {b}  and {len(shown) - 3} more")
        failed = True

    if not failed:
        print(f"{len(includes)} includes checked: the core stays below app, export and cli,"
              " and the folders form no cycle")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
