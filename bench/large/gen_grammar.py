#!/usr/bin/env python3
"""Writes a seeded command-line grammar of a chosen shape, with the command
lines to measure on it and what each must give, for the engine (constant
tables with bound records) and for the peer parsers (CLI11, clap 4).

  gen_grammar.py --shape large --name large --cpp OUT.cpp [--cli11 OUT.cpp] [--clap OUT.rs] [--lines OUT.txt]

Shapes:
  large      211 commands over 4 levels (the root and three below it), 711
             flags and options, 128 positionals, aliases and hidden commands
  flat:N     N commands on one level below the root
  deep:L     L levels (the root and L-1 below it), ten commands on each

Every shape holds a command `target` on the first level with the same
arguments, so that the same line can be measured as the grammar grows.
The same seed gives the same grammar and lines on every machine.
"""

import argparse
import io
import random
import sys

# Words that are no keyword of C++ or Rust, no name the parsers keep for
# themselves (help, version) and not the field name of selected commands.
VOCAB = """
alpha amber anchor apple arrow atlas badge basin beacon birch blade bloom bolt border brick bridge
brook cable cache canal candle canvas carbon cargo cedar chain chalk chart cider cinder circle cliff
cloud clover coast cobalt comet copper coral cotton crane crater crest crown crystal dagger dawn delta
desert dial diamond drift dune eagle echo ember engine falcon fern fiber field flame flint forest
fossil frost galaxy garden garnet gate glacier glass globe granite gravel harbor hazel helm heron
hollow horizon island ivory jade jasper kernel kettle lagoon lantern laser leaf ledger lemon lever
linen lotus lumen magnet maple marble marsh meadow mesa meteor mint mirror mist monarch
mosaic nebula needle nickel north nova oak oasis ocean olive onyx opal orbit orchid oxide paddle
panel pebble pepper pilot pine pixel planet plume polar prism pulse quartz quill radar rain raven
reef relay ridge river rocket rover ruby saddle sage sail salt sand shadow shale shell signal silver
sketch slate solar spark spire spring spruce stone storm summit swift tablet thistle thunder tide
timber topaz torch tower trail tulip tundra umber valley vapor velvet vessel violet vortex wave
willow winter zenith zephyr
""".split()

SHORTS = [c for c in "abcdefgijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUWXYZ"]  # no h or V

TYPES = ["text", "u64", "u32", "path"]


class Arg:
    def __init__(self, ident, kind, vtype, long=None, short=None, required=False, default=None):
        self.id = ident
        self.kind = kind  # "single", "flag", "trailing"
        self.type = vtype  # text, u64, u32, path, flag
        self.long = long
        self.short = short
        self.required = required
        self.default = default

    @property
    def positional(self):
        return self.long is None and self.short is None

    @property
    def value_name(self):
        return self.id.upper()


class Command:
    def __init__(self, name, depth):
        self.name = name
        self.depth = depth
        self.args = []
        self.subs = []
        self.aliases = []  # (name, shown)
        self.hidden = False
        self.index = 0

    def all(self):
        yield self
        for s in self.subs:
            yield from s.all()


def capitalised(name):
    out = []
    start = True
    for c in name:
        if c in "-_":
            start = True
            continue
        out.append(c.upper() if start else c)
        start = False
    return "".join(out)


class Namer:
    """Distinct two-word names within one scope."""

    def __init__(self, rng):
        self.rng = rng
        self.used = set()

    def take(self, words=None):
        while True:
            n = words or self.rng.choice([1, 2, 2])
            name = "-".join(self.rng.choice(VOCAB) for _ in range(n))
            if name not in self.used and len(set(name.split("-"))) == n:
                self.used.add(name)
                return name


def default_of(rng, vtype):
    return {"text": rng.choice(["auto", "plain", "fast", "none"]), "u64": str(rng.randrange(1, 100000)),
            "u32": str(rng.randrange(1, 1000)), "path": rng.choice(["/tmp/work", "out", "./cache"])}[vtype]


