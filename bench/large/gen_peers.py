"""The grammars of gen_grammar.py for the peer parsers: CLI11 (C++, built at
run time from calls) and clap 4 (Rust, builder API). Each writes the same
commands, arguments, aliases and hidden commands, and the same lines with
whether each must be accepted, for bench/large/peer_main.cpp and
bench/clap/src/main.rs."""

CXX_VALUE = {"text": "std::string", "u64": "std::uint64_t", "u32": "std::uint32_t", "path": "std::string"}


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def rust_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def subcommand_required(c):
    """Whether `c` needs a sub-command: in the generated grammars every group
    below the root does; a grammar read from data says for each command."""
    return bool(c.subs) and getattr(c, "required_sub", c.depth > 0)


def write_lines_cpp(w, lines):
    w("extern const kiv_large::LineCase kLines[];\nconst kiv_large::LineCase kLines[] = {\n")
    for line, expected, what in lines:
        w(f"    {{{cpp_string(line)}, {cpp_string(expected)}, {cpp_string(what)}}},\n")
    w("};\nextern const std::size_t kLineCount;\n"
      f"const std::size_t kLineCount = {len(lines)};\n")


def write_cli11(out, name, root, lines):
    w = out.write
    commands = list(root.all())
    w(f"// Written by bench/large/gen_peers.py: the grammar `{name}` for CLI11.\n"
      "#include <CLI/CLI.hpp>\n\n#include <cstdint>\n#include <memory>\n#include <string>\n#include <vector>\n\n"
      "#include \"large/grammar.hpp\"\n#include \"large/peer.hpp\"\n\nnamespace kiv_peer {\nnamespace {\n\n"
      "// Where the parsed values go: one variable per argument.\nstruct Values {\n")
    for c in commands:
        for k, a in enumerate(c.args):
            t = "bool" if a.kind == "flag" else "std::vector<std::string>" if a.kind == "trailing" else CXX_VALUE[a.type]
            w(f"  {t} v{c.index}_{k}{{}};\n")
    w("};\n\nvoid add_arguments(CLI::App& app, Values& v, int command) {\n  switch (command) {\n")
    for c in commands:
        if not c.args:
            continue
        w(f"    case {c.index}:\n")
        for k, a in enumerate(c.args):
            var = f"v.v{c.index}_{k}"
            if a.positional:
                s = f"app.add_option({cpp_string(a.id)}, {var})"
            else:
                names = "--" + a.long + (",-" + a.short if a.short else "")
                s = (f"app.add_flag({cpp_string(names)}, {var})" if a.kind == "flag"
                     else f"app.add_option({cpp_string(names)}, {var})")
            if a.required:
                s += "->required()"
            w(f"      {s};\n")
        w("      break;\n")
    w("  }\n}\n\n")

    def build(c, var):
        for s in c.subs:
            sv = f"a{s.index}"
            w(f"  CLI::App* {sv} = {var}->add_subcommand({cpp_string(s.name)}, "
              f"{cpp_string('Works on ' + s.name.replace('-', ' '))});\n")
            for alias, _ in s.aliases:
                w(f"  {sv}->alias({cpp_string(alias)});\n")
            if s.hidden:
                w(f"  {sv}->group(\"\");\n")
            if subcommand_required(s):
                w(f"  {sv}->require_subcommand(1);\n")
            w(f"  add_arguments(*{sv}, v, {s.index});\n")
            build(s, sv)

    w("}  // namespace\n\nstruct Parser {\n  Values values;\n  CLI::App app{\"A large tool\", " + cpp_string(root.name) + "};\n"
      "  Parser() {\n    Values& v = values;\n    CLI::App* a0 = &app;\n    add_arguments(app, v, 0);\n")
    if subcommand_required(root):
        w("    app.require_subcommand(1);\n")
    build(root, "a0")
    w("  }\n};\n\n")
    write_lines_cpp(w, lines)
    w("\n[[gnu::noinline]] Parser* build() { return new Parser; }\n"
      "void destroy(Parser* p) { delete p; }\n"
      "[[gnu::noinline]] bool parse_built(Parser& p, int argc, const char* const* argv) {\n"
      "  try {\n    p.app.parse(argc, argv);\n    return true;\n  } catch (const CLI::Error&) {\n    return false;\n  }\n}\n"
      "[[gnu::noinline]] bool parse_fresh(int argc, const char* const* argv) {\n"
      "  Parser p;\n  return parse_built(p, argc, argv);\n}\n\n"
      f"extern const char* const kPeerName;\nconst char* const kPeerName = \"CLI11 ({name})\";\n\n"
      "}  // namespace kiv_peer\n")


def write_clap(out, name, root, lines):
    w = out.write
    w(f"// Written by bench/large/gen_peers.py: the grammar `{name}` for clap 4.\n"
      "use clap::{Arg, ArgAction, Command, value_parser};\n\n")
    w("pub const LINES: &[(&str, bool)] = &[\n")
    for line, expected, _ in lines:
        w(f"    ({rust_string(line)}, {'false' if expected.startswith('!') else 'true'}),\n")
    w("];\n\n")

    def arg(a):
        s = f"Arg::new({rust_string(a.id)})"
        if not a.positional:
            s += f".long({rust_string(a.long)})"
            if a.short:
                s += f".short('{a.short}')"
        if a.kind == "flag":
            s += ".action(ArgAction::SetTrue)"
        elif a.kind == "trailing":
            s += ".num_args(0..).trailing_var_arg(true).allow_hyphen_values(true)"
        else:
            if a.type == "u64":
                s += ".value_parser(value_parser!(u64))"
            elif a.type == "u32":
                s += ".value_parser(value_parser!(u32))"
            elif a.type == "path":
                s += ".value_parser(value_parser!(std::path::PathBuf))"
            if a.required:
                s += ".required(true)"
            if a.default is not None:
                s += f".default_value({rust_string(a.default)})"
        return s

    def command(c, fn):
        w(f"fn {fn}() -> Command {{\n    Command::new({rust_string(c.name)})"
          f"\n        .about({rust_string('Works on ' + c.name.replace('-', ' '))})\n")
        for a in c.args:
            w(f"        .arg({arg(a)})\n")
        for alias, shown in c.aliases:
            w(f"        .{'visible_alias' if shown else 'alias'}({rust_string(alias)})\n")
        if c.hidden:
            w("        .hide(true)\n")
        if subcommand_required(c):
            w("        .subcommand_required(true)\n")
        for s in c.subs:
            w(f"        .subcommand(c{s.index}())\n")
        w("}\n\n")
        for s in c.subs:
            command(s, f"c{s.index}")

    command(root, "root")
    w("pub fn build() -> Command {\n    root().version(\"1.0\")\n}\n")
