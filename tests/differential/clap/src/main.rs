// clap 4's side of the differential test: reads the grammars and lines that
// generate.py writes, builds each grammar with clap's builder API at run
// time, parses each line and prints its outcome in the normal form the
// engine's driver (../driver.cpp) prints:
//
//   G<TAB>L<TAB>ok tool sub | tool{id=cl:5 f=-:false} sub{list=cl:["a","b"]}
//   G<TAB>L<TAB>err unknown_argument @{"arg":"--x"}
//
// A refusal names, after '@', what clap's error blames (its context: the
// argument, the value, the sub-command), which compare.py reads to tell
// which fault each tool reports; only the classes are compared.
//
// What clap has no word for is spelled with what it has: a negatable flag
// `--x` is the flag and a second flag `--no-x`, each overriding the other so
// that the last one given wins; an optional value is `num_args(0..=1)` with
// `require_equals`; a trailing list is a positional with `trailing_var_arg`.
//
//   clap_differential GRAMMARS.jsonl > OUTCOMES.tsv
use clap::error::{ContextKind, ContextValue, ErrorKind};
use clap::parser::ValueSource;
use clap::{Arg, ArgAction, ArgGroup, ArgMatches, Command};
use serde_json::Value;
use std::io::{BufRead, BufReader, BufWriter, Write};

fn s(v: &Value, key: &str) -> Option<String> {
    v.get(key).and_then(|x| x.as_str()).map(|x| x.to_string())
}

fn b(v: &Value, key: &str) -> bool {
    v.get(key).and_then(|x| x.as_bool()).unwrap_or(false)
}

fn list(v: &Value, key: &str) -> Vec<String> {
    v.get(key)
        .and_then(|x| x.as_array())
        .map(|a| a.iter().filter_map(|x| x.as_str().map(|y| y.to_string())).collect())
        .unwrap_or_default()
}

fn negated_id(id: &str) -> String {
    format!("{}!no", id)
}

fn is_positional(a: &Value) -> bool {
    a["long"].is_null() && a["short"].is_null()
}

fn set_parser(arg: Arg, a: &Value) -> Arg {
    let choices = list(a, "choices");
    if !choices.is_empty() {
        return arg.value_parser(clap::builder::PossibleValuesParser::new(choices));
    }
    match a["value_type"].as_str().unwrap_or("text") {
        "u64" => arg.value_parser(clap::value_parser!(u64)),
        "u32" => arg.value_parser(clap::value_parser!(u32)),
        "i64" => arg.value_parser(clap::value_parser!(i64)).allow_negative_numbers(true),
        "i32" => arg.value_parser(clap::value_parser!(i32)).allow_negative_numbers(true),
        "f64" => arg.value_parser(clap::value_parser!(f64)).allow_negative_numbers(true),
        "path" => arg.value_parser(clap::value_parser!(std::path::PathBuf)),
        _ => arg.value_parser(clap::value_parser!(String)),
    }
}

// The clap arguments of one declared argument: one, or two for a negatable flag.
fn build_arg(a: &Value) -> Vec<Arg> {
    let id = s(a, "id").unwrap();
    let kind = a["kind"].as_str().unwrap().to_string();
    let mut arg = Arg::new(id.clone());
    if let Some(l) = s(a, "long") {
        arg = arg.long(l);
    }
    if let Some(c) = s(a, "short") {
        arg = arg.short(c.chars().next().unwrap());
    }
    if let Some(aliases) = a.get("aliases").and_then(|x| x.as_array()) {
        for al in aliases {
            let name = s(al, "name").unwrap();
            arg = if b(al, "shown") { arg.visible_alias(name) } else { arg.alias(name) };
        }
    }
    if b(a, "global") {
        arg = arg.global(true);
    }
    for c in list(a, "conflicts_with") {
        arg = arg.conflicts_with(c);
    }
    for r in list(a, "requires") {
        arg = arg.requires(r);
    }
    let mut out = Vec::new();
    match kind.as_str() {
        "flag" => {
            arg = arg.action(ArgAction::SetTrue);
            if b(a, "negatable") {
                let no = negated_id(&id);
                if let Some(d) = s(a, "default") {
                    arg = arg.default_value(d);
                }
                arg = arg.overrides_with_all([id.clone(), no.clone()]);
                let mut neg = Arg::new(no.clone())
                    .long(format!("no-{}", s(a, "long").unwrap()))
                    .action(ArgAction::SetTrue)
                    .overrides_with_all([no.clone(), id.clone()]);
                if let Some(aliases) = a.get("aliases").and_then(|x| x.as_array()) {
                    for al in aliases {
                        neg = neg.alias(format!("no-{}", s(al, "name").unwrap()));
                    }
                }
                if b(a, "global") {
                    neg = neg.global(true);
                }
                out.push(neg);
            }
        }
        "count" => arg = arg.action(ArgAction::Count),
        _ => {
            arg = set_parser(arg, a);
            if let Some(v) = s(a, "value_name") {
                if !is_positional(a) {
                    arg = arg.value_name(v);
                }
            }
            arg = match kind.as_str() {
                "repeated" => arg.action(ArgAction::Append),
                "positional_list" => arg.action(ArgAction::Append).num_args(1..),
                "trailing" => {
                    let t = arg.action(ArgAction::Append).num_args(1..).allow_hyphen_values(true);
                    if b(a, "last") { t.last(true) } else { t.trailing_var_arg(true) }
                }
                _ => arg.action(ArgAction::Set),
            };
            if b(a, "last") && kind != "trailing" {
                arg = arg.last(true);
            }
            if b(a, "required") {
                arg = arg.required(true);
            }
            if let Some(d) = s(a, "default") {
                arg = arg.default_value(d);
            }
            if let Some(m) = s(a, "missing_value") {
                arg = arg.num_args(0..=1).require_equals(true).default_missing_value(m);
            }
            if let Some(e) = s(a, "env") {
                arg = arg.env(e);
            }
            if b(a, "hyphen_values") {
                arg = arg.allow_hyphen_values(true);
            }
        }
    }
    out.insert(0, arg);
    out
}