def add_named(rng, cmd, count):
    """`count` flags and options with distinct ids, long and short names."""
    namer = Namer(rng)
    for a in cmd.args:
        namer.used.add(a.id.replace("_", "-"))
    shorts = list(SHORTS)
    rng.shuffle(shorts)
    for _ in range(count):
        long = namer.take()
        short = shorts.pop() if rng.random() < 0.3 and shorts else None
        if rng.random() < 0.45:
            cmd.args.append(Arg(long.replace("-", "_"), "flag", "flag", long=long, short=short))
        else:
            vtype = rng.choice(TYPES)
            r = rng.random()
            required = r < 0.04
            default = default_of(rng, vtype) if 0.04 <= r < 0.4 else None
            cmd.args.append(Arg(long.replace("-", "_"), "single", vtype, long=long, short=short,
                                required=required, default=default))


def add_positionals(rng, cmd, count):
    namer = Namer(rng)
    for a in cmd.args:
        namer.used.add(a.id.replace("_", "-"))
    optional = False
    for i in range(count):
        name = namer.take(1)
        if i == count - 1 and rng.random() < 0.15:
            cmd.args.append(Arg(name, "trailing", "text"))
            break
        vtype = rng.choice(["text", "text", "u64", "u32", "path"])
        if not optional and rng.random() < 0.65:
            cmd.args.append(Arg(name, "single", vtype, required=True))
        else:
            optional = True
            default = default_of(rng, vtype) if rng.random() < 0.4 else None
            cmd.args.append(Arg(name, "single", vtype, default=default))


def spread(rng, total, bins, cap):
    """`total` split over `bins` at random, none above `cap`."""
    counts = [0] * bins
    for _ in range(total):
        while True:
            i = rng.randrange(bins)
            if counts[i] < cap:
                counts[i] += 1
                break
    return counts


def decorate(rng, commands):
    """Aliases and hidden commands, a few in a hundred, distinct from every sibling name."""
    for parent in commands:
        names = {s.name for s in parent.subs}
        for s in parent.subs:
            if s.name == "target":
                continue
            if rng.random() < 0.12:
                alias = s.name.split("-")[0][:3] + str(rng.randrange(10))
                if alias not in names:
                    names.add(alias)
                    s.aliases.append((alias, rng.random() < 0.5))
            if rng.random() < 0.05:
                s.hidden = True


def add_target(root):
    t = Command("target", 1)
    t.args = [Arg("name", "single", "text", required=True),
              Arg("force", "flag", "flag", long="force", short="f"),
              Arg("jobs", "single", "u32", long="jobs", short="j", default="4")]
    root.subs.insert(0, t)


def build_large(rng):
    root = Command("large", 0)
    namer = Namer(rng)
    namer.used.add("target")
    l1 = [Command(namer.take(), 1) for _ in range(19)]
    groups1 = l1[:12]
    root.subs = list(l1)
    add_target(root)
    l2 = []
    for i in range(100):
        g = groups1[i % len(groups1)] if i < len(groups1) else rng.choice(groups1)
        c = Command("", 2)
        g.subs.append(c)
        l2.append(c)
    for g in groups1:
        n = Namer(rng)
        for c in g.subs:
            c.name = n.take()
    groups2 = l2[:20]
    l3 = []
    for i in range(91):
        g = groups2[i % len(groups2)] if i < len(groups2) else rng.choice(groups2)
        c = Command("", 3)
        g.subs.append(c)
        l3.append(c)
    for g in groups2:
        n = Namer(rng)
        for c in g.subs:
            c.name = n.take()
    commands = list(root.all())
    leaves = [c for c in commands if not c.subs and c.name != "target"]
    positional_counts = spread(rng, 128 - 1, len(leaves), 4)
    for c, n in zip(leaves, positional_counts):
        add_positionals(rng, c, n)
    others = [c for c in commands if c.name != "target"]
    named = spread(rng, 711 - 2, len(others), 10)
    for c, n in zip(others, named):
        add_named(rng, c, min(n, 16 - len(c.args)))
    decorate(rng, commands)
    return root


