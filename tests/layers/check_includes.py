#!/usr/bin/env python3
"""Holds the include matrix of the source tree.

An area includes its own headers and those of the areas below it; a core file (src/<area>/*.h, *.cpp) includes
no windows (no forms header, no Qt header outside QtCore); the program areas never include each other, and each
program's main includes only its own program area and what lies below. Prints every include that crosses the
matrix as file:line: include, and exits 1 when there is one.

Usage: check_includes.py [--root DIR] [--qt-include DIR[:DIR...]]
"""
import argparse
import glob
import os
import re
import sys

# Lower areas first; the program areas share the top rank and never include each other.
AREA_RANK = {
    "platform": 0,
    "config": 1,
    "link": 2,
    "calibration": 3,
    "program": 4,
    "ui2d": 5,
    "ui3d": 5,
    "zendar": 5,
}

# Each program's main belongs to its program area.
APP_AREA = {
    "ViretoGAS": "ui2d",
    "Sorvik": "ui3d",
    "Zendar": "zendar",
}

# Crossings that wait for a larger redesign: (file, included header) -> why it is still there.
# An entry here is a known debt, never a rule; remove it with the crossing.
ALLOWED = {}

# Qt modules without windows that core code may use: QtNetwork holds Qt's key derivation (the access code).
CORE_QT_MODULES = ("QtCore", "QtNetwork")

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Qt\w*/)?(Q\w+|q\w+\.h)$")


class Unit:
    """Where a file sits: its area and whether it is core (window-free) code."""

    def __init__(self, area, core):
        self.area = area
        self.core = core


def unit_of_source(rel):
    parts = rel.split("/")
    if parts[0] == "src" and len(parts) >= 3 and parts[1] in AREA_RANK:
        return Unit(parts[1], core=len(parts) == 3)
    if parts[0] == "apps" and len(parts) >= 3 and parts[1] in APP_AREA:
        return Unit(APP_AREA[parts[1]], core=False)
    return None


def unit_of_include(header):
    parts = header.split("/")
    if len(parts) >= 2 and parts[0] in AREA_RANK:
        return Unit(parts[0], core=len(parts) == 2)
    return None


def find_qtcore(qt_include):
    candidates = []
    for entry in qt_include:
        candidates += [entry, os.path.join(entry, "QtCore")]
    candidates += glob.glob("/usr/include/*/qt6/QtCore") + glob.glob("/usr/include/qt6/QtCore")
    for path in candidates:
        if os.path.basename(os.path.normpath(path)) == "QtCore" and os.path.isdir(path):
            return path
    return None


def qt_gui_header(header, qtcore_dir):
    """True for a Qt header of a module that core code may not use."""
    match = QT_HEADER.match(header)
    if not match:
        return False
    module = match.group(1)
    if module:
        return module.rstrip("/") not in CORE_QT_MODULES
    modules_dir = os.path.dirname(os.path.normpath(qtcore_dir))
    return not any(os.path.exists(os.path.join(modules_dir, m, header)) for m in CORE_QT_MODULES)


def crossing(source, target):
    """Why an include of `target` from `source` crosses the matrix, or None."""
    if source.area != target.area:
        if AREA_RANK[target.area] == AREA_RANK[source.area]:
            return "the program areas never include each other"
        if AREA_RANK[target.area] > AREA_RANK[source.area]:
            return f"{source.area} lies below {target.area}"
    if source.core and not target.core:
        return "core code includes no windows"
    return None


def source_files(root):
    for top in ("src", "apps"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def check(root, qtcore_dir):
    offences = []
    used_allowances = set()
    for rel, path in sorted(source_files(root)):
        source = unit_of_source(rel)
        if source is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as file:
            for number, line in enumerate(file, 1):
                match = INCLUDE_LINE.match(line)
                if not match:
                    continue
                header = match.group(2).strip()
                target = unit_of_include(header)
                if target is not None:
                    reason = crossing(source, target)
                elif source.core and match.group(1) == "<" and qt_gui_header(header, qtcore_dir):
                    reason = "core code includes no Qt module with windows"
                else:
                    reason = None
                if reason is None:
                    continue
                if (rel, header) in ALLOWED:
                    used_allowances.add((rel, header))
                    continue
                offences.append(f"{rel}:{number}: {line.strip()}  ({reason})")
    stale = sorted(set(ALLOWED) - used_allowances)
    return offences, stale


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--qt-include", default="", help="Qt include folders, ':'-separated")
    args = parser.parse_args()
    qtcore_dir = find_qtcore([p for p in args.qt_include.split(":") if p])
    if qtcore_dir is None:
        print("QtCore's include folder not found; give it with --qt-include", file=sys.stderr)
        return 2
    root = os.path.normpath(args.root)
    offences, stale = check(root, qtcore_dir)
    for offence in offences:
        print(offence)
    for rel, header in stale:
        print(f"{rel}: allowed include {header} is gone; remove its entry")
    if offences or stale:
        print(f"{len(offences)} include(s) cross the layers, {len(stale)} stale allowance(s)")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
