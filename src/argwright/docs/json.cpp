/*
 * Writes a program's command grammar as one JSON document, and separately the JSON Schema such a
 * document is to satisfy. Both are built by appending to a string, so commas, brackets and
 * indentation are placed by hand. For the grammar, the shown commands are walked as a flat list;
 * each writes its own keys, then hands its arguments one by one to a helper that adds the fixed
 * keys first and the optional ones last. The schema forbids unknown properties, so a key, kind or
 * value type added on one side must be added on the other as well.
 */
#include <cstdio>
#include <string>

#include "argwright/docs/docs.hpp"
#include "argwright/docs/model.hpp"
#include "argwright/text/utf8.hpp"

namespace argwright::docs {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, and a
// byte that is not UTF-8 replaced by U+FFFD, so that the document is valid
// whatever the grammar's texts hold.
std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (std::size_t pos = 0; pos < text.size();) {
    // Works by code point, not by byte, so that a multi-byte character is judged and copied whole.
    const argwright::utf8::Decoded d = argwright::utf8::decode(text, pos);
    // A length of 0 would leave pos where it is and the loop would never end, so at least one byte
    // is consumed.
    const std::size_t length = d.length == 0 ? 1 : d.length;
    // Tested before the code point is compared with anything. The replacement is written as a
    // six-character ASCII escape.
    if (!d.valid) {
      out += "\\ufffd";
    } else if (d.code_point == '"') {
      out += "\\\"";
    } else if (d.code_point == '\\') {
      out += "\\\\";
    } else if (d.code_point == '\n') {
      out += "\\n";
    } else if (d.code_point == '\t') {
      out += "\\t";
    } else if (d.code_point < 0x20 || d.code_point == 0x7f) {
      // Only values up to 0x7f get here, so four hex digits are enough: backslash, u, four digits
      // and the final null take 7 of the 8 bytes.
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(d.code_point));
      out += buffer;
    } else {
      // Copied as the original UTF-8 bytes, so characters outside ASCII stay readable and
      // surrogate pairs are never needed.
      out.append(text.substr(pos, length));
    }
    pos += length;
  }
  return out + "\"";
}

// The order of the tests decides the name: trailing, repeated and counted arguments are picked out
// before the plain positional test, which would otherwise claim those given by position. The words
// returned must stay in the schema's list for "kind".
std::string_view kind_name(const argwright::Arg& arg) {
  if (arg.kind == argwright::ArgKind::kTrailing) return "trailing";
  if (arg.kind == argwright::ArgKind::kAppend) return arg.is_positional() ? "positional_list" : "repeated";
  if (arg.kind == argwright::ArgKind::kCount) return "count";
  if (arg.is_positional()) return "positional";
  return arg.kind == argwright::ArgKind::kSetTrue ? "flag" : "option";
}

// Declared ahead because extras calls it before its definition.
std::string string_list(const std::vector<std::string_view>& items);

// What an argument has beyond the fields every argument has, each only
// where it is set, so that a grammar that uses none of it reads as before.
void extras(std::string& out, const argwright::Arg& arg) {
  // The braces build a vector from the two iterators, the form string_list takes.
  if (!arg.choice_list.empty())
    out += ", \"choices\": " + string_list({arg.choice_list.begin(), arg.choice_list.end()});
  if (!arg.long_aliases.empty()) {
    std::vector<std::string_view> shown;
    for (const argwright::Alias& alias : arg.long_aliases)
      if (alias.shown) shown.push_back(alias.name);
    // Tested again after filtering: an argument whose aliases are all hidden gets no "aliases" key
    // at all, rather than an empty list.
    if (!shown.empty()) out += ", \"aliases\": " + string_list(shown);
  }
  if (!arg.env_var.empty()) out += ", \"env\": " + json_string(arg.env_var);
  // The flag decides, not the text, so an empty missing value is still written, as "".
  if (arg.has_missing_value) out += ", \"missing_value\": " + json_string(arg.missing_text);
  // This key and the next two are written only as true; absence means false, and the schema
  // accepts no other value.
  if (arg.is_negatable) out += ", \"negatable\": true";
  if (arg.is_global) out += ", \"global\": true";
  if (arg.is_last) out += ", \"last\": true";
  // Other hints leave no key. Writing another one also means extending the schema's list for
  // "value_hint".
  if (arg.hint == argwright::ValueHint::kDirectory) out += ", \"value_hint\": \"directory\"";
  if (!arg.conflict_ids.empty())
    out += ", \"conflicts_with\": " + string_list({arg.conflict_ids.begin(), arg.conflict_ids.end()});
  if (!arg.required_ids.empty())
    out += ", \"requires\": " + string_list({arg.required_ids.begin(), arg.required_ids.end()});
}

