#!/usr/bin/env python3
"""Writes kiv's own grammar for the peer parsers (CLI11 and clap 4) from the
grammar as data that `kiv_grammar_data` reads out of the declared tables
(hidden commands and aliases included, which some of the lines use), with
the argument lists of bench/cases.hpp and whether kiv accepts each (asked of
the `kiv` program itself), so that the peers are measured on the lines kiv is.

  gen_kiv_peers.py --json kiv-grammar-all.json --cases bench/cases.hpp --kiv PATH/kiv
                   [--cli11 OUT.cpp] [--clap OUT.rs]
"""

import argparse
import json
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_peers  # noqa: E402
from gen_grammar import Arg, Command, write_if_changed  # noqa: E402


def arg_of(a):
    kind = {"flag": "flag", "trailing": "trailing"}.get(a["kind"], "single")
    vtype = "flag" if kind == "flag" else a["value_type"]
    return Arg(a["id"], kind, vtype, long=a["long"], short=a["short"], required=a["required"], default=a["default"])


def tree(grammar):
    """The commands of the document as gen_grammar's Command tree, in its order."""
    by_path = {}
    root = None
    for entry in grammar:
        path = tuple(entry["path"])
        c = Command(path[-1], len(path) - 1)
        c.args = [arg_of(a) for a in entry["arguments"]]
        c.aliases = [(alias["name"], alias["shown"]) for alias in entry["aliases"]]
        c.hidden = entry["hidden"]
        c.required_sub = entry["subcommand_required"]
        by_path[path] = c
        if len(path) == 1:
            root = c
        else:
            by_path[path[:-1]].subs.append(c)
    for i, c in enumerate(root.all()):
        c.index = i
    return root


def cases(path):
    """The argument lists of cases.hpp, in order."""
    with open(path) as f:
        return re.findall(r'^\s*"(kiv[^"]*)",', f.read(), re.M)


def accepted(kiv, line):
    words = line.split(" ")
    run = subprocess.run([kiv] + words[1:], stdin=subprocess.DEVNULL, capture_output=True,
                         env={k: v for k, v in os.environ.items() if k != "COMPLETE"})
    return run.returncode == 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--json", required=True)
    p.add_argument("--cases", required=True)
    p.add_argument("--kiv", required=True)
    p.add_argument("--cli11")
    p.add_argument("--clap")
    args = p.parse_args()
    with open(args.json) as f:
        root = tree(json.load(f))
    lines = [(line, "ok" if accepted(args.kiv, line) else "!rejected", "kiv case") for line in cases(args.cases)]
    for path, write in ((args.cli11, write_cli11), (args.clap, write_clap)):
        if path:
            write_if_changed(path, lambda f, write=write: write(f, root, lines))


def write_cli11(out, root, lines):
    gen_peers.write_cli11(out, "kiv", root, lines)


def write_clap(out, root, lines):
    gen_peers.write_clap(out, "kiv", root, lines)


if __name__ == "__main__":
    main()
