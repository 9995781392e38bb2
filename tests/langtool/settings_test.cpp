// What `langtool check` reports under its settings: suppression directives, --select,
// --ignore and --severity, langtool.toml files and `langtool config`, the baseline,
// --stdin-filename, and the fingerprints in SARIF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using langtool_test::Lines;
using langtool_test::RunTool;
using langtool_test::Slurp;
using langtool_test::TempPath;

// 7006 on row 3 (idle), 7003 and 7004 on row 5.
const std::string kWarnings =
    "[variables]\nx\tv_x\tint32\t[0, 100]\nidle\tv_idle\tint32\t\n[statements]\n"
    "x + 1 @ x <= 100 ? x = 1 !\n";

// Replaces what the file held. The stream is closed on return, so a tool started afterwards reads
// the complete text.
void Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// A directory tree, removed at the end of the test.
class Tree {
 public:
  // TempPath merely makes up a name that differs on each call in this process. The directory comes
  // into being here.
  Tree() : root_(TempPath("settings")) { mkdir(root_.c_str(), 0700); }
  ~Tree() { std::system(("rm -rf '" + root_ + "'").c_str()); }
  // The destructor deletes the directory, so a copy going out of scope would take the files away
  // from the object still using them.
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  // Writes a file below the root, making the directories on its way first, and returns its full
  // path. For "sub/b.rules" the loop makes ROOT/sub and stops, as no further slash follows.
  std::string Add(const std::string& relative, const std::string& text) {
    const std::string path = Path(relative);
    // The search starts behind the slash that ends the root, which exists already. mkdir fails on
    // a directory made by an earlier call, and that result is ignored so that several files can
    // share one directory.
    for (size_t slash = path.find('/', root_.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
      mkdir(path.substr(0, slash).c_str(), 0700);
    Write(path, text);
    return path;
  }
  // Builds a name without creating anything. Path("") is the root with a slash at its end, which
  // the tests use both as the directory to check and as the prefix to cut from reported paths.
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

 private:
  // Held without a slash at the end; Path adds it, and Add counts on it being one character long.
  std::string root_;
};

// The diagnostics of the text format, each as FILE:ROW:CODE, without `prefix` before FILE.
std::vector<std::string> Reported(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : Lines(out)) {
    // A line that does not start with the prefix is kept whole, so a diagnostic for an unexpected
    // path fails the comparison instead of vanishing.
    const std::string rest = line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
    // The second colon ends the row, which requires that what is left of FILE has no colon. In
    // "<stdin>:5:1: warning: 7003 ..." it is the one after 5, so the first part is "<stdin>:5".
    // Skipping the column and the level then leads to 7003, and the entry becomes
    // "<stdin>:5:7003".
    const size_t rowEnd = rest.find(':', rest.find(':') + 1);
    const size_t levelEnd = rest.find(": ", rowEnd + 1) + 2;  // after the column
    const size_t code = rest.find(' ', levelEnd) + 1;         // after the level
    found.push_back(rest.substr(0, rowEnd) + ":" + rest.substr(code, 4));
  }
  return found;
}

TEST(LangtoolSuppression, TheExampleWithEveryDirectiveChecksAsItSays) {
  const std::string path = std::string(LANGTOOL_SOURCE_DIR) + "/examples/rules/suppressions.rules";
  const auto outcome = RunTool({"check", "-q", path});
  EXPECT_EQ(outcome.status, 1);  // the library's error 4100 stays
  std::vector<std::string> lines = Lines(outcome.out);
  // Cuts the path by length, since it depends on where the sources lie. Rows and columns remain,
  // so an edit that moves lines in the example file has to be followed in the list below.
  for (std::string& line : lines) line = line.substr(path.size());
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                ":24:1: warning: 7003 statement has no effect",
                ":29:31: warning: 7051 only langtool's warnings can be silenced (code: 4100)",
                ":30:9: error: 4100 未声明的标识符 (name: nothing)",
                ":32:31: warning: 7052 suppression directive names an unknown code "
                "(code: 7999)",
                ":35:31: warning: 7053 suppression directive silences nothing (code: 7003)",
                ":38:13: warning: 7050 suppression directive cannot be read (reason: "
                "expected disable-next-line, disable, enable or disable-file after "
                "langtool:)",
            }));
}