// The separator goes before each item but the first: a and b give ["a", "b"], and no items give
// [].
std::string string_list(const std::vector<std::string_view>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i == 0 ? "" : ", ") + json_string(items[i]);
  return out + "]";
}

// Appends one object with no comma or line break around it; the caller places those. The nine keys
// up to "help" are written whether set or not, as the schema requires them.
void argument(std::string& out, const argwright::Arg& arg) {
  out += "        {\"id\": " + json_string(arg.id);
  out += ", \"kind\": " + json_string(kind_name(arg));
  // An unquoted null marks a missing name, distinct from a name spelt "null". std::string gives
  // both branches of the choice the same type.
  out += ", \"long\": " + (arg.long_name.empty() ? std::string("null") : json_string(arg.long_name));
  out += ", \"short\": " + (arg.short_name == '\0' ? std::string("null") : json_string(std::string(1, arg.short_name)));
  out += ", \"value_name\": " + json_string(arg.value_name);
  out += ", \"value_type\": " + json_string(argwright::type_name(arg.type));
  out += std::string(", \"required\": ") + (arg.is_required ? "true" : "false");
  // Decided by has_default, so an empty default appears as "" and only a missing one as null.
  out += ", \"default\": " + (arg.has_default ? json_string(arg.default_text) : std::string("null"));
  out += ", \"help\": " + json_string(arg.help);
  // Each piece extras adds starts with a comma, so it must follow a key already written and come
  // before the closing brace.
  extras(out, arg);
  out += "}";
}

}  // namespace

// The nodes point at commands rather than hold them, so root must stay alive and unchanged
// throughout the call.
std::string grammar_json(const argwright::Command& root, const ProgramDocs& docs) {
  std::string out = "{\n";
  out += "  \"format\": " + json_string(docs.json_format) + ",\n";
  // The schema pins this same number as a constant; change both together.
  out += "  \"format_version\": 1,\n";
  out += "  \"program\": " + json_string(root.name) + ",\n";
  out += "  \"version\": " + (root.version.empty() ? std::string("null") : json_string(root.version)) + ",\n";
  out += "  \"commands\": [";
  const std::vector<detail::Node> nodes = detail::shown_nodes(root);
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    const argwright::Command& command = *nodes[n].command;
    out += n == 0 ? "\n" : ",\n";
    out += "    {\n";
    out += "      \"path\": " + string_list(nodes[n].path) + ",\n";
    out += "      \"about\": " + json_string(command.about) + ",\n";
    // Unlike an argument's aliases, this list is written even when empty, because the schema
    // requires the key on a command.
    std::vector<std::string_view> aliases;
    for (const argwright::Alias& alias : command.aliases)
      if (alias.shown) aliases.push_back(alias.name);
    out += "      \"aliases\": " + string_list(aliases) + ",\n";
    // Only names are listed here; the subcommands' details stand in their own entries of the flat
    // list, found by "path".
    std::vector<std::string_view> subcommands;
    for (const argwright::Command* sub : detail::shown_subcommands(command)) subcommands.push_back(sub->name);
    out += "      \"subcommands\": " + string_list(subcommands) + ",\n";
    out += std::string("      \"subcommand_required\": ") + (command.subcommand_required ? "true" : "false") + ",\n";
    out += "      \"arguments\": [";
    for (std::size_t a = 0; a < command.arguments.size(); ++a) {
      out += a == 0 ? "\n" : ",\n";
      argument(out, command.arguments[a]);
    }
    // With no arguments the bracket closes on the same line, giving []; otherwise it goes on a
    // line of its own after the last object.
    out += command.arguments.empty() ? "]\n" : "\n      ]\n";
    out += "    }";
  }
  out += "\n  ]\n}\n";
  return out;
}