def leaf(rng, name, depth):
    c = Command(name, depth)
    add_positionals(rng, c, rng.randrange(0, 3))
    add_named(rng, c, rng.randrange(1, 6))
    return c


def build_flat(rng, n):
    root = Command("flat", 0)
    add_named(rng, root, 3)
    namer = Namer(rng)
    namer.used.add("target")
    root.subs = [leaf(rng, namer.take(rng.choice([2, 3])), 1) for _ in range(n - 1)]
    add_target(root)
    decorate(rng, [root])
    return root


def build_deep(rng, levels):
    def fill(cmd, depth):
        namer = Namer(rng)
        namer.used.add("target")
        for i in range(10):
            if depth + 2 < levels and i < 3:
                g = Command(namer.take(), depth + 1)
                add_named(rng, g, rng.randrange(1, 4))
                fill(g, depth + 1)
                cmd.subs.append(g)
            else:
                cmd.subs.append(leaf(rng, namer.take(), depth + 1))

    root = Command("deep", 0)
    add_named(rng, root, 3)
    if levels > 1:
        fill(root, 0)
        root.subs.pop()
        add_target(root)
    decorate(rng, list(root.all()))
    return root



# ------------------------------------------------- sub-command tables

# The engine finds sub-commands through a perfect hash computed at compile
# time (argwright/tables/subcommand_index.hpp). An earlier form of it added the
# displacement before the multiply, so two names of one bucket kept the same
# distance between their slots whatever the displacement, and some sets had
# no table. The engine's table now separates such names as well, but the
# generator still draws other names for the sets that form could not place,
# so that the seeded grammars (and the figures measured on them) stay as
# they were.
MASK64 = (1 << 64) - 1


def _read(b, p, n):
    return int.from_bytes(b[p:p + n], "little")


