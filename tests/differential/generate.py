#!/usr/bin/env python3
"""Random grammars and lines for the differential test of the engine against clap 4.

Writes one grammar a line (JSON Lines) to the output file; each record holds
the grammar as a tree of commands, the environment its lines are parsed in,
and the lines: valid ones walked from the grammar, near-misses made by
changing a valid line a little, and hostile ones made of odd words.

    generate.py --seed 7 --grammars 200 --lines 500 --out grammars.jsonl

A command is {"name", "about", "version", "aliases": [{"name", "shown"}],
"hidden", "subcommand_required", "help_on_empty", "arguments", "groups",
"subcommands"}; an argument has the fields of the engine's grammar JSON
(src/argwright/docs/json.cpp: id, kind, long, short, value_name, value_type,
required, default, choices, env, missing_value, negatable, global, last,
conflicts_with, requires) with its aliases as [{"name", "shown"}] and
"hyphen_values"; a group is {"name", "rule", "ids"}.

What is generated stays within what both tools can express the same way:
no help or version names taken over, no digit short names, choices only on
text values, variables only on single options outside any relation, and
no relation naming a negatable flag (clap has no `--no-NAME` of its own; the
driver spells it as a second argument).
"""
import argparse
import json
import random
import string

LONG_WORDS = ["all", "name", "level", "force", "file", "color", "mode", "out", "depth", "rate", "tag",
              "quiet", "size", "dry-run", "jobs", "root", "keep", "line", "x.y", "a_b", "fmt", "from",
              "into", "max", "min", "seed", "path", "user", "limit", "cache"]
CMD_WORDS = ["run", "ls", "add", "rm", "get", "set", "push", "pull", "show", "list", "make", "init",
             "sync", "build", "test", "clean", "fetch", "log", "diff", "tag", "x-y", "b.c", "serve", "stop"]
SHORTS = [c for c in string.ascii_letters if c not in "hV"]
TYPES = ["text", "text", "text", "u64", "u32", "i64", "i32", "f64", "path"]
CHOICE_WORDS = ["auto", "always", "never", "fast", "slow", "a", "b-c", "zip", "tar"]
ENV_NAMES = ["DT_A", "DT_B", "DT_C", "DT_D"]
# Hostile and edge words: option look-alikes, empty words, odd numbers.
ODD_WORDS = ["", "-", "--", "---", "-=", "--=", "--=x", "-=x", "=", " ", "-1", "-0", "+5", "010", "1e5",
             "-1e5", ".5", "-.5", "5.", "inf", "-inf", "nan", "0x10", "1_000", "4294967295", "4294967296",
             "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
             "2147483647", "-2147483649", "help", "-h", "--help", "-V", "--version", "--no-", "--no",
             "é", "\u00e9t\u00e9", "a b", "-\u00e9", "--\u00e9", "\u202e", "\t", "x=y", "--x=y=z", "-abc",
             "-" + "a" * 50, "w" * 300, "--help=x", "-h=x", "--version=1"]


def value_for(rng, arg, good=True):
    """A word for the value of `arg`: one it takes, or, with good=False, likely one it refuses."""
    choices = arg.get("choices")
    t = arg["value_type"]
    if good:
        if choices:
            return rng.choice(choices)
        if t == "text":
            return rng.choice(["x", "hello", "a-b", "v1", "é", "1", "two words", "", "=", "a=b"])
        if t == "path":
            return rng.choice(["f.txt", "/tmp/x", "a/b", ".", "-"])
        if t in ("u64", "u32"):
            return rng.choice(["0", "1", "7", "42", "010", "4294967295"] + (["18446744073709551615"] if t == "u64" else []))
        if t in ("i64", "i32"):
            return rng.choice(["0", "5", "-1", "-42", "2147483647", "-2147483648"])
        if t == "f64":
            return rng.choice(["0", "1.5", "-0.5", "1e3", "-2", ".5", "3."])
    if choices:
        return rng.choice(["nope", choices[0].upper(), choices[0] + "x", ""])
    if t in ("u64", "u32"):
        return rng.choice(["-1", "+5", "x", "", "4294967296", "18446744073709551616", "1.5", " 1"])
    if t in ("i64", "i32"):
        return rng.choice(["+5", "x", "", "2147483648", "-9223372036854775809", "1.0", "--1"])
    if t == "f64":
        return rng.choice(["inf", "nan", "+1", "x", "", "1e", "0x1p3", "1,5", "-"])
    if t == "path":
        return ""
    return rng.choice(["\u00e9", "x"])


