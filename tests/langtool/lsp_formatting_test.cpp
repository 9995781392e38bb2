// The editor's formatting: textDocument/formatting and rangeFormatting give edits that,
// applied as an editor applies them, make the document what fmt makes of it; one edit per
// line that changes, a range's edits within its lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/Format.h"
#include "lsp_frames.h"
#include "run_tool.h"

namespace {

using json = nlohmann::json;
using langtool_test::Frame;
using langtool_test::Notification;
using langtool_test::Request;

const char kUri[] = "file:///formatting.rules";

// The answer to one request about `text`, opened.
json Ask(const std::string& text, const std::string& method, json params) {
  params["textDocument"] = {{"uri", kUri}};
  params["options"] = {{"tabSize", 4}, {"insertSpaces", true}};
  const std::string input =
      langtool_test::kInitialize +
      Frame(Notification("textDocument/didOpen",
                         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}})) +
      Frame(Request(7, method, params)) + langtool_test::kShutdownExit;
  for (const json& frame : langtool_test::Frames(langtool_test::RunTool({"lsp"}, input).out))
    if (frame.contains("id") && frame["id"] == 7)
      return frame.contains("result") ? frame["result"] : frame["error"];
  return nullptr;
}

TEST(LspFormatting, TheDocumentBecomesWhatFmtMakesOfIt) {
  const std::vector<std::string> texts = {
      "[variables]\nx \t v_x\tint32\t\n[statements]\nx=1+2!\nx = (1 !\n  x=f( 1,2 )!  ",
      "\xEF\xBB\xBF[statements]\r\n速🚗=\"é\"!\r\ny=2!\r\n\r\n\r\n",  // mark, CRLF, wide characters
      "[statements]\nx=1!\r",     // a lone '\r' ends the editor's last line
      "[statements]\nx = 1 !\n",  // laid out already: no edit
      "  \n\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const json edits = Ask(text, "textDocument/formatting", json::object());
    ASSERT_TRUE(edits.is_array()) << edits;
    EXPECT_EQ(langtool_test::ApplyTextEdits(text, edits), LanguageFrontend::FormatRules(text).text);
  }
  EXPECT_EQ(Ask(texts[3], "textDocument/formatting", json::object()), json::array());
}

TEST(LspFormatting, EachChangedLineIsOneEdit) {
  const std::string text = "[statements]\nx=1!\ny = 2 !\nz=3!\n";
  const json edits = Ask(text, "textDocument/formatting", json::object());
  EXPECT_EQ(edits, json::parse(R"([
    {"range": {"start": {"line": 1, "character": 0}, "end": {"line": 1, "character": 4}},
     "newText": "x = 1 !"},
    {"range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 4}},
     "newText": "z = 3 !"}])"));
}

TEST(LspFormatting, ARangeFormatsTheLinesItCovers) {
  const std::string text = "[statements]\nx=1!\ny=2!\nz=3!\nw=4!";
  auto range = [](int fromLine, int fromCharacter, int toLine, int toCharacter) {
    return json{{"range",
                 {{"start", {{"line", fromLine}, {"character", fromCharacter}}},
                  {"end", {{"line", toLine}, {"character", toCharacter}}}}}};
  };
  struct RangeCase {
    json params;
    std::string after;
  };
  const std::vector<RangeCase> cases = {
      {range(2, 1, 2, 2), "[statements]\nx=1!\ny = 2 !\nz=3!\nw=4!"},
      // Whole lines selected: the line the range ends at the start of is left out.
      {range(1, 0, 3, 0), "[statements]\nx = 1 !\ny = 2 !\nz=3!\nw=4!"},
      // The last line brings the end of the text with it.
      {range(4, 0, 4, 4), "[statements]\nx=1!\ny=2!\nz=3!\nw = 4 !\n"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.params.dump());
    const json edits = Ask(text, "textDocument/rangeFormatting", c.params);
    ASSERT_TRUE(edits.is_array()) << edits;
    EXPECT_EQ(langtool_test::ApplyTextEdits(text, edits), c.after);
  }
}

}  // namespace
