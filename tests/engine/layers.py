#!/usr/bin/env python3
"""Holds the engine's folders to their order: a file includes only headers of
its own folder or of folders listed before it in src/argwright/CMakeLists.txt's
layer list, and the public headers are exactly what the umbrella header
includes, directly or not.

  layers.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"(argwright/[^"]+)"', re.M)


def main():
    src = Path(sys.argv[1]) / "src"
    engine = src / "argwright"
    cmake = (engine / "CMakeLists.txt").read_text(encoding="utf-8")
    layers = re.findall(r"^#   (\w+)/ ", cmake, re.M)
    if len(layers) < 5:
        sys.exit(f"no layer list in {engine}/CMakeLists.txt")
    rank = {name: i for i, name in enumerate(layers)}
    problems = []

    files = [p for p in engine.rglob("*") if p.suffix in {".hpp", ".cpp", ".inc"}]
    for path in files:
        rel = path.relative_to(engine)
        if len(rel.parts) == 1:
            continue  # the umbrella header stands above every layer
        own = rel.parts[0]
        if own not in rank:
            problems.append(f"{rel}: folder {own}/ is not in the layer list")
            continue
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            parts = Path(included).parts
            target = parts[1] if len(parts) > 2 else None
            if target is None:
                problems.append(f"{rel}: includes {included}, which no layer holds")
            elif target not in rank:
                problems.append(f"{rel}: includes {included}, whose folder is not a layer")
            elif rank[target] > rank[own]:
                problems.append(f"{rel}: includes {included}, from {target}/, a layer above {own}/")

    listing = re.search(r"PUBLIC FILE_SET HEADERS BASE_DIRS \S+ FILES(.*?)PRIVATE FILE_SET", cmake, re.S)
    if not listing:
        sys.exit("no public header list in src/argwright/CMakeLists.txt")
    public = {f"argwright/{name}" for name in listing.group(1).split()}
    reached = set()

    def visit(name):
        if name in reached:
            return
        reached.add(name)
        for included in INCLUDE.findall((src / name).read_text(encoding="utf-8")):
            visit(included)

    visit("argwright/argwright.hpp")
    for name in sorted(reached - public):
        problems.append(f"{name}: a public header includes it, but it is not in the public list")
    for name in sorted(public - reached):
        problems.append(f"{name}: listed as public, but the umbrella header does not reach it")

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
