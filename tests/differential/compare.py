#!/usr/bin/env python3
"""Compares the engine's outcomes with clap's and sorts each difference into a bucket.

    compare.py GRAMMARS.jsonl ENGINE.tsv CLAP.tsv [--examples N] [--summary FILE]

A bucket is decided by `classify`, a function of the grammar, the line and
the two outcomes; BUCKETS.md explains each bucket. Prints the figures and
the buckets with counts and examples; exits 1 when a difference falls in no
explained bucket (the bucket "unexplained"), 2 when the outputs do not line up.
"""
import argparse
import collections
import json
import re
import sys

NEGATIVE = re.compile(r"^-(\d|\.\d)")
# Words Rust's number parsers take and the engine's strict reading refuses.
LAX_NUMBER = re.compile(r"^(-0+|\+\d[\d.eE+-]*|[+-]?(inf|infinity|nan|NaN|Inf|NAN|INF)|\+\.\d+)$", re.IGNORECASE)


def without_blame(text):
    """An outcome without what a refusal blames (`err CLASS @...`): what is compared."""
    return text if text.startswith("ok") else text.split(" @", 1)[0]


def outcome_class(text):
    """'ok' or the error class."""
    text = without_blame(text)
    return "ok" if text.startswith("ok") else text.split(" ", 1)[1] if " " in text else text


def engine_blamed(e):
    """The index of the word the engine blames, or None."""
    if e.startswith("ok") or " @" not in e:
        return None
    return int(e.split(" @", 1)[1])


def clap_blamed(c):
    """What clap's error blames ({"arg", "value", "command"}), or {}."""
    if c.startswith("ok") or " @" not in c:
        return {}
    return json.loads(c.split(" @", 1)[1])


def walk(grammar, words):
    """The commands the words name, as a plain reading finds them, and the
    arguments along them. A word right after an option that takes a value
    of its own is that value, not a command."""
    path, _ = walk_with_positions(grammar["root"], words)
    args = [(level, a) for level, c in enumerate(path) for a in c["arguments"]]
    return path, args


def walk_with_positions(root, words):
    """`walk`'s commands, and the index of the word naming each below the root."""
    cmd = root
    path = [cmd]
    positions = []
    value_next = None  # the option whose value the next word is
    for k, w in enumerate(words[1:], 1):
        if value_next is not None:
            taker, value_next = value_next, None
            if not looks_like_option(w) or taker.get("hyphen_values"):
                continue
        if w == "--":
            break
        visible = cmd["arguments"] + [a for c in path[:-1] for a in c["arguments"] if a.get("global")]
        valued = [a for a in visible if a["kind"] in ("option", "repeated") and "missing_value" not in a]
        flags = {a.get("short") for a in visible if a["kind"] in ("flag", "count")}
        taker = next((a for a in valued if w in option_names(a) or (
            len(w) > 2 and w[0] == "-" and w[1] != "-" and "=" not in w and w[-1] == a.get("short") and
            all(ch in flags for ch in w[1:-1]))), None)
        if taker is not None:
            value_next = taker
            continue
        for s in cmd["subcommands"]:
            if w == s["name"] or any(w == a["name"] for a in s["aliases"]):
                cmd = s
                path.append(cmd)
                positions.append(k)
                break
    return path, positions


def spellings(arg):
    longs = []
    if arg.get("long"):
        longs.append(arg["long"])
        longs += [a["name"] for a in arg.get("aliases", [])]
    return longs, arg.get("short")


def occurrences(arg, words, valued_shorts=None):
    """How many words name `arg` (its `--no-` form included): a long name, or
    a short one as a word of its own or the first of a cluster. Given the
    short names that take a value, a short name counts anywhere in a cluster
    before the first of them (the rest of the word is its value)."""
    longs, short = spellings(arg)
    n = 0
    for w in words[1:]:
        if w == "--":
            break
        if w.startswith("--"):
            name = w[2:].split("=", 1)[0]
            if name in longs or (arg.get("negatable") and name.startswith("no-") and name[3:] in longs):
                n += 1
        elif short and len(w) >= 2 and w[0] == "-":
            for ch in w[1:] if valued_shorts is not None else w[1]:
                if ch == short:
                    n += 1
                if valued_shorts is not None and (ch in valued_shorts or ch == "="):
                    break
    return n