class Names:
    """Distinct names within a command, and along a path for global options."""

    def __init__(self, taken_long=(), taken_short=(), taken_ids=()):
        self.long = set(taken_long)
        self.short = set(taken_short)
        self.ids = set(taken_ids)

    def new_long(self, rng):
        for _ in range(20):
            w = rng.choice(LONG_WORDS)
            if rng.random() < 0.3:
                w += "-" + rng.choice(LONG_WORDS)
            if w not in self.long and ("no-" + w) not in self.long and not w.startswith("no-"):
                self.long.add(w)
                return w
        return None

    def new_short(self, rng):
        free = [c for c in SHORTS if c not in self.short]
        if not free:
            return None
        c = rng.choice(free)
        self.short.add(c)
        return c

    def new_id(self, base):
        i = base
        n = 2
        while i in self.ids:
            i = f"{base}{n}"
            n += 1
        self.ids.add(i)
        return i


def make_named(rng, names, env_pool):
    """A flag, count, option or repeated option."""
    kind = rng.choices(["flag", "count", "option", "repeated"], [4, 1, 5, 2])[0]
    long = names.new_long(rng) if rng.random() < 0.9 else None
    short = names.new_short(rng) if (long is None or rng.random() < 0.5) else None
    if long is None and short is None:
        short = names.new_short(rng)
        if short is None:
            return None
    arg = {"id": names.new_id((long or short).replace("-", "_").replace(".", "_")), "kind": kind,
           "long": long, "short": short, "value_name": "", "value_type": "flag", "required": False,
           "default": None}
    if long and rng.random() < 0.2:
        alias = names.new_long(rng)
        if alias:
            arg["aliases"] = [{"name": alias, "shown": rng.random() < 0.5}]
    if kind == "flag":
        if long and rng.random() < 0.25:
            arg["negatable"] = True
            names.long.add("no-" + long)
            for a in arg.get("aliases", []):
                names.long.add("no-" + a["name"])
            if rng.random() < 0.5:
                arg["default"] = rng.choice(["true", "false"])
        return arg
    if kind == "count":
        arg["value_type"] = "u64"
        return arg
    t = rng.choice(TYPES)
    arg["value_type"] = t
    arg["value_name"] = arg["id"].upper()
    if t == "text" and rng.random() < 0.3:
        arg["choices"] = rng.sample(CHOICE_WORDS, rng.randint(2, 4))
    if kind == "option":
        r = rng.random()
        if r < 0.15:
            arg["required"] = True
        elif r < 0.45:
            arg["default"] = value_for(rng, arg)
            if arg["default"] == "" and t == "path":
                arg["default"] = "f.txt"
        if rng.random() < 0.12 and not arg["required"]:
            arg["missing_value"] = value_for(rng, arg)
            if t == "path" and arg["missing_value"] == "":
                arg["missing_value"] = "m.txt"
        if rng.random() < 0.15 and env_pool:
            arg["env"] = rng.choice(env_pool)
        if rng.random() < 0.1 and "missing_value" not in arg:
            arg["hyphen_values"] = True
    return arg