fn build_command(c: &Value) -> Command {
    let mut cmd = Command::new(s(c, "name").unwrap());
    if let Some(v) = s(c, "version") {
        cmd = cmd.version(v);
    }
    if let Some(aliases) = c.get("aliases").and_then(|x| x.as_array()) {
        for al in aliases {
            let name = s(al, "name").unwrap();
            cmd = if b(al, "shown") { cmd.visible_alias(name) } else { cmd.alias(name) };
        }
    }
    if b(c, "hidden") {
        cmd = cmd.hide(true);
    }
    if b(c, "subcommand_required") {
        cmd = cmd.subcommand_required(true);
    }
    if b(c, "help_on_empty") {
        cmd = cmd.arg_required_else_help(true);
    }
    for a in c["arguments"].as_array().unwrap() {
        for arg in build_arg(a) {
            cmd = cmd.arg(arg);
        }
    }
    for g in c["groups"].as_array().unwrap() {
        let rule = g["rule"].as_str().unwrap();
        cmd = cmd.group(
            ArgGroup::new(s(g, "name").unwrap())
                .args(list(g, "ids"))
                .multiple(rule == "at_least_one")
                .required(rule != "at_most_one"),
        );
    }
    for sub in c["subcommands"].as_array().unwrap() {
        cmd = cmd.subcommand(build_command(sub));
    }
    cmd
}

fn quoted(v: &str) -> String {
    serde_json::to_string(v).unwrap()
}

fn raw_values(m: &ArgMatches, id: &str) -> Vec<String> {
    m.get_raw(id)
        .map(|r| r.map(|x| x.to_string_lossy().into_owned()).collect())
        .unwrap_or_default()
}

fn source_name(src: Option<ValueSource>) -> &'static str {
    match src {
        Some(ValueSource::CommandLine) => "cl",
        Some(ValueSource::DefaultValue) => "def",
        Some(ValueSource::EnvVariable) => "env",
        _ => "absent",
    }
}

// One argument of an accepted line: `id=src:value`, as the engine's driver shows it.
fn shown(a: &Value, m: &ArgMatches) -> String {
    let id = s(a, "id").unwrap();
    let kind = a["kind"].as_str().unwrap();
    let src = m.value_source(&id);
    let from_line = src == Some(ValueSource::CommandLine);
    match kind {
        "flag" => {
            if b(a, "negatable") {
                // The later of `--x` and `--no-x` wins.
                let no = negated_id(&id);
                let yes_at = if from_line { m.indices_of(&id).and_then(|i| i.max()) } else { None };
                let no_at = if m.value_source(&no) == Some(ValueSource::CommandLine) {
                    m.indices_of(&no).and_then(|i| i.max())
                } else {
                    None
                };
                if let Some(n) = no_at {
                    if yes_at.map_or(true, |y| n > y) {
                        return format!("{}=cl:false", id);
                    }
                    return format!("{}=cl:true", id);
                }
            }
            let v = m.get_one::<bool>(&id).copied().unwrap_or(false);
            format!("{}={}:{}", id, if from_line { "cl" } else { "-" }, v)
        }
        "count" => format!("{}={}:{}", id, if from_line { "cl" } else { "-" }, m.get_count(&id)),
        _ => {
            let src_name = source_name(src);
            if src_name == "absent" {
                return format!("{}=absent", id);
            }
            if matches!(kind, "repeated" | "positional_list" | "trailing") {
                let items: Vec<String> = raw_values(m, &id).iter().map(|v| quoted(v)).collect();
                return format!("{}={}:[{}]", id, src_name, items.join(","));
            }
            let value = match a["value_type"].as_str().unwrap() {
                "u64" => m.get_one::<u64>(&id).map(|v| v.to_string()),
                "u32" => m.get_one::<u32>(&id).map(|v| v.to_string()),
                "i64" => m.get_one::<i64>(&id).map(|v| v.to_string()),
                "i32" => m.get_one::<i32>(&id).map(|v| v.to_string()),
                _ => raw_values(m, &id).first().map(|v| quoted(v)),
            };
            format!("{}={}:{}", id, src_name, value.unwrap_or_else(|| "?".to_string()))
        }
    }
}

