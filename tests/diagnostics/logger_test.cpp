/*
 * Pins down what the logger does with a record: whether the level filter lets it through, where it
 * goes and whether it is kept. A record that passes goes to the callback with the current source
 * id and user data, or to standard output when no callback is set. One whose level is exactly
 * Error can then be read through GetErr until a later error or ClearErr takes it away. Record and
 * LogAgain cast the user data to their own structs, so callback and pointer must match whenever
 * something is logged.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Log.h"
#include "LogInfo.h"

namespace {

using LanugageV4::CCompileLogInfo;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
using KeyMap = std::map<std::string, std::string>;

CompileLogLevel Level(int32_t n) { return static_cast<CompileLogLevel>(n); }

// What a callback saw, copied during the call (records other than errors die after it).
struct Seen {
  std::string sourceId;
  // Only its address is compared after the call, to show that GetErr returns the very same object.
  const CCompileLogInfo* record;
  int32_t level;
  int32_t code;
  std::string line;
};

struct Recorder {
  std::vector<Seen> seen;
};

// The cast is unchecked, so a logger that uses this callback must carry a Recorder as its user
// data before it logs anything.
void Record(const std::string& sourceId, const CCompileLogInfo* record, void* userData) {
  static_cast<Recorder*>(userData)->seen.push_back({sourceId, record,
                                                    static_cast<int32_t>(record->GetLevel()),
                                                    record->GetCode(), record->ToString()});
}

class LoggerTest : public ::testing::Test {
 protected:
  Recorder recorder;
  // Declared after recorder, so it is destroyed first and the recorder outlives the logger that
  // points to it.
  CLanguageLogger logger{"unit", CompileLogLevel::Debug, &Record, &recorder};
};

TEST(Logger, Defaults) {
  const CLanguageLogger logger;
  EXPECT_EQ(logger.GetSourceId(), "default");
  EXPECT_EQ(logger.GetLogLevel(), CompileLogLevel::Error);
  EXPECT_EQ(logger.GetCallBack(), nullptr);
  EXPECT_EQ(logger.GetErr(), nullptr);
}

TEST(Logger, ConstructorAndSettersTakeEffect) {
  int data = 0;
  CLanguageLogger logger("src", CompileLogLevel::Info, &Record, &data);
  EXPECT_EQ(logger.GetSourceId(), "src");
  EXPECT_EQ(logger.GetLogLevel(), CompileLogLevel::Info);
  EXPECT_EQ(logger.GetCallBack(), &Record);
  logger.SetSourceId("other");
  logger.SetLogLevel(Level(-3));
  logger.SetCallBack(nullptr);
  EXPECT_EQ(logger.GetSourceId(), "other");
  EXPECT_EQ(logger.GetLogLevel(), Level(-3));
  EXPECT_EQ(logger.GetCallBack(), nullptr);
}

TEST(Logger, FilterComparesLevelsAsSignedNumbers) {
  struct Case {
    int32_t filter;
    int32_t level;
    bool delivered;
  };
  // With filter 3, level -1 must be dropped; an unsigned comparison would see it as 4294967295 and
  // deliver it. The pair {3, INT_MIN} would likewise expose a comparison by subtraction, since
  // INT_MIN - 3 overflows.
  const std::vector<Case> cases = {
      {3, 2, false},
      {3, 3, true},
      {3, 0, false},
      {3, 4, true},
      {3, 100, true},
      {3, -1, false},
      {3, INT_MIN, false},
      {0, -1, false},
      {0, 0, true},
      {0, INT_MAX, true},
      {2, 1, false},
      {2, 2, true},
      {-5, INT_MIN, false},
      {-5, -5, true},
      {-5, 0, true},
      {INT_MAX, 3, false},
      {INT_MIN, INT_MIN, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "filter " << c.filter << " level " << c.level);
    Recorder recorder;
    CLanguageLogger logger("s", Level(c.filter), &Record, &recorder);
    logger.Logout(Level(c.level), CompileModule::Lexer, 3000, 1, 2, {});
    logger.Logout(Level(c.level), CompileModule::Lexer, "free text");
    // One coded and one free-text call per case give two records or none, so both overloads must
    // apply the same filter.
    EXPECT_EQ(recorder.seen.size(), c.delivered ? 2u : 0u);
    // Only exactly Error is retained, whatever passes the filter.
    EXPECT_EQ(logger.GetErr() != nullptr, c.delivered && c.level == 3);
  }
}

TEST_F(LoggerTest, CodedRecordCarriesTheArgumentsAndTheTableMessage) {
  const KeyMap keywords = {{"名称", "speed"}};
  logger.Logout(CompileLogLevel::Error, CompileModule::LanguageData, 3036, 2, 7, keywords);
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(recorder.seen[0].sourceId, "unit");
  // Reads as module:row:position, level(code), each keyword as `key:value;`, then the message,
  // which is found from code 3036 as the call passes no text.
  EXPECT_EQ(recorder.seen[0].line,
            "LanguageData:2:7: Error(3036) 名称:speed; 值描述的数据与数据类型不一致");
  const CCompileLogInfo* err = logger.GetErr();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err, recorder.seen[0].record);
  EXPECT_EQ(err->GetKeywords(), keywords);
  EXPECT_EQ(err->GetRowNo(), 2);
  EXPECT_EQ(err->GetPos(), 7);
  EXPECT_EQ(err->GetModule(), CompileModule::LanguageData);
}

TEST_F(LoggerTest, FreeTextRecordHasNoCodeRowPositionOrKeywords) {
  logger.Logout(CompileLogLevel::Error, CompileModule::Parser, "free");
  const CCompileLogInfo* err = logger.GetErr();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->GetCode(), 0);
  EXPECT_EQ(err->GetRowNo(), -1);
  EXPECT_EQ(err->GetPos(), -1);
  EXPECT_TRUE(err->GetKeywords().empty());
  // Two spaces stand before the text: the one that follows the code and the one that precedes the
  // message, with no keywords in between.
  EXPECT_EQ(err->ToString(), "Parser:-1:-1: Error(0)  free");
}

TEST_F(LoggerTest, EveryLevelReachesTheCallbackButOnlyErrorsAreRetained) {
  logger.Logout(CompileLogLevel::Error, CompileModule::Global, 3000, 1, 1, {});
  const CCompileLogInfo* first = logger.GetErr();
  ASSERT_NE(first, nullptr);
  // None of these levels is Error, so first stays valid to compare with; 4 and 99 lie above Error
  // and still do not replace it.
  for (int32_t level : {0, 1, 2, 4, 99}) {
    logger.Logout(Level(level), CompileModule::Global, 3001, 1, 1, {});
    EXPECT_EQ(logger.GetErr(), first) << level;
  }
  logger.Logout(CompileLogLevel::Error, CompileModule::Global, "second");
  ASSERT_NE(logger.GetErr(), nullptr);
  EXPECT_EQ(logger.GetErr()->GetMessageInfo(), "second");  // the first was replaced
  ASSERT_EQ(recorder.seen.size(), 7u);
  std::vector<int32_t> levels;
  for (const auto& s : recorder.seen) levels.push_back(s.level);
  EXPECT_EQ(levels, (std::vector<int32_t>{3, 0, 1, 2, 4, 99, 3}));
}

TEST_F(LoggerTest, ClearErrForgetsTheLastErrorAndIsHarmlessTwice) {
  logger.ClearErr();
  logger.Logout(CompileLogLevel::Error, CompileModule::Global, 3000, 1, 1, {});
  ASSERT_NE(logger.GetErr(), nullptr);
  logger.ClearErr();
  EXPECT_EQ(logger.GetErr(), nullptr);
  logger.ClearErr();
  EXPECT_EQ(logger.GetErr(), nullptr);
  logger.Logout(CompileLogLevel::Error, CompileModule::Global, 3001, 1, 1, {});
  ASSERT_NE(logger.GetErr(), nullptr);
  EXPECT_EQ(logger.GetErr()->GetCode(), 3001);
}

TEST_F(LoggerTest, CallbackGetsTheCurrentSourceIdAndUserData) {
  // The length is given because the id starts with a zero byte, at which the plain char pointer
  // constructor would stop and yield an empty string.
  const std::string oddId("\0\xff id", 5);
  logger.Logout(CompileLogLevel::Info, CompileModule::Global, "one");
  logger.SetSourceId(oddId);
  logger.Logout(CompileLogLevel::Info, CompileModule::Global, "two");
  Recorder other;
  logger.SetUserdata(&other);
  logger.Logout(CompileLogLevel::Info, CompileModule::Global, "three");
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[0].sourceId, "unit");
  EXPECT_EQ(recorder.seen[1].sourceId, oddId);
  ASSERT_EQ(other.seen.size(), 1u);
  EXPECT_EQ(other.seen[0].sourceId, oddId);
}

TEST(LoggerOutput, WithoutCallbackTheLineGoesToStandardOutput) {
  CLanguageLogger logger;
  logger.SetLogLevel(CompileLogLevel::Debug);
  ::testing::internal::CaptureStdout();
  logger.Logout(CompileLogLevel::Warning, CompileModule::Lexer, "M");
  logger.Logout(CompileLogLevel::Error, CompileModule::LanguageData, 3036, 2, 7,
                {{"名称", "speed"}});
  // The zero byte inside the text must be printed too, so the output has to go by length and not
  // stop at a terminator.
  logger.Logout(CompileLogLevel::Info, CompileModule::Global, std::string("a\0b", 3));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            std::string("Lexer:-1:-1: Warning(0)  M\n") +
                "LanguageData:2:7: Error(3036) 名称:speed; 值描述的数据与数据类型不一致\n" +
                "Global:-1:-1: Info(0)  " + std::string("a\0b", 3) + "\n");
  ASSERT_NE(logger.GetErr(), nullptr);
  EXPECT_EQ(logger.GetErr()->GetCode(), 3036);
}

TEST(LoggerOutput, NothingIsPrintedWhenDroppedOrWhenACallbackIsSet) {
  Recorder recorder;
  CLanguageLogger logger;  // filter Error
  ::testing::internal::CaptureStdout();
  logger.Logout(CompileLogLevel::Warning, CompileModule::Lexer, "dropped");
  logger.Logout(CompileLogLevel::Warning, CompileModule::Lexer, 3000, 1, 1, {});
  logger.SetCallBack(&Record);
  logger.SetUserdata(&recorder);
  logger.Logout(CompileLogLevel::Error, CompileModule::Lexer, "to the callback");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(recorder.seen.size(), 1u);
}

// Callbacks that act on the logger from inside the call: the records must still be
// freed exactly once (the sanitizer build checks that).
struct Reentry {
  CLanguageLogger* logger = nullptr;
  int depth = 0;
  bool clear = false;
};

// The depth counter stops the recursion: the outer call raises it from 0 to 1 and logs `inner`,
// whose own callback finds 1 and logs nothing more. With clear set, ClearErr runs at both levels,
// also while the outer record is still being reported.
void LogAgain(const std::string&, const CCompileLogInfo*, void* userData) {
  auto* r = static_cast<Reentry*>(userData);
  if (r->clear) r->logger->ClearErr();
  if (r->depth++ == 0) r->logger->Logout(CompileLogLevel::Error, CompileModule::Global, "inner");
}

TEST(LoggerReentry, LoggingFromTheCallbackKeepsTheOuterRecord) {
  for (bool clear : {false, true}) {
    Reentry reentry;
    CLanguageLogger logger("s", CompileLogLevel::Debug, &LogAgain, &reentry);
    // Set after construction, since the logger and its user data each need the other's address.
    reentry.logger = &logger;
    reentry.clear = clear;
    logger.Logout(CompileLogLevel::Error, CompileModule::Global, "before");
    // The call above left depth at 2 and an error retained; back at 0, `outer` nests an inner call
    // again.
    reentry.depth = 0;
    logger.Logout(CompileLogLevel::Error, CompileModule::Global, "outer");
    ASSERT_NE(logger.GetErr(), nullptr);
    // `inner` is logged later but finishes first: a record is retained once its callback has
    // returned, so the outer one wins.
    EXPECT_EQ(logger.GetErr()->GetMessageInfo(), "outer");
  }
}

void Throw(const std::string&, const CCompileLogInfo*, void*) {
  throw std::runtime_error("callback failed");
}

TEST(LoggerReentry, ACallbackThatThrowsLeaksNothing) {
  CLanguageLogger logger("s", CompileLogLevel::Debug, &Throw, nullptr);
  EXPECT_THROW(logger.Logout(CompileLogLevel::Info, CompileModule::Global, "x"),
               std::runtime_error);
  // An error this time, the level that would be retained; the exception leaves Logout before that
  // happens.
  EXPECT_THROW(logger.Logout(CompileLogLevel::Error, CompileModule::Global, 3000, 1, 1, {}),
               std::runtime_error);
  EXPECT_EQ(logger.GetErr(), nullptr);  // the report did not complete
}

TEST(LoggerLifetime, DestroyedWithARetainedError) {
  // Allocated by hand so that the destructor runs at a chosen point, with the second error
  // retained and the first already replaced.
  auto* logger = new CLanguageLogger("s", CompileLogLevel::Debug, nullptr, nullptr);
  ::testing::internal::CaptureStdout();
  logger->Logout(CompileLogLevel::Error, CompileModule::Global, 3000, 1, 1, {{"k", "v"}});
  logger->Logout(CompileLogLevel::Error, CompileModule::Global, 3001, 1, 1, {{"k", "v"}});
  (void)::testing::internal::GetCapturedStdout();
  ASSERT_NE(logger->GetErr(), nullptr);
  delete logger;  // the sanitizer build reports a leak or a double free here
}

TEST_F(LoggerTest, ThousandsOfKeywordsAndRecords) {
  KeyMap keywords;
  for (int i = 0; i < 5000; ++i) keywords["key" + std::to_string(i)] = std::string(i % 7, 'v');
  for (int i = 0; i < 200; ++i) {
    // Levels cycle through 0 to 4, so the errors are those with i % 5 == 3. The last one below 200
    // is i = 198, hence code 3198 in the check below.
    logger.Logout(Level(i % 5), CompileModule::Global, 3000 + i, i, -i, keywords);
  }
  EXPECT_EQ(recorder.seen.size(), 200u);
  ASSERT_NE(logger.GetErr(), nullptr);
  EXPECT_EQ(logger.GetErr()->GetCode(), 3000 + 198);
  EXPECT_EQ(logger.GetErr()->GetKeywords().size(), 5000u);
}

}  // namespace
