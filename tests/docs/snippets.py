#!/usr/bin/env python3
"""Keeps the code in the guide and the README true.

  snippets.py extract --out DIR --root SRC FILE.md...
      Writes every ```cpp block of the files as translation units under DIR,
      every checked ```console block as a list of commands and their expected
      output, and DIR/snippets.cmake, which declares a target for each unit
      (kiv_doc_snippet), a test for each console block (kiv_doc_run) and
      one for each block that must not compile (kiv_doc_compile_error).
      --program NAME names a program built elsewhere that console blocks
      may run.

  snippets.py compile-error --expect FILE -- COMPILER ARG...
      Fails unless the compiler refuses the unit and prints every line of
      FILE (each trimmed, as a substring of its output).

  snippets.py run --bin DIR... --expect FILE
      Runs the commands of one console block with the DIRs first on PATH and
      compares what each prints (standard output and error, interleaved as
      written) with the block.

How a block is read is said by an HTML comment on the line just above its
fence, which Markdown does not show:

  <!-- compile: program NAME -->   a whole program, built as NAME
  <!-- compile: fragment -->       statements: they go inside a function, and
                                   its #include lines go above it
  <!-- compile: error -->          must not compile; the ```text blocks after it
                                   marked <!-- diagnostic: g++ --> or
                                   <!-- diagnostic: clang --> hold lines that
                                   compiler's output must contain
  <!-- compile: continue -->       joins the unit of the block before it in
                                   the same file (the unit keeps its kind;
                                   `continue program NAME` makes it a program)
  <!-- run: NAME -->               above a ```console block: each line
                                   starting with "$ " is run by bash, and the
                                   lines after it, up to the next "$ ", are
                                   what it prints

A ```cpp block with no comment is a translation unit of its own, compiled
but not linked. Further lines inside the compile comment are code the reader
need not see, put before the block (declarations a fragment uses).
"""

import argparse
import os
import pathlib
import re
import subprocess
import sys

FENCE = re.compile(r"^(\s*)```(\S*)\s*$")
DIRECTIVE = re.compile(r"^\s*<!--\s*(compile|run|diagnostic):\s*(.*?)\s*(-->)?\s*$")


class Unit:
    def __init__(self, doc, line, kind, name):
        self.doc = doc
        self.first_line = line
        self.kind = kind  # "object", "program", "fragment" or "error"
        self.diagnostics = {}  # compiler ("g++" or "clang") -> expected lines
        self.name = name
        self.parts = []  # (hidden lines, start line of the block, block lines)


def read_blocks(path):
    """Yields (directive, directive body lines, fence info, start line, lines)."""
    lines = path.read_text(encoding="utf-8").split("\n")
    i = 0
    while i < len(lines):
        match = FENCE.match(lines[i])
        if not match:
            i += 1
            continue
        indent, info = match.group(1), match.group(2)
        start = i + 1
        j = start
        while j < len(lines) and not re.match(r"^\s*```\s*$", lines[j]):
            j += 1
        body = [line[len(indent):] if line.startswith(indent) else line.lstrip() for line in lines[start:j]]
        directive, hidden = find_directive(lines, i)
        yield directive, hidden, info, start + 1, body
        i = j + 1


def find_directive(lines, fence):
    """The compile/run comment ending on the line above the fence, if any."""
    k = fence - 1
    if k < 0 or not lines[k].rstrip().endswith("-->"):
        return None, []
    end = k
    while k >= 0 and "<!--" not in lines[k]:
        k -= 1
    if k < 0:
        return None, []
    match = DIRECTIVE.match(lines[k])
    if not match:
        return None, []
    hidden = [] if k == end else [line for line in lines[k + 1:end]]
    if k != end:
        closing = lines[end].rstrip()[:-3].rstrip()
        if closing:
            hidden.append(closing)
    return (match.group(1), match.group(2).split()), hidden