// Depends on the docs alone, not on a grammar, so one schema serves whatever commands the program
// has.
std::string json_schema(const ProgramDocs& docs) {
  std::string out = "{\n  \"$schema\": \"https://json-schema.org/draft/2020-12/schema\",\n";
  if (!docs.schema_id.empty()) out += "  \"$id\": " + json_string(docs.schema_id) + ",\n";
  out += "  \"title\": " + json_string(docs.schema_title) + ",\n";
  out += "  \"description\": " + json_string(docs.schema_description) + ",\n";
  // Built up first because the example is optional: a path of tool, add makes it end with first:
  // ["tool", "add"]. and no path makes it end with first. The quotes inside are escaped when
  // json_string writes the whole sentence below.
  std::string path_description = "The words that name the command, the program first";
  if (!docs.example_path.empty()) {
    std::vector<std::string_view> example(docs.example_path.begin(), docs.example_path.end());
    path_description += ": " + string_list(example);
  }
  path_description += ".";
  // Raw strings keep quotes as they are, but a closing parenthesis followed by a quote would end
  // one early; the two spliced values go through json_string instead. The conditions at the end
  // demand null names for the positional kinds, and for a flag the value type "flag" and
  // "required" false. The argument writer copies what the grammar holds without checking this, so
  // a grammar that breaks these rules yields a document the schema rejects.
  out += R"(  "type": "object",
  "required": ["format", "format_version", "program", "version", "commands"],
  "additionalProperties": false,
  "properties": {
    "format": {"const": )" + json_string(docs.json_format) + R"(},
    "format_version": {"const": 1},
    "program": {"type": "string", "minLength": 1, "description": "The root command's name."},
    "version": {"type": ["string", "null"], "description": "What --version prints after the name; null when there is no --version."},
    "commands": {
      "type": "array",
      "minItems": 1,
      "description": "The root first, then each shown command below it.",
      "items": {"$ref": "#/$defs/command"}
    }
  },
  "$defs": {
    "command": {
      "type": "object",
      "required": ["path", "about", "aliases", "subcommands", "subcommand_required", "arguments"],
      "additionalProperties": false,
      "properties": {
        "path": {
          "type": "array",
          "minItems": 1,
          "items": {"type": "string", "minLength": 1},
          "description": )" + json_string(path_description) + R"(
        },
        "about": {"type": "string"},
        "aliases": {
          "type": "array",
          "items": {"type": "string", "minLength": 1},
          "description": "Other names help shows; hidden aliases are left out."
        },
        "subcommands": {
          "type": "array",
          "items": {"type": "string", "minLength": 1},
          "description": "The names of the shown commands directly below, in order."
        },
        "subcommand_required": {"type": "boolean"},
        "arguments": {"type": "array", "items": {"$ref": "#/$defs/argument"}}
      }
    },
    "argument": {
      "type": "object",
      "required": ["id", "kind", "long", "short", "value_name", "value_type", "required", "default", "help"],
      "additionalProperties": false,
      "properties": {
        "id": {"type": "string", "minLength": 1},
        "kind": {
          "enum": ["positional", "trailing", "positional_list", "option", "repeated", "flag", "count"],
          "description": "positional: one word by position; trailing: every remaining word; positional_list: words by position among which options are still read; option: --long VALUE; repeated: --long VALUE any number of times; flag: --long alone; count: --long alone, counted."
        },
        "long": {"type": ["string", "null"], "description": "The name after --, or null."},
        "short": {"type": ["string", "null"], "minLength": 1, "maxLength": 1, "description": "The letter after -, or null."},
        "value_name": {"type": "string"},
        "value_type": {
          "enum": ["text", "u64", "u32", "i64", "i32", "f64", "path", "custom", "flag"],
          "description": "text: UTF-8; u64, u32: decimal digits in range; i64, i32: the same with an optional leading -; f64: a decimal number; path: any non-empty bytes; custom: the program's own type; flag: no value."
        },
        "required": {"type": "boolean"},
        "default": {"type": ["string", "null"], "description": "The default as help shows it, or null."},
        "help": {"type": "string"},
        "choices": {"type": "array", "items": {"type": "string"}, "description": "The only values taken."},
        "aliases": {"type": "array", "items": {"type": "string", "minLength": 1}, "description": "Other long names help shows."},
        "env": {"type": "string", "minLength": 1, "description": "The variable read when the words give no value."},
        "missing_value": {"type": "string", "description": "The value of the option given alone; another is attached with =."},
        "negatable": {"const": true, "description": "--no-LONG turns the flag off."},
        "global": {"const": true, "description": "Accepted by every command below."},
        "last": {"const": true, "description": "Given only after --."},
        "value_hint": {"enum": ["directory"], "description": "What a value names, for completion."},
        "conflicts_with": {"type": "array", "items": {"type": "string"}, "description": "Ids of arguments that may not be given with it."},
        "requires": {"type": "array", "items": {"type": "string"}, "description": "Ids of arguments that must be given with it."}
      },
      "allOf": [
        {
          "if": {"properties": {"kind": {"enum": ["positional", "trailing", "positional_list"]}}},
          "then": {"properties": {"long": {"const": null}, "short": {"const": null}}}
        },
        {
          "if": {"properties": {"kind": {"const": "flag"}}},
          "then": {"properties": {"value_type": {"const": "flag"}, "required": {"const": false}}}
        }
      ]
    }
  }
}
)";
  return out;
}

}  // namespace argwright::docs