def make_positionals(rng, names, has_subcommands):
    if has_subcommands:
        return []
    out = []
    n = rng.choices([0, 1, 2, 3], [3, 4, 3, 1])[0]
    optional_seen = False
    for k in range(n):
        t = rng.choice(TYPES)
        pid = names.new_id(f"p{k}")
        arg = {"id": pid, "kind": "positional", "long": None, "short": None, "value_name": pid.upper(),
               "value_type": t, "required": False, "default": None}
        if t == "text" and rng.random() < 0.2:
            arg["choices"] = rng.sample(CHOICE_WORDS, 3)
        r = rng.random()
        if not optional_seen and r < 0.5:
            arg["required"] = True
        elif r < 0.7:
            arg["default"] = value_for(rng, arg)
            if t == "path" and arg["default"] == "":
                arg["default"] = "d.txt"
            optional_seen = True
        else:
            optional_seen = True
        out.append(arg)
    # A list closes the positionals: among options (positional_list) or trailing.
    if rng.random() < 0.35:
        t = rng.choice(["text", "text", "u32", "i32", "path"])
        kind = rng.choice(["positional_list", "trailing"])
        lid = names.new_id("rest")
        arg = {"id": lid, "kind": kind, "long": None, "short": None, "value_name": lid.upper(),
               "value_type": t, "required": (not optional_seen and rng.random() < 0.3), "default": None}
        out.append(arg)
    elif rng.random() < 0.15:
        lid = names.new_id("tail")
        out.append({"id": lid, "kind": "trailing", "long": None, "short": None, "value_name": "TAIL",
                    "value_type": "text", "required": False, "default": None, "last": True})
    return out


def add_relations(rng, args, groups):
    """Conflicts, requirements and groups among the plain named arguments."""
    plain = [a for a in args if a["kind"] in ("flag", "option", "repeated") and not a.get("negatable")
             and "env" not in a and not a["required"]]
    if len(plain) < 2:
        return
    if rng.random() < 0.3:
        a, b = rng.sample(plain, 2)
        a.setdefault("conflicts_with", []).append(b["id"])
    if rng.random() < 0.25:
        a, b = rng.sample(plain, 2)
        if b["id"] not in a.get("conflicts_with", []) and a["id"] not in b.get("conflicts_with", []):
            a.setdefault("requires", []).append(b["id"])
    if rng.random() < 0.2:
        members = rng.sample(plain, min(len(plain), rng.randint(2, 3)))
        groups.append({"name": "grp" + str(len(groups)), "rule": rng.choice(["exactly_one", "at_most_one", "at_least_one"]),
                       "ids": [m["id"] for m in members]})


def make_command(rng, name, depth, max_depth, above_long, above_short, env_pool, used_cmd_names, above_ids=()):
    has_sub = depth < max_depth and rng.random() < (0.85 if depth == 0 else 0.5)
    # Ids are distinct over the whole grammar: clap keeps a global option's
    # value under its id in the commands above and below it too.
    names = Names(above_long, above_short)
    names.ids = grammar_ids
    cmd = {"name": name, "about": "", "version": None, "aliases": [], "hidden": False,
           "subcommand_required": False, "help_on_empty": False, "arguments": [], "groups": [], "subcommands": []}
    args = []
    for _ in range(rng.choices([0, 1, 2, 3, 4, 5, 6], [1, 2, 3, 3, 2, 2, 1])[0]):
        a = make_named(rng, names, env_pool)
        if a is None:
            continue
        if has_sub and rng.random() < 0.25 and a["kind"] != "count" and not a["required"]:
            a["global"] = True
        args.append(a)
    args += make_positionals(rng, names, has_sub)
    groups = []
    add_relations(rng, args, groups)
    cmd["arguments"] = args
    cmd["groups"] = groups
    if rng.random() < 0.1:
        cmd["help_on_empty"] = True
    if has_sub:
        cmd["subcommand_required"] = rng.random() < 0.4
        glong = set(above_long) | {a["long"] for a in args if a.get("global") and a["long"]}
        for a in args:
            if a.get("global"):
                glong |= {al["name"] for al in a.get("aliases", [])}
                if a.get("negatable"):
                    glong.add("no-" + a["long"])
        gshort = set(above_short) | {a["short"] for a in args if a.get("global") and a["short"]}
        gids = set(above_ids) | {a["id"] for a in args if a.get("global")}
        taken = set()
        for _ in range(rng.randint(1, 4)):
            free = [w for w in CMD_WORDS if w not in taken]
            sub_name = rng.choice(free)
            taken.add(sub_name)
            sub = make_command(rng, sub_name, depth + 1, max_depth, glong, gshort, env_pool, used_cmd_names, gids)
            if rng.random() < 0.25:
                alias_free = [w for w in CMD_WORDS if w not in taken]
                alias = rng.choice(alias_free)
                taken.add(alias)
                sub["aliases"].append({"name": alias, "shown": rng.random() < 0.5})
            if rng.random() < 0.1:
                sub["hidden"] = True
            cmd["subcommands"].append(sub)
    return cmd


