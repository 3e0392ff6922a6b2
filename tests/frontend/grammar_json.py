#!/usr/bin/env python3
"""The grammar as JSON: it validates against its schema, the schema refuses
broken documents, and the document agrees with the parser. Every command it
lists parses with its required arguments given and fails as declared without
each of them; options, short names, aliases and defaults are accepted as
listed; arguments come in the order help shows them.

    grammar_json.py <kiv-grammar.json> <kiv-grammar.schema.json> <kiv program>
"""
import copy
import json
import os
import subprocess
import sys

import jsonschema

document_path, schema_path, program = sys.argv[1:4]
with open(document_path, encoding="utf-8") as f:
    document = json.load(f)
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)

failures = []
checks = 0


def check(condition, what):
    global checks
    checks += 1
    if not condition:
        failures.append(what)


jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
errors = list(validator.iter_errors(document))
check(not errors, "the document does not validate: %s" % [e.message for e in errors[:3]])


# Documents the schema must refuse: each breaks one rule of the format.
def first_argument(doc):
    return next(a for c in doc["commands"] for a in c["arguments"])


def first_option(doc):
    return next(a for c in doc["commands"] for a in c["arguments"] if a["kind"] == "option")


def first_positional(doc):
    return next(a for c in doc["commands"] for a in c["arguments"] if a["kind"] == "positional")


tamperings = {
    "argument without a kind": lambda d: first_argument(d).pop("kind"),
    "unknown value type": lambda d: first_argument(d).update(value_type="float"),
    "positional with a long name": lambda d: first_positional(d).update(long="x"),
    "two-letter short name": lambda d: first_option(d).update(short="ab"),
    "unknown field": lambda d: d["commands"][0].update(extra=1),
    "no commands": lambda d: d.update(commands=[]),
    "empty path": lambda d: d["commands"][0].update(path=[]),
    "required given as text": lambda d: first_argument(d).update(required="yes"),
}
for name, tamper in tamperings.items():
    broken = copy.deepcopy(document)
    tamper(broken)
    check(not validator.is_valid(broken), "the schema accepts a document with " + name)


def run(words):
    env = {k: v for k, v in os.environ.items() if k not in ("COMPLETE", "NO_COLOR", "CLICOLOR_FORCE")}
    done = subprocess.run([program] + words, capture_output=True, text=True, env=env)
    return done.returncode, done.stdout, done.stderr


def sample(arg):
    return {"u64": "7", "u32": "7", "path": "/tmp/some-file", "text": "v"}.get(arg["value_type"], "v")


def spelled(arg, use_short=False):
    """The words that give `arg` a value (or set it, for a flag)."""
    if arg["kind"] in ("positional", "trailing"):
        return [sample(arg)]
    name = "-" + arg["short"] if use_short else "--" + arg["long"]
    return [name] if arg["kind"] == "flag" else [name, sample(arg)]


def required_words(arguments, leave_out=None):
    words = []
    for arg in arguments:
        if arg is leave_out:
            if arg["kind"] in ("positional", "trailing"):
                break  # later positionals would move into its place
            continue
        if arg["required"]:
            words += spelled(arg)
    return words


commands = document["commands"]
check(commands[0]["path"] == [document["program"]], "the root comes first")
paths = [tuple(c["path"]) for c in commands]
check(len(set(paths)) == len(paths), "a command is listed twice")

for command in commands:
    path = command["path"][1:]
    where = " ".join(command["path"])
    code, out, err = run(path + ["--help"])
    check(code == 0, where + " --help fails")
    help_text = out

    # Declaration order: help lists the arguments in the same order.
    at = -1
    for arg in command["arguments"]:
        shown = "--" + arg["long"] if arg["long"] else arg["value_name"]
        found = help_text.find(shown, max(at, 0) if arg["long"] else 0)
        check(found >= 0, "%s --help does not show %s" % (where, shown))
        if arg["long"]:
            check(found > at, "%s: %s is out of declaration order" % (where, shown))
            at = found

    if command["subcommands"]:
        for name in command["subcommands"]:
            check(("\n  " + name + " ") in help_text, "%s --help does not list %s" % (where, name))
        code, out, err = run(path)
        if command["subcommand_required"]:
            check(code == 2, where + " alone does not fail with status 2")
        continue

    base = path + required_words(command["arguments"])
    code, parsed, err = run(base)
    check(code == 0, "%s fails with its required arguments: %s %s" % (where, base, err.strip()))

    for arg in command["arguments"]:
        if arg["required"]:
            words = path + required_words(command["arguments"], leave_out=arg)
            code, out, err = run(words)
            shown = "--" + arg["long"] if arg["long"] else "<" + arg["value_name"] + ">"
            check(code == 2 and "required arguments were not provided" in err and shown in err,
                  "%s without %s: status %d, %s" % (where, shown, code, err.strip()[:200]))
        elif arg["kind"] in ("option", "flag"):
            code, out, err = run(base + spelled(arg))
            check(code == 0, "%s does not accept %s: %s" % (where, spelled(arg), err.strip()[:200]))
        if arg["short"]:
            code, out, err = run(path + required_words([a for a in command["arguments"] if a is not arg])
                                 + spelled(arg, use_short=True))
            check(code == 0, "%s does not accept -%s" % (where, arg["short"]))
        if arg["default"] is not None:
            check(arg["default"] in parsed or ('"%s"' % arg["default"]) in parsed,
                  "%s: the default %s of %s is not in %s" % (where, arg["default"], arg["id"], parsed.strip()))

    for alias in command["aliases"]:
        code, out, err = run(path[:-1] + [alias] + base[len(path):])
        check(code == 0 and out == parsed, "%s: the alias %s does not parse as the name" % (where, alias))

print("grammar JSON: %d commands, %d checks, %d failed" % (len(commands), checks, len(failures)))
for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