def hoist_includes(lines):
    includes = [line for line in lines if line.lstrip().startswith("#include")]
    # An include leaves an empty line behind, so the lines keep their numbers.
    rest = ["" if line.lstrip().startswith("#include") else line for line in lines]
    return includes, rest


def render(unit, root):
    doc = os.path.relpath(unit.doc, root)
    out = [f"// Written from {doc} by tests/docs/snippets.py; edit the Markdown, not this."]
    includes = []
    bodies = []
    for hidden, start, block in unit.parts:
        if unit.kind == "fragment":
            hidden_includes, hidden = hoist_includes(hidden)
            block_includes, block = hoist_includes(block)
            includes += hidden_includes + block_includes
        bodies.append((len(hidden), start, hidden + block))
    out += includes
    if unit.kind == "fragment":
        out.append(f"[[maybe_unused]] static void {unit.name}() {{")
    for hidden_count, start, rest in bodies:
        # Diagnostics name the Markdown file and the line in it; hidden lines
        # are numbered as if they stood just above the fence.
        out.append(f'#line {max(start - hidden_count, 1)} "{doc}"')
        out += rest
    if unit.kind == "fragment":
        out.append("}")
    return "\n".join(out) + "\n"


def extract(args):
    out_dir = pathlib.Path(args.out)
    out_dir.mkdir(parents=True, exist_ok=True)
    root = pathlib.Path(args.root)
    units = []
    runs = []
    programs = set(args.program)
    for doc in args.files:
        path = pathlib.Path(doc)
        stem = re.sub(r"[^A-Za-z0-9]+", "_", os.path.relpath(path, root).removesuffix(".md")).strip("_").lower()
        last = None
        for directive, hidden, info, start, block in read_blocks(path):
            where = f"{path}:{start - 1}"
            language = info.split(",")[0]
            if language == "cpp":
                kind, name, cont = "object", None, False
                if directive and directive[0] == "run":
                    sys.exit(f"{where}: a run comment stands above a cpp block")
                if directive:
                    words = list(directive[1])
                    if words and words[0] == "continue":
                        cont = True
                        words = words[1:]
                    if words[:1] == ["program"] and len(words) == 2:
                        kind, name = "program", words[1]
                    elif words == ["fragment"]:
                        kind = "fragment"
                    elif words == ["error"]:
                        kind = "error"
                    elif words:
                        sys.exit(f"{where}: cannot read the compile comment: {' '.join(directive[1])}")
                if cont:
                    if last is None:
                        sys.exit(f"{where}: `continue` with no cpp block before it in the file")
                    if kind == "program":
                        last.kind, last.name = "program", name
                    last.parts.append((hidden, start, block))
                    continue
                unit = Unit(path, start, kind, name or f"{stem}_{start}")
                unit.parts.append((hidden, start, block))
                units.append(unit)
                last = unit
            elif directive and directive[0] == "diagnostic":
                compiler = directive[1][0] if len(directive[1]) == 1 else ""
                if compiler not in ("g++", "clang"):
                    sys.exit(f"{where}: `diagnostic: g++` or `diagnostic: clang`")
                if last is None or last.kind != "error":
                    sys.exit(f"{where}: a diagnostic with no `compile: error` block before it")
                last.diagnostics[compiler] = [line.strip() for line in block if line.strip()]
            elif directive and directive[0] == "run":
                if language != "console" or len(directive[1]) != 1:
                    sys.exit(f"{where}: `run: NAME` goes above a console block")
                runs.append((path, start, directive[1][0], block))
            elif directive:
                sys.exit(f"{where}: a {directive[0]} comment above a {language or 'plain'} block")

    cmake = ["# Written by tests/docs/snippets.py."]
    for unit in units:
        if unit.kind == "program":
            if unit.name in programs:
                sys.exit(f"{unit.doc}:{unit.first_line}: a second program named {unit.name}")
            programs.add(unit.name)
        source = out_dir / f"{unit.name if unit.kind != 'program' else 'program_' + unit.name}.cpp"
        text = render(unit, root)
        if not source.exists() or source.read_text(encoding="utf-8") != text:
            source.write_text(text, encoding="utf-8")
        if unit.kind == "error":
            expected = []
            for compiler in ("g++", "clang"):
                lines = unit.diagnostics.get(compiler, [])
                expect = out_dir / f"{unit.name}.{compiler}.txt"
                expect.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
                expected.append(f'"{expect}"')
            cmake.append(f'kiv_doc_compile_error({unit.name} "{source}" {" ".join(expected)})')
        else:
            cmake.append(f'kiv_doc_snippet({unit.name} {unit.kind} "{source}")')
    for path, start, program, block in runs:
        if program not in programs:
            sys.exit(f"{path}:{start}: no cpp block builds the program {program}")
        expect = out_dir / f"run_{program}_{os.path.basename(path).removesuffix('.md')}_{start}.txt"
        expect.write_text("\n".join(block) + "\n", encoding="utf-8")
        name = f"{os.path.relpath(path, root)}:{start}"
        cmake.append(f'kiv_doc_run("{name}" {program} "{expect}")')
    text = "\n".join(cmake) + "\n"
    listing = out_dir / "snippets.cmake"
    if not listing.exists() or listing.read_text(encoding="utf-8") != text:
        listing.write_text(text, encoding="utf-8")