def given_below(arg, level, path, words, valued_shorts=frozenset()):
    """Whether `arg` of path[level] is given among the words of a command below it."""
    if level + 1 >= len(path):
        return False
    start = command_word_indices(path, words)[level]  # the word naming the command below
    return occurrences(arg, [words[0]] + words[start + 1:], valued_shorts) > 0


def level_words(path, words, level):
    """words[0] and the words of path[level] itself, as walk() cut the line."""
    starts = [0] + command_word_indices(path, words)
    end = starts[level + 1] if level + 1 < len(starts) else len(words)
    return [words[0]] + words[starts[level] + 1:end]


def command_word_indices(path, words):
    """The indices of the words naming path[1:], as walk() found them."""
    return walk_with_positions(path[0], words)[1]


def spells(word, arg):
    """Whether `word` names `arg`: a long name or alias, with or without `=`, or a cluster holding its short name."""
    longs, short = spellings(arg)
    if word.startswith("--"):
        return word[2:].split("=", 1)[0] in longs
    return bool(short) and len(word) >= 2 and word[0] == "-" and short in word[1:].split("=", 1)[0]


def has_relations(arg, command):
    return bool(arg.get("conflicts_with") or arg.get("requires")) or any(
        arg["id"] in g["ids"] for g in command["groups"])


def looks_like_option(word):
    return len(word) >= 2 and word[0] == "-" and not word[1].isdigit()


INT_RANGES = {"u64": (0, 2**64 - 1), "u32": (0, 2**32 - 1), "i64": (-2**63, 2**63 - 1), "i32": (-2**31, 2**31 - 1)}


def is_value(arg, word):
    """Whether the engine takes `word` as a value of `arg` (its strict reading of numbers)."""
    if arg.get("choices") and word not in arg["choices"]:
        return False
    t = arg.get("value_type")
    if t in INT_RANGES:
        if not re.fullmatch(r"-?\d+", word) or (t[0] == "u" and word.startswith("-")):
            return False
        lo, hi = INT_RANGES[t]
        return lo <= int(word) <= hi
    if t == "f64":
        return re.fullmatch(r"-?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", word) is not None
    if t == "path":
        return word != ""
    return True


def option_names(arg):
    longs, short = spellings(arg)
    out = {"--" + n for n in longs}
    if short:
        out.add("-" + short)
    return out


def clap_blamed_indices(words, blame, named=()):
    """The indices of the words clap's error may blame: those spelling what it
    names, or another name of the same argument (an alias)."""
    if "command" in blame:
        return [k for k, w in enumerate(words) if k and w == blame["command"]]
    if "value" in blame and "arg" in blame and blame["arg"].startswith("-") and ">" not in blame["arg"]:
        blame = {"arg": blame["arg"]}  # a value attached to a flag: the flag's word
    if "value" in blame:
        v = blame["value"]
        return [k for k, w in enumerate(words) if k and (w == v or (w.startswith("-") and w.endswith(v)))]
    if "arg" not in blame:
        return []
    a = blame["arg"]
    # An extra word named as it is (`a`, ` `, or the empty word).
    exact = [k for k, w in enumerate(words) if k and w == a]
    a = a.removesuffix("...")
    if a.startswith("-") and (" " in a or "[=" in a):
        a = re.split(r"[ \[]", a, maxsplit=1)[0]  # an option in its usage form: `--size <SIZE>`, `--color[=<WHEN>]`
    if not a or " " in a or a.endswith(">"):
        return exact  # a positional named in its usage form, not a word
    for _, arg in named:
        if a in option_names(arg):
            exact += [k for k, w in enumerate(words) if k and w.startswith("--") and spells(w, arg)]
    return sorted(set(exact) | {k for k, w in enumerate(words) if k and (w == a or w.startswith(a + "=") or (
        len(a) == 2 and a[0] == "-" and w.startswith("-") and not w.startswith("--") and a[1] in w[1:]))})