TEST(LangtoolSelection, OptionsChooseAndGradeWarnings) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> expected;
    int status;
  };
  // Warnings alone leave the exit status at 0. It becomes 1 where 7004 is raised to an error, and
  // also under --werror, although 7006 is explicitly graded as a warning there. The prefix "700"
  // selects all three codes, from which --ignore then takes 7006, and "off" drops a code as
  // --ignore does.
  const std::vector<Case> cases = {
      {{}, {"<stdin>:3:7006", "<stdin>:5:7003", "<stdin>:5:7004"}, 0},
      {{"--ignore", "7006,7003"}, {"<stdin>:5:7004"}, 0},
      {{"--ignore", "7006", "--ignore", "7003"}, {"<stdin>:5:7004"}, 0},
      {{"--select", "700", "--ignore", "7006"}, {"<stdin>:5:7003", "<stdin>:5:7004"}, 0},
      {{"--select", "7004"}, {"<stdin>:5:7004"}, 0},
      {{"--severity", "7004=error,7006=off"}, {"<stdin>:5:7003", "<stdin>:5:7004"}, 1},
      {{"--werror", "--severity", "7006=warning", "--select", "7006"}, {"<stdin>:3:7006"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check", "-q"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("-");
    const auto outcome = RunTool(args, kWarnings);
    // The third argument is the first option of the case, or "-" in the case without options, so
    // it is there to be printed in each.
    EXPECT_EQ(Reported(outcome.out, ""), c.expected) << args[2];
    EXPECT_EQ(outcome.status, c.status) << args[2];
  }
  // Each option takes one argument: the paths after it stay paths.
  Tree tree;
  const std::string a = tree.Add("a.rules", kWarnings);
  const std::string b = tree.Add("b.rules", kWarnings);
  // --isolated keeps a langtool.toml in some directory above the temporary tree from changing the
  // result. Were --select to swallow more than one argument, a.rules would be missing from the
  // report.
  const auto two = RunTool({"check", "-q", "--isolated", "--select", "7003", a, b});
  EXPECT_EQ(Reported(two.out, tree.Path("")),
            (std::vector<std::string>{"a.rules:5:7003", "b.rules:5:7003"}));
  // The levels reach every format: in JSON the graded warning is an error.
  const auto json = RunTool(
      {"check", "-q", "--format", "json", "--severity", "7004=error", "--select", "7004", "-"},
      kWarnings);
  // The JSON format writes one object per diagnostic. Selecting a single code leaves one object,
  // which is what lets the whole output be parsed as one document.
  EXPECT_EQ(nlohmann::json::parse(json.out)["level"], "error");
}

TEST(LangtoolSelection, WrongSettingsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--select", "70x"},
      {"--ignore", ""},
      {"--severity", "7006"},
      {"--severity", "7006=loud"},
      {"--severity", "4100=off"},
      {"--severity", "7090=warning"},
      {"--config", "/nonexistent/langtool.toml"},
      {"--config", "a.toml", "--isolated"},
      {"--baseline", "a.json", "--write-baseline", "b.json"},
  };
  for (const std::vector<std::string>& options : cases) {
    std::vector<std::string> args = {"check", "-q"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-");
    const auto outcome = RunTool(args, kWarnings);
    // Status 2 sets a wrong call apart from status 1, which stands for errors found in the rules.
    EXPECT_EQ(outcome.status, 2) << options[0] << " " << options[1];
    // The input has three warnings to report, so an empty output shows that the run stopped at its
    // settings.
    EXPECT_EQ(outcome.out, "") << options[0] << " " << options[1];
    EXPECT_NE(outcome.err, "") << options[0] << " " << options[1];
  }
}

TEST(LangtoolConfig, TheNearestConfigOfEachFileApplies) {
  Tree tree;
  tree.Add("langtool.toml",
           "ignore = [\"7006\"]\nexclude = [\"generated\", \"sub/skip-*.rules\"]\n"
           "[severity]\n7004 = \"error\"\n"
           "[per-file-ignores]\n\"sub/*.rules\" = [\"7003\"]\n");
  tree.Add("a.rules", kWarnings);
  tree.Add("sub/b.rules", kWarnings);
  tree.Add("sub/skip-me.rules", kWarnings);
  tree.Add("generated/c.rules", kWarnings);
  // The nearest config wins whole: nothing of the one above applies below it.
  tree.Add("own/langtool.toml", "select = [\"7003\"]\n");
  tree.Add("own/d.rules", kWarnings);
  const auto outcome = RunTool({"check", "-q", tree.Path("")});
  // The config at the root removes 7006 from a.rules and sub/b.rules, and its per-file entry
  // removes 7003 from the latter as well. own/d.rules keeps 7003 alone through the select of its
  // own config. The two files matched by exclude do not appear because they were found by walking
  // the directory.
  EXPECT_EQ(Reported(outcome.out, tree.Path("")),
            (std::vector<std::string>{"a.rules:5:7003", "a.rules:5:7004", "own/d.rules:5:7003",
                                      "sub/b.rules:5:7004"}));
  // Comes from 7004 being graded as an error in the root config; the same warnings ungraded would
  // end with 0.
  EXPECT_EQ(outcome.status, 1);
  // A file named on the command line is checked though a pattern excludes it.
  EXPECT_EQ(Reported(RunTool({"check", "-q", tree.Path("generated/c.rules")}).out, tree.Path("")),
            (std::vector<std::string>{"generated/c.rules:5:7003", "generated/c.rules:5:7004"}));
  // --isolated reads none; --config one for every file; the command line adds to it.
  EXPECT_EQ(
      Reported(RunTool({"check", "-q", "--isolated", tree.Path("own/d.rules")}).out, tree.Path("")),
      (std::vector<std::string>{"own/d.rules:3:7006", "own/d.rules:5:7003", "own/d.rules:5:7004"}));
  // The named config replaces the one lying beside a.rules. If that were read too, its grading
  // would not matter here, but the select of the named one is what leaves 7003 alone.
  EXPECT_EQ(Reported(RunTool({"check", "-q", "--config", tree.Path("own/langtool.toml"),
                              tree.Path("a.rules")})
                         .out,
                     tree.Path("")),
            (std::vector<std::string>{"a.rules:5:7003"}));
  // --select takes the place of the config's select: 7003, which own/langtool.toml chooses, is no
  // longer reported. This differs from --ignore, whose codes join those of the config, as the
  // config command shows.
  EXPECT_EQ(Reported(RunTool({"check", "-q", "--select", "7006", tree.Path("own/d.rules")}).out,
                     tree.Path("")),
            (std::vector<std::string>{"own/d.rules:3:7006"}));
}

TEST(LangtoolConfig, ConfigCommandSaysWhereEachSettingComesFrom) {
  Tree tree;
  const std::string config =
      tree.Add("langtool.toml",
               "select = [\"70\"]\nignore = [\"7006\"]\n[severity]\n7004 = \"error\"\n"
               "[per-file-ignores]\n\"sub/*.rules\" = [\"7003\"]\n");
  const std::string file = tree.Add("sub/b.rules", kWarnings);
  const auto outcome = RunTool({"config", "--ignore", "7001", "--severity", "7005=off", file});
  EXPECT_EQ(outcome.status, 0);
  // The sources are listed in a fixed order: the config's own ignore, the per-file entry whose
  // glob matches sub/b.rules, then the command line. The text is compared whole, so a change of
  // wording or order in the command must be made here too.
  EXPECT_EQ(outcome.out, "file: " + file + "\nconfig: " + config +
                             " (nearest to the file)\nexcluded: no\nselect: 70 (" + config +
                             ")\nignore: 7006 (" + config + "), 7003 (" + config +
                             ", per-file-ignores \"sub/*.rules\"), 7001 (command line)\n"
                             "severity: 7004=error (" +
                             config + "), 7005=off (command line)\n");
  // With no config and no options, each setting is still printed with the words for its default,
  // so the output keeps the same lines.
  const auto isolated = RunTool({"config", "--isolated", file});
  EXPECT_EQ(isolated.out, "file: " + file +
                              "\nconfig: none (--isolated)\nexcluded: no\nselect: every warning\n"
                              "ignore: none\nseverity: as reported\n");
  // Standard input goes by the name it is given, and its config is found from there.
  const auto named = RunTool({"config", "--stdin-filename", file, "-"});
  EXPECT_EQ(named.out, "file: " + file + "\nconfig: " + config +
                           " (nearest to the file)\nexcluded: no\nselect: 70 (" + config +
                           ")\nignore: 7006 (" + config + "), 7003 (" + config +
                           ", per-file-ignores \"sub/*.rules\")\nseverity: 7004=error (" + config +
                           ")\n");
}

TEST(LangtoolConfig, ABadConfigIsOneErrorAtItsPlaceAndNothingIsChecked) {
  struct Case {
    std::string toml;
    std::string place;  // ROW:COLUMN in the message
    std::string says;
  };
  // Places count from 1. A value of the wrong type is reported where the value stands: in "7006 =
  // 1" that is column 8. A word that is no known level is reported at its key, so "7006 =
  // \"loud\"" gives column 1. In an array the faulty element is named, as with 7003 at column 19.
  const std::vector<Case> cases = {
      {"ignore = = [\"7006\"]\n", "1:10", "could not determine value type"},
      {"select = \"7006\"\n", "1:10", "array of strings"},
      {"ignore = [\"7006\", 7003]\n", "1:19", "array of strings"},
      {"ignore = [\"70x\"]\n", "1:11", "code prefix"},
      {"\nunused = false\n", "2:1", "unknown setting unused"},
      {"[severity]\n4100 = \"off\"\n", "2:1", "not one of langtool's warnings"},
      {"[severity]\n7006 = \"loud\"\n", "2:1", "CODE=error"},
      {"[severity]\n7006 = 1\n", "2:8", "\"error\", \"warning\" or \"off\""},
      {"per-file-ignores = [\"a\"]\n", "1:20", "table of GLOB"},
  };
  for (const Case& c : cases) {
    Tree tree;
    // This file has warnings to report, so the empty output expected below proves that configs are
    // read for all the files before the first one is checked.
    tree.Add("good/a.rules", kWarnings);
    const std::string config = tree.Add("bad/langtool.toml", c.toml);
    tree.Add("bad/b.rules", kWarnings);
    // The file under the good settings comes first: it is not checked either.
    const auto outcome = RunTool({"check", tree.Path("good/a.rules"), tree.Path("bad/b.rules")});
    EXPECT_EQ(outcome.status, 2) << c.toml;
    EXPECT_EQ(outcome.out, "") << c.toml;
    // Together with the prefix tested next, this pins the message to one line that starts with the
    // config's path, row and column.
    EXPECT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("langtool: " + config + ":" + c.place + ": ", 0), 0u)
        << outcome.err;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
  }
}

