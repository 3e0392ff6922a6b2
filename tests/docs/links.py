#!/usr/bin/env python3
"""Fails when a Markdown page links to a file of the repository that is not
there (a page renamed, a source moved).

  links.py PAGE.md...
"""

import pathlib
import re
import sys

LINK = re.compile(r"\]\(([^)\s]+)\)")


def main():
    broken = []
    for page in map(pathlib.Path, sys.argv[1:]):
        in_fence = False
        for number, line in enumerate(page.read_text(encoding="utf-8").split("\n"), 1):
            if line.lstrip().startswith("```"):
                in_fence = not in_fence
            if in_fence:
                continue
            for target in LINK.findall(line):
                if re.match(r"^[a-z]+:", target) or target.startswith("#"):
                    continue
                path = (page.parent / target.split("#")[0]).resolve()
                if not path.exists():
                    broken.append(f"{page}:{number}: {target}")
    if broken:
        print("links to nothing:\n  " + "\n  ".join(broken))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
