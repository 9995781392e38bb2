// The completion scripts for bash, zsh and fish: the command line is first read into a
// plain description (commands, options, the values each takes), which each shell's
// writer turns into that shell's own completion code.
#include "Completion.h"

#include <string_view>
#include <vector>

namespace langtool {

namespace {

// A named option or a positional argument of one command.
struct Argument {
  std::vector<std::string> names;  // "-j", "--jobs"; a positional's one name ("PATH")
  std::string help;
  bool takesValue = false;           // an option followed by a value (not a flag)
  bool repeats = false;              // a positional that takes many words
  bool files = false;                // its value is a file name
  std::vector<std::string> choices;  // the only values it takes, or empty for any
};

struct Command {
  std::string name;  // empty for the words before any command
  std::string help;
  std::vector<Argument> options;
  std::vector<Argument> positionals;
};

// The values of a "{a,b,c}" part of an option's type name, the form CLI11's IsMember
// check describes its set in ("TEXT:{text,json,sarif,dot}").
std::vector<std::string> Choices(const std::string& typeName) {
  std::vector<std::string> choices;
  const size_t open = typeName.find('{');
  const size_t close = typeName.find('}', open);
  if (open == std::string::npos || close == std::string::npos) return choices;
  size_t start = open + 1;
  // For "{a,b}" the brace closes at 4: start 1 finds the comma at 2 and takes "a", start 3 finds
  // none, ends at the brace and takes "b", and start 5 ends the loop. Empty pieces are skipped, so
  // "{}" gives no choices.
  while (start <= close) {
    size_t end = typeName.find(',', start);
    if (end == std::string::npos || end > close) end = close;
    if (end > start) choices.push_back(typeName.substr(start, end - start));
    start = end + 1;
  }
  return choices;
}

Argument Describe(const CLI::Option& option) {
  Argument argument;
  argument.help = option.get_description();
  argument.choices = Choices(option.get_type_name());
  if (option.nonpositional()) {
    for (const std::string& name : option.get_snames()) argument.names.push_back("-" + name);
    for (const std::string& name : option.get_lnames()) argument.names.push_back("--" + name);
    argument.takesValue = option.get_expected_max() > 0;
  } else {
    argument.names.push_back(option.get_name());
    argument.repeats = option.get_items_expected_max() > 1;
  }
  // Arguments are named after what they hold; these two hold file names.
  const std::string& name = argument.names.back();
  // Compared whole and with case, so a positional renamed in the command line's definition loses
  // its file names in all three scripts unless this line follows.
  argument.files = name == "FILE" || name == "PATH";
  return argument;
}

// The name is passed in because the tool itself is described under an empty one. Arguments keep
// their order of declaration, on which the places of the positionals in ZshArguments depend.
Command DescribeCommand(const CLI::App& app, const std::string& name) {
  Command command{name, app.get_description(), {}, {}};
  for (const CLI::Option* option : app.get_options()) {
    Argument argument = Describe(*option);
    (option->nonpositional() ? command.options : command.positionals).push_back(argument);
  }
  return command;
}

// The tool's words before a command (its --help and --version), then each command.
std::vector<Command> DescribeTool(const CLI::App& app) {
  // The nameless entry has to come first: the script writers take the tool's own options from the
  // front and start their loops over the commands at 1.
  std::vector<Command> commands{DescribeCommand(app, "")};
  // Called without a filter, get_subcommands gives only the commands parsed in this run; a filter
  // that accepts everything gives all that are declared.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
    commands.push_back(DescribeCommand(*sub, sub->get_name()));
  return commands;
}

std::string Joined(const std::vector<std::string>& words, const char* separator = " ") {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : separator) + word;
  return out;
}

// `text` between single quotes for a POSIX shell (bash and zsh).
std::string ShellQuoted(std::string_view text) {
  std::string out = "'";
  // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
  // escaped quote and opens the string again: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// ---- bash ------------------------------------------------------------------------------

std::string OptionWords(const Command& command) {
  std::vector<std::string> words;
  for (const Argument& option : command.options)
    words.insert(words.end(), option.names.begin(), option.names.end());
  return Joined(words);
}

// Writes one arm of the script's `case $command`. The arm tries three things in turn: the value of
// the option before the cursor, an option if the word starts with a dash, and last the
// positionals.
void AppendBashCommand(std::string& out, const Command& command) {
  std::string values;
  for (const Argument& option : command.options) {
    if (!option.takesValue) continue;
    values += "        " + Joined(option.names, "|") + ")\n";
    if (!option.choices.empty())
      values += "          COMPREPLY=($(compgen -W " + ShellQuoted(Joined(option.choices)) +
                " -- \"$cur\"))\n";
    // Returns even when the option has no choices: COMPREPLY is still empty then, so a free value
    // gets no suggestions instead of those for a positional.
    values += "          return ;;\n";
  }
  out += "    " + command.name + ")\n";
  if (!values.empty()) out += "      case $prev in\n" + values + "      esac\n";
  out += "      if [[ $cur == -* ]]; then\n        COMPREPLY=($(compgen -W " +
         ShellQuoted(OptionWords(command)) + " -- \"$cur\"))\n        return\n      fi\n";
  std::vector<std::string> choices;
  bool files = false;
  for (const Argument& positional : command.positionals) {
    choices.insert(choices.end(), positional.choices.begin(), positional.choices.end());
    files = files || positional.files;
  }
  if (!choices.empty())
    out += "      COMPREPLY=($(compgen -W " + ShellQuoted(Joined(choices)) + " -- \"$cur\"))\n";
  // Adds with += because the line for the choices assigns COMPREPLY; in the other order the file
  // names would be lost.
  if (files) out += "      COMPREPLY+=($(compgen -f -- \"$cur\"))\n";
  out += "      ;;\n";
}

std::string BashScript(const std::vector<Command>& commands) {
  std::vector<std::string> names;
  for (size_t i = 1; i < commands.size(); ++i) names.push_back(commands[i].name);
  // The script's loop stops before the word at the cursor, so in `langtool ch` the half-typed word
  // is not taken for the command, the command stays empty and the names are offered. Words with a
  // dash before the command are skipped.
  std::string out =
      "# bash completion for langtool (made by `langtool completion bash`)\n"
      "_langtool() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local command='' i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${COMP_WORDS[i]} in\n"
      "      -*) ;;\n"
      "      *) command=${COMP_WORDS[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  COMPREPLY=()\n"
      "  case $command in\n"
      "    '')\n"
      "      COMPREPLY=($(compgen -W " +
      ShellQuoted(Joined(names) + " " + OptionWords(commands.front())) +
      " -- \"$cur\"))\n"
      "      ;;\n";
  for (size_t i = 1; i < commands.size(); ++i) AppendBashCommand(out, commands[i]);
  out +=
      "  esac\n"
      "}\n"
      "complete -o filenames -F _langtool langtool\n";
  return out;
}

// ---- zsh -------------------------------------------------------------------------------

// A help text inside an _arguments entry's brackets or a _describe entry: zsh reads
// brackets and colons there as its own syntax.
std::string ZshHelp(const std::string& help) {
  std::string out;
  for (char c : help) {
    // The backslash is escaped too, so one in the help text is not read as an escape; "a:b"
    // becomes "a\:b". Callers quote for the shell afterwards, since the shell takes off its quotes
    // before zsh's completion functions read these backslashes.
    if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// What completes an argument's value: its choices, file names, or nothing.
std::string ZshAction(const Argument& argument) {
  if (!argument.choices.empty()) return "(" + Joined(argument.choices) + ")";
  return argument.files ? "_files" : " ";
}

std::string ZshArguments(const Command& command, const char* indent) {
  // Each entry brings its own line continuation in front, so the result can be put straight after
  // `_arguments` and adds nothing when the command has no arguments.
  std::string out;
  for (const Argument& option : command.options)
    for (const std::string& name : option.names) {
      std::string entry = name + "[" + ZshHelp(option.help) + "]";
      if (option.takesValue) entry += ":value:" + ZshAction(option);
      out += std::string(" \\\n") + indent + ShellQuoted(entry);
    }
  size_t place = 1;
  for (const Argument& positional : command.positionals) {
    // Numbered places start at 1; a repeating positional takes "*" for all remaining words and
    // uses up no number, so one fixed word and then many give "1" and "*".
    const std::string where = positional.repeats ? "*" : std::to_string(place++);
    out += std::string(" \\\n") + indent +
           ShellQuoted(where + ":" + positional.names.front() + ":" + ZshAction(positional));
  }
  return out;
}

std::string ZshScript(const std::vector<Command>& commands) {
  // `*::argument` narrows $words to the words from the command on, so $words[1] is the command's
  // name and the inner _arguments counts places after it. curcontext is local because -C changes
  // it.
  std::string out =
      "#compdef langtool\n"
      "# zsh completion for langtool (made by `langtool completion zsh`)\n"
      "_langtool() {\n"
      "  local curcontext=$curcontext state line\n"
      "  _arguments -C" +
      ZshArguments(commands.front(), "    ") +
      " \\\n"
      "    '1:command:->command' \\\n"
      "    '*::argument:->argument'\n"
      "  case $state in\n"
      "    command)\n"
      "      local -a commands=(\n";
  for (size_t i = 1; i < commands.size(); ++i)
    out += "        " + ShellQuoted(commands[i].name + ":" + ZshHelp(commands[i].help)) + "\n";
  out +=
      "      )\n"
      "      _describe -t commands command commands\n"
      "      ;;\n"
      "    argument)\n"
      "      case $words[1] in\n";
  for (size_t i = 1; i < commands.size(); ++i)
    out += "        " + commands[i].name + ")\n          _arguments" +
           ZshArguments(commands[i], "            ") + "\n          ;;\n";
  // When autoloaded, the file's body runs under the name _langtool and defines the function of
  // that name, so it has to call it itself or the first completion would yield nothing.
  out +=
      "      esac\n"
      "      ;;\n"
      "  esac\n"
      "}\n"
      "# Loaded from $fpath, the file is the completion function's body; sourced, it\n"
      "# registers the function.\n"
      "if [[ $funcstack[1] == _langtool ]]; then\n"
      "  _langtool \"$@\"\n"
      "else\n"
      "  compdef _langtool langtool\n"
      "fi\n";
  return out;
}

// ---- fish ------------------------------------------------------------------------------

// `text` between single quotes for fish, which escapes only \ and ' there.
std::string FishQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Unlike in a POSIX shell, the quote can be escaped within the string: it's becomes 'it\'s'.
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

void AppendFishOption(std::string& out, const std::string& condition, const Argument& option) {
  out += "complete -c langtool -n " + FishQuoted(condition);
  // A name of two characters is a short one: "-j" gives "-s j" and "--jobs" gives "-l jobs". All
  // names go into one `complete` line and share its description.
  for (const std::string& name : option.names)
    out += name.size() == 2 ? " -s " + name.substr(1) : " -l " + name.substr(2);
  if (option.takesValue) out += option.files ? " -r -F" : " -x";
  if (!option.choices.empty()) out += " -a " + FishQuoted(Joined(option.choices));
  out += " -d " + FishQuoted(option.help) + "\n";
}

std::string FishScript(const std::vector<Command>& commands) {
  // -f turns file names off for the whole tool; the positionals that hold files turn them on again
  // with -F under their command's condition.
  std::string out =
      "# fish completion for langtool (made by `langtool completion fish`)\n"
      "complete -c langtool -f\n";
  // Holds only while no command has been typed, so the tool's own options and the command names
  // are no longer offered once there is one.
  const std::string first = "__fish_use_subcommand";
  for (const Argument& option : commands.front().options) AppendFishOption(out, first, option);
  for (size_t i = 1; i < commands.size(); ++i)
    out += "complete -c langtool -n " + FishQuoted(first) + " -a " + commands[i].name + " -d " +
           FishQuoted(commands[i].help) + "\n";
  for (size_t i = 1; i < commands.size(); ++i) {
    const Command& command = commands[i];
    const std::string condition = "__fish_seen_subcommand_from " + command.name;
    for (const Argument& option : command.options) AppendFishOption(out, condition, option);
    for (const Argument& positional : command.positionals) {
      if (!positional.choices.empty())
        out += "complete -c langtool -n " + FishQuoted(condition) + " -a " +
               FishQuoted(Joined(positional.choices)) + " -d " + FishQuoted(positional.help) + "\n";
      if (positional.files) out += "complete -c langtool -n " + FishQuoted(condition) + " -F\n";
    }
  }
  return out;
}

}  // namespace

std::string CompletionScript(const CLI::App& app, const std::string& shell) {
  const std::vector<Command> commands = DescribeTool(app);
  if (shell == "bash") return BashScript(commands);
  if (shell == "zsh") return ZshScript(commands);
  if (shell == "fish") return FishScript(commands);
  // An unknown shell gives an empty text, which the caller can tell from a script, since each
  // known shell's script starts with fixed lines.
  return "";
}

}  // namespace langtool