TEST(LangtoolBaseline, OnlyWarningsNotRecordedAreReported) {
  Tree tree;
  const std::string rules = tree.Add("a.rules", kWarnings + "x + 1 !\n");  // 7003 on row 6 too
  const std::string baseline = tree.Path("baseline.json");
  const auto written = RunTool({"check", "-q", "--isolated", "--write-baseline", baseline, rules});
  EXPECT_EQ(written.status, 0);
  // These are 7006 on row 3, 7003 and 7004 on row 5, and 7003 on row 6. Writing a baseline does
  // not hide what it records.
  EXPECT_EQ(Lines(written.out).size(), 4u);  // reported as ever
  const nlohmann::json recorded = nlohmann::json::parse(Slurp(baseline));
  EXPECT_EQ(recorded["version"], 1);
  ASSERT_EQ(recorded["warnings"].size(), 4u);  // two statements with 7003: two fingerprints
  // Moved down two rows, respaced, with one more statement like one recorded: only the new
  // one is reported, though its text equals a recorded one (each is recorded with a count).
  Write(rules,
        "[variables]\nx\tv_x\tint32\t[0, 100]\nidle\tv_idle\tint32\t\n[statements]\n\n\n"
        "x  +  1 @ x <= 100 ? x = 1 !\nx + 1 !\nx + 1 !\nx = 1 !\n");
  // The respaced statement is now on row 7 and still matches its record. "x + 1 !" was recorded
  // once, so row 8 uses up that count and the equal statement on row 9 is the one left to report.
  const auto checked = RunTool({"check", "-q", "--isolated", "--baseline", baseline, rules});
  EXPECT_EQ(Reported(checked.out, tree.Path("")), (std::vector<std::string>{"a.rules:9:7003"}));
  // The baseline names the file as the command line does: `./a.rules` is `a.rules`.
  const std::string dotted = tree.Path("./a.rules");
  // The report is expected to repeat the path as it was typed, so the old path is cut from the
  // front and the dotted one put there. This works because the earlier output is a single line.
  EXPECT_EQ(RunTool({"check", "-q", "--isolated", "--baseline", baseline, dotted}).out,
            dotted + checked.out.substr(rules.size()));
  // Errors are never recorded, so never hidden.
  Write(rules, kWarnings + "x = 101 !\n");
  // Overwrites the first baseline. The value 101 lies outside the declared range [0, 100], which
  // gives error 3040 on row 6 beside the three warnings. The file is written even though the run
  // ends with 1.
  const auto withError =
      RunTool({"check", "-q", "--isolated", "--write-baseline", baseline, rules});
  EXPECT_EQ(withError.status, 1);
  const auto afterError = RunTool({"check", "-q", "--isolated", "--baseline", baseline, rules});
  EXPECT_EQ(afterError.status, 1);
  // The three warnings are hidden by their records and the error alone comes through, keeping the
  // status at 1.
  EXPECT_EQ(Reported(afterError.out, tree.Path("")), (std::vector<std::string>{"a.rules:6:3040"}));
}