grammar_ids = set()


def make_grammar(rng, index):
    grammar_ids.clear()
    env_pool = ENV_NAMES[:]
    max_depth = rng.choices([1, 2, 3, 4, 5], [1, 2, 3, 3, 2])[0]
    root = make_command(rng, "tool", 0, max_depth, (), (), env_pool, set())
    if rng.random() < 0.4:
        root["version"] = "1.2.3"
    env = {}
    for name in env_pool:
        if rng.random() < 0.4:
            env[name] = rng.choice(["envval", "3", "-4", "2.5", "", "always", "x y", "f.txt"])
    return {"index": index, "root": root, "env": env}


# --- lines -----------------------------------------------------------------

def option_word(rng, arg, negated=False):
    if negated:
        return "--no-" + arg["long"]
    names = []
    if arg["long"]:
        names.append("--" + arg["long"])
        names += ["--" + a["name"] for a in arg.get("aliases", [])]
    if arg["short"]:
        names.append("-" + arg["short"])
    return rng.choice(names)


def named_words(rng, arg):
    """The words of one occurrence of a named argument."""
    if arg["kind"] in ("flag", "count"):
        return [option_word(rng, arg, arg.get("negatable") and rng.random() < 0.4)]
    w = option_word(rng, arg)
    v = value_for(rng, arg)
    if "missing_value" in arg:
        if rng.random() < 0.5:
            return [w]
        return [w + "=" + v] if w.startswith("--") else [w + v if rng.random() < 0.5 else w + "=" + v]
    r = rng.random()
    looks_option = len(v) >= 2 and v[0] == "-"
    if r < 0.3 or (looks_option and r < 0.8):
        return [w + "=" + v] if (w.startswith("--") or rng.random() < 0.5) else [w + v]
    return [w, v]


def walk_valid(rng, grammar):
    """A line that should parse: a path of commands, each given its arguments."""
    words = ["tool"]
    cmd = grammar["root"]
    globals_above = []
    while True:
        own = cmd["arguments"]
        named = [a for a in own if a["long"] or a["short"]] + globals_above
        positionals = [a for a in own if not (a["long"] or a["short"])]
        chunk = []
        for a in named:
            if a["required"] or rng.random() < 0.35:
                times = 1 if a["kind"] in ("option",) or (a["kind"] == "flag" and not a.get("negatable")) else rng.randint(1, 3)
                for _ in range(times):
                    chunk.append(named_words(rng, a))
        pos_words = []
        after_dash = []
        for p in positionals:
            if p.get("last"):
                if rng.random() < 0.5:
                    after_dash = [value_for(rng, p) for _ in range(rng.randint(1, 2))]
                continue
            if not p["required"] and rng.random() < 0.4:
                break
            n = rng.randint(1, 3) if p["kind"] in ("positional_list", "trailing") else 1
            for _ in range(n):
                pos_words.append(value_for(rng, p))
        # Options first, then the positionals; now and then options among them.
        rng.shuffle(chunk)
        flat = [w for c in chunk for w in c]
        if pos_words and rng.random() < 0.3 and not any(p["kind"] == "trailing" for p in positionals):
            cut = rng.randint(0, len(pos_words))
            line_part = pos_words[:cut] + flat + pos_words[cut:]
        else:
            line_part = flat + pos_words
        words += line_part
        if after_dash:
            words += ["--"] + after_dash
        subs = cmd["subcommands"]
        if not subs or (not cmd["subcommand_required"] and rng.random() < 0.2):
            break
        globals_above = globals_above + [a for a in own if a.get("global")]
        sub = rng.choice(subs)
        names = [sub["name"]] + [a["name"] for a in sub["aliases"]]
        words.append(rng.choice(names))
        cmd = sub
    return words


