#!/usr/bin/env python3
"""Runs a program that only parses, on a line that parses and on lines that
end in errors (help among them), and checks that it links none of the
engine's layout code: an error keeps its parts and lays them out only when
it is shown.

  links_no_layout.py PROGRAM
"""
import subprocess
import sys

LAYOUT = [
    "argwright::render_help(",
    "argwright::append_usage(",
    "argwright::append_wrapped(",
    "argwright::Error::render(",
    "argwright::Error::message(",
]


def main():
    program = sys.argv[1]
    cases = [
        (["add", "ann", "-n", "3"], 0, ""),
        (["--help"], 1, "HelpShown\n"),
        (["add"], 1, "RequiredValueMissing\n"),
        (["ad"], 1, "CommandNotRecognized\n"),
        (["add", "ann", "-n", "x"], 1, "ValueInvalid\n"),
    ]
    problems = []
    for words, status, out in cases:
        run = subprocess.run([program, *words], capture_output=True, text=True)
        if run.returncode != status or run.stdout != out:
            problems.append(f"{words}: status {run.returncode}, output {run.stdout!r}; want {status}, {out!r}")
    symbols = subprocess.run(["nm", "-C", program], capture_output=True, text=True, check=True).stdout
    for name in LAYOUT:
        if name in symbols:
            problems.append(f"links {name.rstrip('(')}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