fn accepted(root: &Value, m: &ArgMatches) -> String {
    let mut path = s(root, "name").unwrap();
    let mut levels = String::new();
    let mut cmd = root;
    let mut matches = m;
    loop {
        let shown_args: Vec<String> = cmd["arguments"].as_array().unwrap().iter().map(|a| shown(a, matches)).collect();
        levels.push_str(&format!(" {}{{{}}}", s(cmd, "name").unwrap(), shown_args.join(" ")));
        match matches.subcommand() {
            Some((name, sub)) => {
                let next = cmd["subcommands"].as_array().unwrap().iter().find(|c| c["name"].as_str() == Some(name));
                match next {
                    Some(n) => {
                        cmd = n;
                        matches = sub;
                        path.push(' ');
                        path.push_str(name);
                    }
                    None => return format!("ok {} | (lost)", path),
                }
            }
            None => break,
        }
    }
    format!("ok {} |{}", path, levels)
}

fn refused(e: &clap::Error) -> String {
    let class = match e.kind() {
        ErrorKind::DisplayHelp | ErrorKind::DisplayHelpOnMissingArgumentOrSubcommand => "help",
        ErrorKind::DisplayVersion => "version",
        ErrorKind::InvalidSubcommand => "unknown_command",
        ErrorKind::UnknownArgument => "unknown_argument",
        ErrorKind::InvalidValue => {
            if e.to_string().contains("requires a value but none was supplied") {
                "missing_value"
            } else {
                "invalid_value"
            }
        }
        ErrorKind::ValueValidation | ErrorKind::InvalidUtf8 => "invalid_value",
        ErrorKind::NoEquals => "no_equals",
        ErrorKind::TooManyValues => "unknown_argument",
        ErrorKind::TooFewValues | ErrorKind::WrongNumberOfValues => "missing_value",
        ErrorKind::ArgumentConflict => "conflict",
        ErrorKind::MissingRequiredArgument => "missing_required",
        ErrorKind::MissingSubcommand => "missing_command",
        other => return format!("err other_{:?}", other),
    };
    let mut blamed = serde_json::Map::new();
    for (kind, value) in e.context() {
        let key = match kind {
            ContextKind::InvalidArg => "arg",
            ContextKind::InvalidValue => "value",
            ContextKind::InvalidSubcommand => "command",
            _ => continue,
        };
        match value {
            ContextValue::String(v) => {
                blamed.insert(key.to_string(), Value::String(v.clone()));
            }
            // A missing required argument names each that is missing.
            ContextValue::Strings(v) => {
                blamed.insert(key.to_string(), Value::String(v.join(" ")));
            }
            _ => {}
        }
    }
    if blamed.is_empty() {
        format!("err {}", class)
    } else {
        format!("err {} @{}", class, Value::Object(blamed))
    }
}

fn one_line(s: String) -> String {
    s.replace(['\n', '\t'], " ")
}

fn main() {
    let args: Vec<String> = std::env::args().collect();
    if args.len() != 2 {
        eprintln!("usage: clap_differential GRAMMARS.jsonl");
        std::process::exit(2);
    }
    let file = std::fs::File::open(&args[1]).expect("cannot read the grammars");
    let out = std::io::stdout();
    let mut out = BufWriter::new(out.lock());
    for record in BufReader::new(file).lines() {
        let record = record.expect("read");
        if record.is_empty() {
            continue;
        }
        let g: Value = serde_json::from_str(&record).expect("not JSON");
        let gi = g["index"].as_i64().unwrap();
        // clap reads a variable when the argument naming it is built.
        let env: Vec<(String, String)> = g["env"]
            .as_object()
            .map(|o| o.iter().map(|(k, v)| (k.clone(), v.as_str().unwrap_or("").to_string())).collect())
            .unwrap_or_default();
        for (k, v) in &env {
            std::env::set_var(k, v);
        }
        let root = &g["root"];
        let mut cmd = build_command(root);
        for (li, line) in g["lines"].as_array().unwrap().iter().enumerate() {
            let words: Vec<String> = line.as_array().unwrap().iter().map(|w| w.as_str().unwrap().to_string()).collect();
            let outcome = match cmd.try_get_matches_from_mut(words) {
                Ok(m) => accepted(root, &m),
                Err(e) => refused(&e),
            };
            writeln!(out, "{}\t{}\t{}", gi, li, one_line(outcome)).unwrap();
        }
        for (k, _) in &env {
            std::env::remove_var(k);
        }
    }
}