def classify(grammar, words, e, c):
    """The bucket of one difference between the engine's outcome `e` and clap's `c`."""
    ec, cc = outcome_class(e), outcome_class(c)
    path, args = walk(grammar, words)
    named = [(lv, a) for lv, a in args if a.get("long") or a.get("short")]
    body = words[1:]
    globals_given = [(lv, a) for lv, a in named if a.get("global") and occurrences(a, words) > 0]
    valued_names = {n for _, a in named if a["kind"] in ("option", "repeated") for n in option_names(a)}
    env = grammar.get("env", {})
    bad_env = [(lv, a) for lv, a in args if a.get("env") in env and not is_value(a, env[a["env"]])]

    # A global option given more than once along the path: one argument to the
    # engine; clap keeps a value per level and the lower one wins.
    valued_shorts = {a["short"] for _, a in named if a.get("short") and a["kind"] in ("option", "repeated")}
    if any(occurrences(a, words, valued_shorts) >= 2 for _, a in named if a.get("global")):
        return "global_given_twice"
    # Two faults in one line: the engine reports the first in word order; clap
    # checks a value once its argument's values end, at the next word, and
    # when that word is a fault too it drops the value's error for it. The
    # word clap names may be spelt earlier too, where it was no fault: one
    # spelling after the engine's word is enough.
    i = engine_blamed(e)
    later = clap_blamed_indices(words, clap_blamed(c), named)
    if ec in ("invalid_value", "conflict") and cc in ("unknown_argument", "unknown_command", "no_equals") and \
            i is not None and later and max(later) > i:
        return "later_fault_first_in_clap"
    # A value given just before a sub-command's name: clap parses and
    # validates the sub-command before it reads that value (clap 4.0's
    # parser.rs, get_matches_with: parse_subcommand comes before
    # resolve_pending), so a fault below, or help, is reported instead.
    # (A value attached to its option's name, `--n=x`, is read at once.)
    separate_value = i is not None and 0 < i < len(words) and (not looks_like_option(words[i]) or any(
        words[i - 1] in option_names(a) and a["kind"] in ("option", "repeated") for _, a in named))
    if ec == "invalid_value" and cc not in ("ok", ec) and separate_value and i + 1 in command_word_indices(path, words):
        return "value_before_subcommand_read_last_in_clap"
    # The same for an option given again, its value before the sub-command's
    # name: clap finds it given twice only when it reads that value.
    if ec == "conflict" and cc not in ("ok", ec) and i is not None and words[i] in valued_names and \
            i + 2 in command_word_indices(path, words):
        return "value_before_subcommand_read_last_in_clap"
    # No command where one is needed, and a variable that holds no value of
    # its argument: the engine reports what the words lack first, clap the
    # variable (it reads variables before it looks for the command).
    if ec == "missing_command" and cc in ("invalid_value", "missing_value") and any(
            env.get(a.get("env")) == clap_blamed(c).get("value") for _, a in args):
        return "missing_command_before_variables"
    # A variable of a command above that holds no value of its argument, and
    # a relation broken below: the engine checks relations after every other
    # check; clap validates a sub-command, relations and all, before it
    # reads the variables of the command above.
    if ec == "invalid_value" and i is None and cc in ("conflict", "missing_required") and any(
            lv < len(path) - 1 and occurrences(a, level_words(path, words, lv) if not a.get("global") else words) == 0
            for lv, a in bad_env):
        return "variable_above_before_relations_below"
    # Relations of a global option given below the command that declares it
    # (clap then goes on to another verdict, or accepts the line).
    if ec != cc and {ec, cc} & {"missing_required", "conflict"} \
            and any(given_below(a, lv, path, words, valued_shorts) and (
                has_relations(a, path[lv]) or any(a["id"] in x.get("requires", []) + x.get("conflicts_with", [])
                                                  for x in path[lv]["arguments"]))
                    for lv, a in named if a.get("global")):
        return "global_relation_below"
    # A requirement on an argument that conflicts with one given: clap waives
    # it (its validator leaves out required arguments in conflict with one
    # present); the engine holds it, and so refuses the line either way.
    given_ids = {a["id"] for lv, a in args
                 if occurrences(a, words if a.get("global") else level_words(path, words, lv), valued_shorts) > 0
                 or (a.get("env") in env and env[a["env"]] != "")}
    def in_conflict_with_given(lv, target):
        return any((target in x.get("conflicts_with", []) and x["id"] in given_ids) or
                   (x["id"] in given_ids and x["id"] in next((y.get("conflicts_with", []) for y in path[lv]["arguments"]
                                                               if y["id"] == target), []))
                   for x in path[lv]["arguments"]) or any(
                   target in g["ids"] and g["rule"] != "at_least_one" and any(i in given_ids for i in g["ids"] if i != target)
                   for g in path[lv]["groups"])
    if ec == "missing_required" and cc != ec and any(
            (x["id"] in given_ids and any(in_conflict_with_given(lv, t) for t in x.get("requires", []))) or
            (x.get("required") and x["id"] not in given_ids and in_conflict_with_given(lv, x["id"]))
            for lv, c in enumerate(path) for x in c["arguments"]):
        return "requirement_waived_by_conflict"
    # A line with both a missing requirement and a conflict: the engine checks
    # a command's required arguments, then its relations, from the root down;
    # clap checks the lowest command first, and in each conflicts first.
    if {ec, cc} == {"missing_required", "conflict"} and any(
            a.get("required") or a.get("requires") for _, a in args) | any(
            g["rule"] != "at_most_one" for c in path for g in c["groups"]):
        return "relations_checked_in_another_order"
    # A value given to help (`-h=x`, `--help=x`): the engine refuses it; clap shows
    # help or refuses the word otherwise.
    if ec == "invalid_value" and any(w.startswith(("-h=", "--help=", "--version=", "-V=")) for w in body):
        return "value_attached_to_help"
    # Words after the `help` command: both refuse, each in its own words.
    if ec != "ok" and cc != "ok" and "help" in body:
        return "help_command_words"
    # An empty value, attached with `=`, given as a word of its own or read
    # from a variable: the engine's invalid value, clap's missing one.
    if ec == "invalid_value" and cc == "missing_value" and (
            any(w.endswith("=") and w.startswith("-") for w in body) or "" in body or
            any(env.get(a.get("env")) == "" for _, a in args)):
        return "empty_attached_value"
    # A variable that holds the empty string where the engine takes no empty
    # value (a path, a number): the engine refuses the variable, blaming no
    # word; clap takes the empty variable for no value and goes on to another
    # verdict.
    if ec == "invalid_value" and i is None and cc != ec and any(
            env.get(a.get("env")) == "" and not is_value(a, "") and occurrences(a, words) == 0 for _, a in args):
        return "empty_attached_value"
    # A command that shows help when given no words, given none while a
    # variable of one of its arguments is set: clap counts the variable's
    # value as given and goes on.
    if ec == "help" and cc != "help" and path[-1].get("help_on_empty") and \
            all(w == "--" for w in words[len(path):]) and any(a.get("env") in env for _, a in args):
        return "help_on_empty_despite_variables"
    if bad_env and any(a.get("global") for _, a in bad_env) and cc == "invalid_value":
        return "global_variable_read_below"
    # The same with a variable that holds the empty string, which clap reads as no value.
    if cc == "missing_value" and ec != cc and any(
            a.get("global") and env.get(a.get("env")) == "" and lv + 1 < len(path) for lv, a in args):
        return "global_variable_read_below"
    # An optional value attached to a short name with no `=`: clap's require_equals refuses it.
    def attached_without_equals(w, short):
        k = w.find(short, 1)
        return not w.startswith("--") and w.startswith("-") and 0 < k < len(w) - 1 and w[k + 1] != "="
    if any("missing_value" in a and a.get("short") and any(attached_without_equals(w, a["short"]) for w in body)
           for _, a in named):
        return "optional_value_short_attached"
    # clap refuses `--opt value` for an optional value with require_equals (NoEquals).
    if cc == "no_equals":
        return "optional_value_no_equals"
    # `-inf` and the like, a number to Rust: an unknown option, or a cluster
    # of short options, to the engine.
    if (ec == "unknown_argument" and i is not None and i < len(words) and LAX_NUMBER.match(words[i])) or \
            (cc == "invalid_value" and LAX_NUMBER.match(clap_blamed(c).get("value") or "x")):
        return "strict_numbers"
    # Numbers: '+', inf and nan are refused by the engine's strict reading.
    if ec == "invalid_value" and any(LAX_NUMBER.match(w.split("=", 1)[-1]) or LAX_NUMBER.match(w[2:] if len(w) > 2 else "")
                                     for w in body):
        return "strict_numbers"
    # A value attached to a flag or count (`--flag=x`): the engine's invalid value,
    # clap's unexpected argument.
    flags = {n for _, a in named if a["kind"] in ("flag", "count") for n in option_names(a)}
    if ec == "invalid_value" and any("=" in w and w.split("=", 1)[0] in flags for w in body):
        return "value_attached_to_flag"
    # An option that takes a value followed by a word that looks like an option
    # (`--name --other`, `--name --`): the engine blames the option missing its
    # value; clap reads the next word first and refuses that.
    valued = {n for _, a in named if a["kind"] in ("option", "repeated") and "missing_value" not in a
              and not a.get("hyphen_values") for n in option_names(a)}
    valued_letters = {n[1] for n in valued if len(n) == 2}
    if ec == "missing_value" and any(
            (w in valued or (len(w) > 2 and w[0] == "-" and w[1] != "-" and w[-1] in valued_letters)) and
            i + 1 < len(body) and looks_like_option(body[i + 1]) for i, w in enumerate(body)):
        return "missing_value_before_option_word"
    # A trailing list begun by a word that looks like an option: clap's positional
    # with allow_hyphen_values takes it, the engine reads an option there.
    if re.search(r'=cl:\["-[^0-9.]', c) and cc == "ok":
        return "trailing_starts_with_option_word"
    # A word starting with '-' and a digit is a value to the engine where no digit names an option.
    if any(NEGATIVE.match(w) for w in body) and (ec == "ok" or cc in ("unknown_argument", "invalid_value")):
        return "negative_number_value"
    # `--` where a command is expected: the engine refuses the next word as an
    # argument, clap as a command.
    if ec == "unknown_argument" and cc == "unknown_command" and "--" in body:
        return "word_after_double_dash_at_command"
    # A command that shows help when given nothing, given nothing below the root.
    if ec == "help" and len(path) > 1 and path[-1].get("help_on_empty") and \
            all(w == "--" for w in words[command_word_indices(path, words)[-1] + 1:]):
        return "help_on_empty_below_root"
    # An option given once more, without its value: the engine refuses the
    # second name at once, clap reads on and misses the value.
    if ec == "conflict" and cc == "missing_value" and i is not None and i < len(words):
        named_arg = re.split(r"[ \[]", clap_blamed(c).get("arg", ""), maxsplit=1)[0]
        if named_arg and any(named_arg in option_names(a) and spells(words[i], a) for _, a in named):
            return "repeated_option_before_its_value"
    # A word that looks like an option, refused as one by the engine, which
    # clap takes as the value of a positional that accepts hyphens (a trailing
    # list) or negative numbers, then refuses as that value.
    # When clap's refusal names no value, a trailing list on the path that
    # could have taken the word is enough: clap then misses what the word
    # would have given, or accepts the line.
    hyphen_list = any(a["kind"] == "trailing" and not a.get("last") for cmd in path for a in cmd["arguments"])
    if ec == "unknown_argument" and i is not None and i < len(words) and looks_like_option(words[i]) and (
            (cc == "invalid_value" and clap_blamed(c).get("value") == words[i]) or
            (cc in ("missing_required", "ok", "conflict", "missing_value", "invalid_value") and hyphen_list)):
        return "option_word_taken_as_value"
    # A short option with its value attached (`-ozip`) where the command's
    # trailing list takes words that start with '-': clap reads the whole word
    # as the list's value once one of its letters names no short option of the
    # command (parser.rs, parse_short_arg: "positional at {} allows hyphens").
    for level, command in enumerate(path):
        trailing = [a for a in command["arguments"] if a["kind"] == "trailing" and not a.get("last")]
        if not trailing:
            continue
        # The command's own short names and the global ones above it, which clap copies down.
        visible = command["arguments"] + [a for c in path[:level] for a in c["arguments"] if a.get("global")]
        shorts = {a["short"] for a in visible if a.get("short")}
        if any(len(w) > 2 and w[0] == "-" and w[1] != "-" and w[1] in shorts and any(ch not in shorts for ch in w[1:])
               for w in level_words(path, words, level)):
            return "short_value_read_as_trailing_word"
    return "unexplained"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("grammars")
    p.add_argument("engine")
    p.add_argument("clap")
    p.add_argument("--examples", type=int, default=2)
    p.add_argument("--summary")
    args = p.parse_args()

    # All three files are in the same order, grammar by grammar: they are read
    # in step, so that a run of millions of lines needs little memory.
    grammar_file = open(args.grammars, encoding="utf-8")
    grammar = None

    def grammar_of(index):
        nonlocal grammar
        while grammar is None or grammar["index"] != index:
            line = grammar_file.readline()
            if not line:
                raise SystemExit(f"grammar {index} is not in {args.grammars}")
            grammar = json.loads(line)
        return grammar

    skipped = total = same = same_class = 0
    skipped_ids = set()
    buckets = collections.Counter()
    examples = collections.defaultdict(list)
    with open(args.engine, encoding="utf-8") as ef, open(args.clap, encoding="utf-8") as cf:
        for eline in ef:
            gi, li, e = eline.rstrip("\n").split("\t", 2)
            if li == "*":
                skipped += 1
                skipped_ids.add(gi)
                continue
            # clap's driver runs every grammar; the lines of those the engine skipped are passed over.
            cgi, cli, c = cf.readline().rstrip("\n").split("\t", 2)
            while cgi in skipped_ids:
                cgi, cli, c = cf.readline().rstrip("\n").split("\t", 2)
            if (cgi, cli) != (gi, li):
                print(f"the outputs do not line up at grammar {gi} line {li} (clap: {cgi} {cli})", file=sys.stderr)
                return 2
            total += 1
            if without_blame(e) == without_blame(c):
                same += 1
                same_class += 1
                continue
            if outcome_class(e) == outcome_class(c):
                same_class += 1
            g = grammar_of(int(gi))
            words = g["lines"][int(li)]
            bucket = classify(g, words, e, c)
            buckets[bucket] += 1
            if len(examples[bucket]) < args.examples:
                examples[bucket].append((gi, li, words, e, c))

    lines = []
    lines.append(f"grammars skipped by the engine's checks: {skipped}")
    lines.append(f"(grammar, line) pairs: {total}")
    if total:
        lines.append(f"identical: {same} ({100.0 * same / total:.2f}%)")
        lines.append(f"same outcome (accepted, or refused with the same class): {same_class} ({100.0 * same_class / total:.2f}%)")
    lines.append("buckets:")
    for b, n in buckets.most_common():
        lines.append(f"  {b:40s} {n:9d}")
    text = "\n".join(lines)
    print(text)
    for b, _ in buckets.most_common():
        for gi, li, words, e, c in examples[b]:
            print(f"\n[{b}] grammar {gi} line {li}: {json.dumps(words, ensure_ascii=False)}")
            print(f"  engine: {e[:600]}")
            print(f"  clap:   {c[:600]}")
    if args.summary:
        with open(args.summary, "w", encoding="utf-8") as f:
            f.write(text + "\n")
    return 1 if buckets.get("unexplained") else 0


if __name__ == "__main__":
    sys.exit(main())