def word_hash(word):
    b = word.encode()
    n, p = len(b), 0
    mul = 0x9E3779B97F4A7C15
    h = ((n + 1) * 0xC2B2AE3D27D4EB4F) & MASK64
    while n > 8:
        h = ((h ^ _read(b, p, 8)) * mul) & MASK64
        h ^= h >> 29
        n -= 8
        p += 8
    tail = 0
    if n >= 4:
        tail = _read(b, p, 4) | (_read(b, p + n - 4, 4) << 32)
    elif n > 0:
        tail = _read(b, p, 1) | (_read(b, p + n // 2, 1) << 8) | (_read(b, p + n - 1, 1) << 16)
    h = ((h ^ tail) * mul) & MASK64
    return h ^ (h >> 32)


def _bit_ceil(x):
    r = 1
    while r < x:
        r *= 2
    return r


def table_fails(names, limit=4096):
    """A bucket of `names` the engine's table cannot place within `limit` displacements, or None."""
    hashes = [word_hash(n) for n in names]
    slots = _bit_ceil(max(8, len(names) * 2))
    buckets = _bit_ceil(max(1, len(names) // 2))
    taken = set()
    sizes = [0] * buckets
    for h in hashes:
        sizes[h & (buckets - 1)] += 1
    for size in range(max(sizes), 0, -1):
        for b in range(buckets):
            if sizes[b] != size:
                continue
            members = [(n, h) for n, h in zip(names, hashes) if h & (buckets - 1) == b]
            for d in range(limit):
                chosen = {((((h + d) & MASK64) * 0xFF51AFD7ED558CCD) & MASK64) >> 40 & (slots - 1) for _, h in members}
                if len(chosen) == len(members) and not chosen & taken:
                    taken |= chosen
                    break
            else:
                return [n for n, _ in members]
    return None


def fix_tables(rng, root):
    for parent in root.all():
        while parent.subs:
            names = [n for s in parent.subs for n in [s.name] + [a for a, _ in s.aliases]]
            stuck = table_fails(names)
            if not stuck:
                break
            for s in parent.subs:
                if s.name != "target" and (s.name in stuck or any(a in stuck for a, _ in s.aliases)):
                    s.aliases = []
                    namer = Namer(rng)
                    namer.used |= set(names)
                    s.name = namer.take()
                    break


# ----------------------------------------------------------------- lines

def quoted(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def value_for(rng, a, long_text=False):
    if a.type == "u64":
        return str(rng.randrange(0, 2**40))
    if a.type == "u32":
        return str(rng.randrange(0, 2**32))
    if a.type == "path":
        return rng.choice(["/var/lib/data", "notes.txt", "src/main.rs"])
    word = rng.choice(VOCAB)
    return word + "-" + "-".join(rng.choice(VOCAB) for _ in range(3)) if long_text else word


def shown_value(a, v):
    return v if a.type in ("u64", "u32") else quoted(v)


def field_text(a, given):
    """The text form of field `a` when `given` holds its value (or list)."""
    if a.kind == "flag":
        return "true" if given is not None else "false"
    if a.kind == "trailing":
        return "[" + ", ".join(quoted(w) for w in (given or [])) + "]"
    if given is None:
        if a.required:
            raise ValueError("required argument missing")
        if a.default is not None:
            return shown_value(a, a.default)
        return "None"
    text = shown_value(a, given)
    return text if a.required or a.default is not None else "Some(" + text + ")"


def record_text(cmd, given, sub_text):
    fields = [a.id + ": " + field_text(a, given.get(a.id)) for a in cmd.args]
    if cmd.subs:
        fields.append("command: " + (sub_text if cmd.depth > 0 or sub_text == "None" else "Some(" + sub_text + ")"))
    name = capitalised(cmd.name)
    return name + (" { " + ", ".join(fields) + " }" if fields else "")


def words_for(rng, cmd, richness, long_text=False):
    """Words for `cmd`'s own arguments, and the values they give."""
    words, given = [], {}
    named = [a for a in cmd.args if not a.positional]
    chosen = [a for a in named if a.required or rng.random() < richness]
    for a in chosen:
        spelling = "-" + a.short if a.short and rng.random() < 0.5 else "--" + a.long
        if a.kind == "flag":
            words.append(spelling)
            given[a.id] = True
        else:
            v = value_for(rng, a, long_text and a.type == "text")
            words += [spelling, v]
            given[a.id] = v
    for a in cmd.args:
        if not a.positional:
            continue
        if a.kind == "trailing":
            if rng.random() < richness:
                lst = [value_for(rng, Arg("w", "single", "text")) for _ in range(rng.randrange(1, 4))]
                words += lst
                given[a.id] = lst
            break
        if a.required or rng.random() < richness:
            v = value_for(rng, a, long_text and a.type == "text")
            words.append(v)
            given[a.id] = v
        else:
            break
    return words, given


def line_for(rng, path, richness, long_text=False, use_alias=False):
    """A line selecting the commands of `path` (root first), and its text form."""
    words = [path[0].name]
    givens = []
    for i, cmd in enumerate(path):
        if i > 0:
            name = cmd.aliases[0][0] if use_alias and cmd.aliases else cmd.name
            words.append(name)
        w, g = words_for(rng, cmd, richness if i == len(path) - 1 or rng.random() < 0.3 else 0.0, long_text)
        words += w
        givens.append(g)
    text = "None"
    for cmd, g in reversed(list(zip(path, givens))):
        text = record_text(cmd, g, text)
    return " ".join(words), text


def paths(root):
    out = []

    def walk(cmd, trail):
        trail = trail + [cmd]
        if not cmd.subs:
            out.append(trail)
        for s in cmd.subs:
            walk(s, trail)

    walk(root, [])
    return out


def make_lines(rng, root):
    """(line, expected, what): expected is the root record's text form or !ErrorKind."""
    lines = []
    all_paths = paths(root)
    by_depth = {}
    for p in all_paths:
        by_depth.setdefault(len(p) - 1, []).append(p)
    target = next(p for p in all_paths if p[-1].name == "target")
    lines.append((f"{root.name} target build", record_text(root, {}, record_text(target[1], {"name": "build"}, "None")),
                  "same line in every shape"))
    # The short line at depth 2: a leaf at depth 2 with one required positional.
    # Preferably one whose records own nothing (no path defaults on the way), so that it shows a
    # parse that allocates nothing.
    def owns_nothing(p):
        return not any(a.type == "path" and a.default is not None for c in p for a in c.args)

    for p in sorted(by_depth.get(2, []), key=lambda p: not owns_nothing(p)):
        req = [a for a in p[-1].args if a.required]
        parents_free = not any(a.required for c in p[:-1] for a in c.args)
        if parents_free and len(req) == 1 and req[0].positional and req[0].type == "text":
            lines.append((f"{root.name} {p[1].name} {p[2].name} ember",
                          record_text(root, {}, record_text(p[1], {}, record_text(p[2], {req[0].id: "ember"}, "None"))),
                          "4 words at depth 2"))
            break
    for depth in sorted(by_depth):
        ps = by_depth[depth]
        for richness, what in ((0.0, "bare"), (0.3, "some options"), (0.7, "many options")):
            p = rng.choice(ps)
            line, text = line_for(rng, p, richness)
            lines.append((line, text, f"depth {depth}, {what}"))
        aliased = [p for p in ps if any(c.aliases for c in p[1:])]
        if aliased:
            line, text = line_for(rng, rng.choice(aliased), 0.3, use_alias=True)
            lines.append((line, text, f"depth {depth}, by alias"))
        hidden = [p for p in ps if any(c.hidden for c in p[1:])]
        if hidden:
            line, text = line_for(rng, rng.choice(hidden), 0.3)
            lines.append((line, text, f"depth {depth}, hidden command"))
        texty = [p for p in ps if any(a.type == "text" and not a.positional and a.kind == "single" for a in p[-1].args)]
        if texty:
            line, text = line_for(rng, rng.choice(texty), 0.8, long_text=True)
            lines.append((line, text, f"depth {depth}, long owned texts"))
    # Errors.
    some = rng.choice(by_depth[max(by_depth)])
    name = some[1].name
    lines.append((f"{root.name} {name[:-1] + ('x' if name[-1] != 'x' else 'y')}", "!CommandNotRecognized",
                  "mistyped command"))
    lines.append((f"{root.name} zzyzx-unknown", "!CommandNotRecognized", "unknown command"))
    if len(some) > 2:
        lines.append((f"{root.name} {some[1].name} zzyzx-unknown", "!CommandNotRecognized", "unknown command at depth 2"))
    with_number = [p for p in all_paths if any(a.type in ("u32", "u64") and not a.positional for a in p[-1].args)]
    if with_number:
        p = rng.choice(with_number)
        a = next(a for a in p[-1].args if a.type in ("u32", "u64") and not a.positional)
        line, _ = line_for(rng, p, 0.0)
        lines.append((line + f" --{a.long} 12x", "!ValueInvalid", "number that is not one"))
    with_required = [p for p in all_paths if any(a.required and a.positional for a in p[-1].args)
                     and not any(a.required and not a.positional for a in p[-1].args)]
    if with_required:
        p = rng.choice(with_required)
        lines.append((" ".join([root.name] + [c.name for c in p[1:]]), "!RequiredValueMissing", "missing positional"))
    p = rng.choice(all_paths)
    line, _ = line_for(rng, p, 0.0)
    lines.append((line + " --zzyzx-unknown", "!ArgumentNotRecognized", "unknown option"))
    return lines


# ----------------------------------------------------------------- C++

def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


CPP_TYPE = {"text": "kText", "u64": "kU64", "u32": "kU32", "path": "kPath", "flag": "kFlag"}
FIELD_TYPE = {"text": "std::string", "u64": "std::uint64_t", "u32": "std::uint32_t", "path": "std::filesystem::path"}


def cpp_arg(a):
    if a.kind == "flag":
        s = f"argwright::flag({cpp_string(a.id)}, {cpp_string(a.long)}, {cpp_string(a.value_name)})"
    elif a.positional:
        s = f"argwright::positional({cpp_string(a.id)}, {cpp_string(a.value_name)})"
    else:
        s = f"argwright::option({cpp_string(a.id)}, {cpp_string(a.long)}, {cpp_string(a.value_name)})"
    if a.type != "text" and a.kind != "flag":
        s += f".with_type(ValueType::{CPP_TYPE[a.type]})"
    if a.kind == "trailing":
        s += ".trailing()"
    if a.short:
        s += f".with_short('{a.short}')"
    if a.required:
        s += ".required()"
    if a.default is not None:
        s += f".default_value({cpp_string(a.default)})"
    return s


def cpp_field(a):
    if a.kind == "flag":
        return "bool"
    if a.kind == "trailing":
        return "std::vector<std::string>"
    t = FIELD_TYPE[a.type]
    return t if a.required or a.default is not None else f"std::optional<{t}>"


def write_cpp(out, ns, root, lines, records=True):
    commands = list(root.all())
    for i, c in enumerate(commands):
        c.index = i
    w = out.write
    w(f"// Written by bench/large/gen_grammar.py: the grammar `{ns}`, its records and lines.\n")
    w("#include <cstdint>\n#include <filesystem>\n#include <optional>\n#include <span>\n#include <string>\n"
      "#include <string_view>\n#include <variant>\n#include <vector>\n\n"
      "#include \"argwright/records/records.hpp\"\n#include \"large/grammar.hpp\"\n\n")
    w(f"namespace kiv_large::{ns} {{\nnamespace {{\n\nusing argwright::Arg;\nusing argwright::ValueType;\n\n")
    for c in commands:
        if c.args:
            w(f"constexpr Arg kA{c.index}[] = {{\n")
            for a in c.args:
                w(f"    {cpp_arg(a)},\n")
            w("};\n")
        if c.aliases:
            w(f"constexpr argwright::Alias kL{c.index}[] = {{" +
              ", ".join(f"{{{cpp_string(n)}, {'true' if s else 'false'}}}" for n, s in c.aliases) + "};\n")

    def decl(c):
        s = f"argwright::command({cpp_string(c.name)}, {cpp_string('Works on ' + c.name.replace('-', ' '))})"
        if c.args:
            s += f".args<kA{c.index}>()"
        if c.subs:
            s += f".with_subcommands<kS{c.index}>()"
            if c.depth > 0:
                s += ".require_subcommand()"
        if c.aliases:
            s += f".with_aliases(kL{c.index})"
        if c.hidden:
            s += ".hide()"
        return s

    def emit_tables(c):
        for s in c.subs:
            emit_tables(s)
        if c.subs:
            w(f"constexpr argwright::Command kS{c.index}[] = {{\n")
            for s in c.subs:
                w(f"    {decl(s)},\n")
            w("};\n")

    emit_tables(root)
    w(f"constexpr auto kRoot = {decl(root)}.with_version(\"1.0\");\n\n")
    if not records:
        # The declarations alone: their checks and sub-command tables, what
        # every grammar compiles whatever it reads its matches into.
        w("}  // namespace\n\n"
          "[[gnu::noinline]] bool parse_line(std::span<const std::string_view> words) {\n"
          "  static argwright::Matches matches;\n"
          "  return argwright::parse(kRoot, words, matches).has_value();\n}\n\n")
        w(f"}}  // namespace kiv_large::{ns}\n")
        return

    def emit_records(c):
        for s in c.subs:
            emit_records(s)
        if c.subs:
            w(f"struct V{c.index} : std::variant<" + ", ".join(f"R{s.index}" for s in c.subs) + "> {\n"
              f"  using variant::variant;\n  static constexpr std::span<const argwright::Command> kCommands = kS{c.index};\n}};\n")
        w(f"struct R{c.index} {{\n  static constexpr std::string_view kName = {cpp_string(capitalised(c.name))};\n")
        for a in c.args:
            init = "{}" if a.kind == "flag" or a.type in ("u32", "u64") and cpp_field(a) == FIELD_TYPE[a.type] else ""
            w(f"  {cpp_field(a)} {a.id}{init};\n")
        members = [f"&R{c.index}::{a.id}" for a in c.args]
        if c.subs:
            w(f"  {'std::optional<V%d>' % c.index if c.depth == 0 else 'V%d' % c.index} command;\n")
            members.append(f"&R{c.index}::command")
        if c.depth == 0:
            w("  static constexpr const argwright::Command& kCommand = kRoot;\n")
        if members:
            w(f"  static constexpr auto kFields = argwright::fields<{', '.join(members)}>;\n")
        w("};\n")

    emit_records(root)
    w(f"\nusing Root = R{root.index};\n\n")
    w("constexpr LineCase kLines[] = {\n")
    for line, expected, what in lines:
        w(f"    {{{cpp_string(line)}, {cpp_string(expected)}, {cpp_string(what)}}},\n")
    w("};\n\n}  // namespace\n\n")
    w("// Out of line, so that a profile can collect the parse alone.\n"
      "[[gnu::noinline]] std::expected<Root, argwright::Error> parse_line(std::span<const std::string_view> words) {\n"
      "  return argwright::parse_record<Root>(words);\n}\n\n")
    n_named = sum(1 for c in commands for a in c.args if not a.positional)
    n_pos = sum(1 for c in commands for a in c.args if a.positional)
    depth = max(c.depth for c in commands) + 1
    w("extern const Grammar kGrammar;\nconst Grammar kGrammar = {\n"
      f"    .name = {cpp_string(ns)},\n"
      f"    .commands = {len(commands) - 1},\n    .named = {n_named},\n    .positionals = {n_pos},\n"
      f"    .levels = {depth},\n    .lines = kLines,\n"
      "    .parse = [](std::span<const std::string_view> words) { return parse_line(words).has_value(); },\n"
      "    .shown = [](std::span<const std::string_view> words) { return shown(parse_line(words)); },\n"
      "    .needed = [](std::span<const std::string_view> words) { return needed(parse_line(words)); },\n"
      "};\n\n")
    w(f"}}  // namespace kiv_large::{ns}\n")


# ----------------------------------------------------------------- main

def build(shape, seed):
    rng = random.Random(seed)
    if shape == "large":
        root = build_large(rng)
    elif shape.startswith("flat:"):
        root = build_flat(rng, int(shape[5:]))
    elif shape.startswith("deep:"):
        root = build_deep(rng, int(shape[5:]))
    else:
        sys.exit(f"unknown shape {shape}")
    fix_tables(rng, root)
    for i, c in enumerate(root.all()):
        c.index = i
    return root, make_lines(rng, root)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--shape", default="large")
    p.add_argument("--seed", type=int, default=17)
    p.add_argument("--name", required=True)
    p.add_argument("--cpp")
    p.add_argument("--tables-cpp", help="the declarations alone, without records, parsed into matches")
    p.add_argument("--cli11")
    p.add_argument("--clap")
    p.add_argument("--stats", action="store_true")
    args = p.parse_args()
    root, lines = build(args.shape, args.seed)
    if args.stats:
        cs = list(root.all())
        print(f"commands {len(cs) - 1}, named {sum(1 for c in cs for a in c.args if not a.positional)}, "
              f"positionals {sum(1 for c in cs for a in c.args if a.positional)}, "
              f"levels {max(c.depth for c in cs) + 1}, aliases {sum(len(c.aliases) for c in cs)}, "
              f"hidden {sum(c.hidden for c in cs)}, max args {max(len(c.args) for c in cs)}, lines {len(lines)}")
        for l in lines:
            print(l)
    import gen_peers
    def write_tables(f, name, root, lines):
        write_cpp(f, name, root, lines, records=False)

    for path, write in ((args.cpp, write_cpp), (args.tables_cpp, write_tables), (args.cli11, gen_peers.write_cli11),
                        (args.clap, gen_peers.write_clap)):
        if path:
            write_if_changed(path, lambda f: write(f, args.name, root, lines))


def write_if_changed(path, write):
    """Leaves a file that would not change untouched, so that the build does not compile it again."""
    text = io.StringIO()
    write(text)
    try:
        with open(path) as f:
            if f.read() == text.getvalue():
                return
    except OSError:
        pass
    with open(path, "w") as f:
        f.write(text.getvalue())


if __name__ == "__main__":
    main()
