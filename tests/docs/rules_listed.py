#!/usr/bin/env python3
"""Fails unless the guide's page of checks lists every rule of the grammar
checks with the very words its static assertion states, and every mismatch
a record can have with its command.

  rules_listed.py --validate src/argwright/check/validate.hpp \
      --binding src/argwright/records/record_binding.hpp --page docs/checks.md
"""

import argparse
import re
import sys


def rules(validate):
    text = open(validate, encoding="utf-8").read()
    start = text.index("#define ARGWRIGHT_GRAMMAR_RULES(RULE)")
    end = text.index("\n\n", start)
    body = text[start:end].replace("\\\n", "\n")
    body = re.sub(r"/\*.*?\*/", "", body, flags=re.S)
    found = []
    for match in re.finditer(r'RULE\(\s*(k\w+)\s*,\s*k\w+\s*,((?:\s*"(?:[^"\\]|\\.)*")+)\s*\)', body):
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', match.group(2))
        found.append((match.group(1), "".join(literals).replace('\\"', '"')))
    return found


def mismatches(binding):
    text = open(binding, encoding="utf-8").read()
    body = text[text.index("enum class Mismatch {"):]
    body = body[:body.index("};")]
    return [name for name in re.findall(r"^\s*(k\w+),", body, flags=re.M) if name != "kNone"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--validate", required=True)
    parser.add_argument("--binding", required=True)
    parser.add_argument("--page", required=True)
    args = parser.parse_args()
    page = open(args.page, encoding="utf-8").read()
    missing = []
    listed = rules(args.validate)
    if len(listed) < 10:
        sys.exit(f"read only {len(listed)} rules from {args.validate}: has the list changed shape?")
    for name, text in listed:
        if f"| `{name}` | {text} |" not in page:
            missing.append(f"the rule {name}, stated as: {text}")
    for name in mismatches(args.binding):
        if f"| `{name}` |" not in page:
            missing.append(f"the mismatch {name}")
    if missing:
        print(f"{args.page} does not list:\n  " + "\n  ".join(missing))
        return 1
    print(f"{args.page} lists the {len(listed)} rules and the mismatches")
    return 0


if __name__ == "__main__":
    sys.exit(main())