def run(args):
    lines = pathlib.Path(args.expect).read_text(encoding="utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    steps = []
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        elif not steps:
            sys.exit(f"{args.expect}: output before the first command")
        else:
            steps[-1][1].append(line)
    # A fixed, small environment: nothing of the caller's leaks into what the
    # programs print (colour, width, variables a grammar falls back to).
    env = {"PATH": os.pathsep.join(args.bin + ["/usr/bin", "/bin"]), "HOME": os.environ.get("HOME", "/"), "LC_ALL": "C.UTF-8"}
    failed = False
    for command, expected in steps:
        done = subprocess.run(["bash", "-c", command], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                              cwd=args.bin[0])
        got = done.stdout.decode("utf-8", "replace").split("\n")
        if got and got[-1] == "":
            got.pop()
        if got != expected:
            failed = True
            print(f"$ {command}\n--- the guide shows\n" + "\n".join(expected) + "\n--- the program prints\n" + "\n".join(got))
    return 1 if failed else 0


def compile_error(args):
    expected = [line.strip() for line in pathlib.Path(args.expect).read_text(encoding="utf-8").split("\n") if line.strip()]
    # In the C locale the compilers quote with plain apostrophes.
    env = dict(os.environ, LC_ALL="C")
    done = subprocess.run(args.compiler, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    out = done.stdout.decode("utf-8", "replace")
    if done.returncode == 0:
        print(f"compiled, but the guide says it does not:\n{out}")
        return 1
    # Compilers break long lines and indent differently from one version to
    # the next: compare with runs of blanks made one.
    flat = " ".join(out.split())
    missing = [line for line in expected if " ".join(line.split()) not in flat]
    if missing:
        print("not in the compiler's output:\n  " + "\n  ".join(missing) + f"\n--- output\n{out}")
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    ex = sub.add_parser("extract")
    ex.add_argument("--out", required=True)
    ex.add_argument("--root", required=True)
    ex.add_argument("--program", action="append", default=[])
    ex.add_argument("files", nargs="+")
    ru = sub.add_parser("run")
    ru.add_argument("--bin", required=True, action="append")
    ru.add_argument("--expect", required=True)
    ce = sub.add_parser("compile-error")
    ce.add_argument("--expect", required=True)
    ce.add_argument("compiler", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.command == "extract":
        extract(args)
        return 0
    if args.command == "compile-error":
        args.compiler = [word for word in args.compiler if word != "--"]
        return compile_error(args)
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