TEST(LangtoolBaseline, ABaselineThatCannotBeReadOrWrittenIsAUsageError) {
  Tree tree;
  const std::string rules = tree.Add("a.rules", kWarnings);
  // In turn: broken JSON, an array where an object is needed, a version other than the 1 that the
  // tool writes, and an entry whose file is not a string.
  const std::vector<std::string> cases = {"{", "[]", "{\"version\": 2, \"warnings\": []}",
                                          "{\"version\": 1, \"warnings\": [{\"file\": 1}]}"};
  for (const std::string& text : cases) {
    const std::string baseline = tree.Add("baseline.json", text);
    const auto outcome = RunTool({"check", "-q", "--baseline", baseline, rules});
    EXPECT_EQ(outcome.status, 2) << text;
    EXPECT_EQ(outcome.out, "") << text;
    EXPECT_EQ(outcome.err.rfind("langtool: " + baseline + ": ", 0), 0u) << outcome.err;
  }
  // A baseline that does not exist is refused too, not taken as an empty one, so a mistyped path
  // cannot pass unnoticed.
  EXPECT_EQ(RunTool({"check", "-q", "--baseline", tree.Path("none.json"), rules}).status, 2);
  // The directories on the way are not there, and the tool is expected to report that instead of
  // creating them.
  const auto unwritable =
      RunTool({"check", "-q", "--write-baseline", tree.Path("missing/dir/b.json"), rules});
  EXPECT_EQ(unwritable.status, 2);
  EXPECT_NE(unwritable.err.find("cannot write " + tree.Path("missing/dir/b.json")),
            std::string::npos)
      << unwritable.err;
}