def all_names(grammar):
    longs, shorts, cmds = [], [], []

    def visit(c):
        for a in c["arguments"]:
            if a["long"]:
                longs.append(a["long"])
            if a["short"]:
                shorts.append(a["short"])
        for s in c["subcommands"]:
            cmds.append(s["name"])
            visit(s)
    visit(grammar["root"])
    return longs, shorts, cmds


def near_miss(rng, grammar, words):
    """A valid line changed a little."""
    longs, shorts, cmds = all_names(grammar)
    w = list(words)
    op = rng.randrange(12)
    i = rng.randrange(1, len(w) + 1)
    if op == 0 and len(w) > 1:  # drop a word
        del w[rng.randrange(1, len(w))]
    elif op == 1 and len(w) > 1:  # repeat a word
        j = rng.randrange(1, len(w))
        w.insert(j, w[j])
    elif op == 2 and longs:  # a misspelt long name
        name = rng.choice(longs)
        w.insert(i, "--" + name[:-1] if len(name) > 1 else "--" + name + "x")
    elif op == 3 and cmds:  # a misspelt command
        c = rng.choice(cmds)
        w.insert(i, c + "s")
    elif op == 4 and longs:  # an option with an odd value
        w.insert(i, "--" + rng.choice(longs))
        w.insert(i + 1, rng.choice(ODD_WORDS))
    elif op == 5 and shorts:  # short options run together
        k = rng.randint(2, 4)
        w.insert(i, "-" + "".join(rng.choice(shorts) for _ in range(k)))
    elif op == 6 and shorts:  # a short option with a value attached
        w.insert(i, "-" + rng.choice(shorts) + rng.choice(["5", "=x", "-1", "x", "=", ""]))
    elif op == 7 and len(w) > 1:  # swap two words
        a, b = rng.randrange(1, len(w)), rng.randrange(1, len(w))
        w[a], w[b] = w[b], w[a]
    elif op == 8:  # a help or version word
        w.insert(i, rng.choice(["-h", "--help", "-V", "--version", "help"]))
    elif op == 9:  # `--` somewhere
        w.insert(i, "--")
    elif op == 10 and longs:  # an attached value on a name that may take none
        w.insert(i, "--" + rng.choice(longs) + "=" + rng.choice(["1", "", "x"]))
    elif op == 11:  # an odd word
        w.insert(i, rng.choice(ODD_WORDS))
    return w


def hostile(rng, grammar):
    longs, shorts, cmds = all_names(grammar)
    pool = ODD_WORDS + ["--" + x for x in longs] + ["-" + x for x in shorts] + cmds + ["--no-" + x for x in longs]
    return ["tool"] + [rng.choice(pool) for _ in range(rng.randint(0, 8))]


def make_lines(rng, grammar, count):
    lines = []
    seen = set()
    for _ in range(count * 3):
        if len(lines) >= count:
            break
        r = rng.random()
        if r < 0.45:
            w = walk_valid(rng, grammar)
        elif r < 0.85:
            w = walk_valid(rng, grammar)
            for _ in range(rng.randint(1, 2)):
                w = near_miss(rng, grammar, w)
        else:
            w = hostile(rng, grammar)
        key = "\x00".join(w)
        if key in seen:
            continue
        seen.add(key)
        lines.append(w)
    return lines


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--grammars", type=int, default=100)
    p.add_argument("--lines", type=int, default=200, help="lines per grammar")
    p.add_argument("--first-index", type=int, default=0, help="the index of the first grammar")
    p.add_argument("--out", required=True)
    args = p.parse_args()
    rng = random.Random(args.seed)
    with open(args.out, "w", encoding="utf-8") as f:
        for g in range(args.grammars):
            grammar = make_grammar(rng, args.first_index + g)
            grammar["seed"] = args.seed
            grammar["lines"] = make_lines(rng, grammar, args.lines)
            f.write(json.dumps(grammar, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
