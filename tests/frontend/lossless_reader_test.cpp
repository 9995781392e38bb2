// The reader loses nothing a rewriting tool needs: with every line kept, the text comes
// back byte for byte, line ends, a byte-order mark and lines it refuses included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Log.h"
#include "frontend/RuleFile.h"

namespace {

void Ignore(const std::string&, const LanugageV4::CCompileLogInfo*, void*) {}

LanguageFrontend::RuleFile ReadKeepingLines(const std::string& text) {
  LanugageV4::CLanguageLogger quiet("test", LanugageV4::CompileLogLevel::Debug, &Ignore, nullptr);
  return LanguageFrontend::ReadRuleFile(text, quiet, {true});
}

TEST(FrontendLosslessReader, EveryTextIsRebuiltAsWritten) {
  const std::vector<std::string> texts = {
      "",
      "\n",
      "\n\n\n",
      "[statements]\nx = 1 !",                     // no final line break
      "[statements]\r\nx = 1 !\r\n\r\n",           // CRLF
      "[statements]\nx = 1 !\r\ny = 2 !\n",        // the two mixed
      "\xEF\xBB\xBF[variables]\nx\tid\tint8\t\n",  // a byte-order mark
      "\xEF\xBB\xBF",                              // only the mark
      "[statements]\nx = 1 !\r",                   // a lone carriage return at the end
      "  # indented comment \t\n[statements]\n  x  =  1  !  \n",
      "[variables]\n\xFF\xFE not UTF-8\n",  // a line the reader refuses
      "outside any section\n[nonsense]\nrow\n",
      std::string("[statements]\n") + std::string(1 << 21, 'x') + "\n",  // over the limit
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 60)));
    const LanguageFrontend::RuleFile file = ReadKeepingLines(text);
    EXPECT_EQ(LanguageFrontend::RebuildText(file), text);
  }
}

TEST(FrontendLosslessReader, LinesSayTheirRowAndLineEnd) {
  // The lines are views into the text, which must outlive them.
  const std::string text = "\xEF\xBB\xBF[statements]\r\nx = 1 !\n# end";
  const LanguageFrontend::RuleFile file = ReadKeepingLines(text);
  ASSERT_EQ(file.lines.size(), 3U);
  EXPECT_EQ(file.byteOrderMark, "\xEF\xBB\xBF");
  EXPECT_EQ(file.lines[0].row, 1);
  EXPECT_EQ(file.lines[0].text, "[statements]");
  EXPECT_EQ(file.lines[0].lineEnd, "\r\n");
  EXPECT_EQ(file.lines[1].text, "x = 1 !");
  EXPECT_EQ(file.lines[1].lineEnd, "\n");
  EXPECT_EQ(file.lines[2].row, 3);
  EXPECT_EQ(file.lines[2].lineEnd, "");
  // Without the option the reader keeps only what the checks read.
  LanugageV4::CLanguageLogger quiet("test", LanugageV4::CompileLogLevel::Debug, &Ignore, nullptr);
  const std::string checked = "[statements]\nx = 1 !\n";
  EXPECT_TRUE(LanguageFrontend::ReadRuleFile(checked, quiet).lines.empty());
}

}  // namespace
