#!/usr/bin/env python3
"""Writes the engine as two files a project can copy in: argwright.hpp, every
public header in the order they include one another, and argwright.cpp,
every source of the library with the headers only the library reads.

  python3 scripts/dropin.py --out DIR [--source src]

A program then includes "argwright.hpp" where it would include any of the
engine's own headers, and compiles argwright.cpp with its other sources
(C++23). The library's sources are those that src/argwright/CMakeLists.txt
lists, in its order.
"""

import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(argwright/[^"]+)"\s*$')
PRAGMA_ONCE = re.compile(r"^\s*#\s*pragma\s+once\s*$")


def sources_of(library_dir):
    """The .cpp files of the add_library call, in its order."""
    text = (library_dir / "CMakeLists.txt").read_text(encoding="utf-8")
    listing = re.search(r"add_library\(\s*\w+\s+STATIC(.*?)\)", text, re.S)
    if not listing:
        sys.exit(f"no add_library(... STATIC ...) in {library_dir}/CMakeLists.txt")
    return [library_dir / name for name in listing.group(1).split() if name.endswith(".cpp")]


class Writer:
    def __init__(self, root):
        self.root = root  # the folder that holds argwright/
        self.emitted = set()
        self.lines = []

    def include(self, name, stack=()):
        """Writes `name` (as written in an include) once, each include of the
        engine inside it replaced by that file where the include stands (a
        table may be included inside a namespace)."""
        if name in self.emitted:
            return
        if name in stack:
            sys.exit("include cycle: " + " -> ".join(stack + (name,)))
        self.emitted.add(name)
        self.lines.append(f"// ---- {name}")
        # A generated table holds constants its includer may not read; in its
        # own file a compiler does not warn of them, in the one source clang does.
        table = not name.endswith((".hpp", ".cpp"))
        if table:
            self.lines += ["#if defined(__clang__)", "#pragma clang diagnostic push",
                           '#pragma clang diagnostic ignored "-Wunused-const-variable"', "#endif"]
        for line in (self.root / name).read_text(encoding="utf-8").split("\n"):
            match = INCLUDE.match(line)
            if match:
                self.include(match.group(1), stack + (name,))
            elif not PRAGMA_ONCE.match(line):
                self.lines.append(line)
        if table:
            self.lines += ["#if defined(__clang__)", "#pragma clang diagnostic pop", "#endif"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--source", default=str(pathlib.Path(__file__).resolve().parent.parent / "src"))
    args = parser.parse_args()
    root = pathlib.Path(args.source)
    library = root / "argwright"
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)

    banner = [
        "// argwright, the command-line engine, as one header and one source, written by",
        "// scripts/dropin.py from the engine's sources: edit those, not this.",
        "// Licensed under the MIT licence; see the LICENSE file of the engine.",
    ]

    # The public headers are those the umbrella header reaches.
    header = Writer(root)
    header.include("argwright/argwright.hpp")
    (out / "argwright.hpp").write_text("\n".join(banner + ["#pragma once", ""] + header.lines) + "\n", encoding="utf-8")

    # The source starts where the header ends: what it holds is not written
    # again, and the headers only the library reads follow on first use.
    source = Writer(root)
    source.emitted = set(header.emitted)
    for path in sources_of(library):
        source.include(str(path.relative_to(root)))
    (out / "argwright.cpp").write_text("\n".join(banner + ['#include "argwright.hpp"', ""] + source.lines) + "\n",
                                     encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