TEST(LangtoolStdinFilename, NamesStandardInputEverywhere) {
  Tree tree;
  // Adding the config also creates sub/. With 7006 and 7004 ignored, the single 7003 expected
  // below shows that the config was looked up from the name given, not from the working directory.
  tree.Add("sub/langtool.toml", "ignore = [\"7006\", \"7004\"]\n");
  const std::string name = tree.Path("sub/x.rules");  // need not exist
  const auto text = RunTool({"check", "-q", "--stdin-filename", name, "-"}, kWarnings);
  EXPECT_EQ(text.out, name + ":5:1: warning: 7003 statement has no effect\n");
  const auto json =
      RunTool({"check", "-q", "--format", "json", "--stdin-filename", name, "-"}, kWarnings);
  EXPECT_EQ(nlohmann::json::parse(json.out)["file"], name);
  const auto sarif = RunTool(
      {"check", "-q", "--format", "sarif", "--stdin-filename", "sub/x y.rules", "-"}, kWarnings);
  // SARIF holds locations as URIs, so the space in the name has to arrive as %20. The text and
  // JSON formats above give the name as it is.
  const nlohmann::json log = nlohmann::json::parse(sarif.out);
  EXPECT_EQ(
      log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
      "sub/x%20y.rules");
}

TEST(LangtoolSarif, ResultsCarryTheFingerprintOfTheirStatementText) {
  Tree tree;
  const std::string rules = tree.Add("a.rules", kWarnings);
  const std::string baseline = tree.Path("baseline.json");
  ASSERT_EQ(RunTool({"check", "-q", "--isolated", "--write-baseline", baseline, rules}).status, 0);
  const nlohmann::json recorded = nlohmann::json::parse(Slurp(baseline));
  // Collects the fingerprints in the order of the results, which lets two runs be compared as
  // plain lists.
  auto fingerprints = [](const std::string& sarif) {
    std::vector<std::string> found;
    const nlohmann::json log = nlohmann::json::parse(sarif);
    for (const nlohmann::json& result : log["runs"][0]["results"])
      found.push_back(result["partialFingerprints"]["langtoolStatementText/v1"]);
    return found;
  };
  const std::vector<std::string> before =
      fingerprints(RunTool({"check", "-q", "--isolated", "--format", "sarif", rules}).out);
  // An assertion that ends the test, because the entries 1 and 2 are read by index further down.
  ASSERT_EQ(before.size(), 3u);
  // A baseline and a SARIF log must agree on the fingerprint of a warning, so each recorded one
  // has to be found among those of the log.
  for (const nlohmann::json& entry : recorded["warnings"]) {
    const std::string fingerprint = entry["fingerprint"];
    EXPECT_NE(std::find(before.begin(), before.end(), fingerprint), before.end());
  }
  EXPECT_EQ(before[1], before[2]);  // 7003 and 7004 of one statement
  // A statement moved down keeps its fingerprint.
  Write(rules, "\n" + kWarnings);
  EXPECT_EQ(fingerprints(RunTool({"check", "-q", "--isolated", "--format", "sarif", rules}).out),
            before);
}

}  // namespace
