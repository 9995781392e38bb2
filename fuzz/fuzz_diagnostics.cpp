// Diagnostics: a logger driven by a script of Logout calls with fuzzed levels, modules,
// codes, positions, messages and keywords, switching callback, level, source id and
// user data on the way; records built directly; message composition. Each record
// that reaches the callback is checked against the arguments it was made from and
// its printed form against the documented layout.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Log.h"
#include "LogInfo.h"
#include "Version.h"
#include "fuzz_input.h"

using namespace LanugageV4;

namespace {

// The first choice drawn from the input selects a scripted logger or a directly built record. The
// script keeps its own model of the logger: the filter level, whether Receive is installed and the
// error that should be held. Before a Logout it fills an Expected, which Receive reaches through
// the user data and compares while the call is still running; afterwards the script compares the
// call count and the held error. ExpectedLine builds the printed form separately for both paths.
// The position of a name in this table is its module number.
const char* const kModules[] = {"Global",
                                "LanguageData",
                                "PreCompile",
                                "Lexer",
                                "Parser",
                                "SemanticAnalyzer",
                                "IntermediateCode",
                                "Optimizer",
                                "TargetCodeGenerator",
                                "Makefile"};
// The position is the level number, so 3 is Error, the value the script tests for and starts its
// filter with.
const char* const kLevels[] = {"Debug", "Info", "Warning", "Error"};

// Level 3, module 3, code 3035, row 2, pos 7, key a with value b and message x give "Lexer:2:7:
// Error(3035) a:b; x". A number outside its table prints no name, and without keys two spaces
// stand before the message.
std::string ExpectedLine(int level, int module, int code, int row, int pos,
                         const std::map<std::string, std::string>& keys,
                         const std::string& message) {
  std::string s = module >= 0 && module <= 9 ? kModules[module] : "";
  s += ":" + std::to_string(row) + ":" + std::to_string(pos) + ": ";
  s += level >= 0 && level <= 3 ? kLevels[level] : "";
  s += "(" + std::to_string(code) + ") ";
  // The map iterates in key order, so the printed order does not depend on the order of insertion.
  for (const auto& kv : keys) s += kv.first + ":" + kv.second + ";";
  return s + " " + message;
}

// The script writes the expected values before the call; Receive writes back calls and last. The
// pointer in last is borrowed from the logger.
struct Expected {
  int level = 0, module = 0, code = 0, row = 0, pos = 0;
  std::map<std::string, std::string> keys;
  std::string message;
  std::string sourceId;
  void* user = nullptr;
  int calls = 0;
  const CCompileLogInfo* last = nullptr;
};

void Receive(const std::string& sourceId, const CCompileLogInfo* record, void* userData) {
  auto* e = static_cast<Expected*>(userData);
  FUZZ_CHECK(e != nullptr && record != nullptr);
  ++e->calls;
  // The address is kept so that the script can demand that GetErr returns this very record and not
  // an equal copy.
  e->last = record;
  FUZZ_CHECK(sourceId == e->sourceId);
  FUZZ_CHECK(static_cast<int>(record->GetLevel()) == e->level);
  FUZZ_CHECK(static_cast<int>(record->GetModule()) == e->module);
  FUZZ_CHECK(record->GetCode() == e->code && record->GetRowNo() == e->row &&
             record->GetPos() == e->pos);
  FUZZ_CHECK(record->GetKeywords() == e->keys);
  FUZZ_CHECK(record->GetMessageInfo() == e->message);
  FUZZ_CHECK(record->ToString() ==
             ExpectedLine(e->level, e->module, e->code, e->row, e->pos, e->keys, e->message));
}

// Another receiver, whose user data is not the expectation: it only reads the record.
void Glance(const std::string& sourceId, const CCompileLogInfo* record, void*) {
  FUZZ_CHECK(record != nullptr);
  (void)sourceId.size();
  (void)record->ToString();
}

int32_t Code(fuzz::Input& in) {
  static const int32_t known[] = {3000, 3035, 3036, 3127, 3202, 4502, 6003, 0, -5, 9999, 3003};
  // The bound must equal the number of entries in known. Zero and -5 are there for the case where
  // no message is looked up.
  return in.Bool() ? known[in.Below(11)] : in.Int32();
}

int Level(fuzz::Input& in) {
  uint8_t b = in.Byte();
  // Bytes below 200 give the four named levels, for example 7 gives 3; the rest give an arbitrary
  // number, possibly negative or far above 3.
  return b < 200 ? b % 4 : static_cast<int>(in.Int32());
}

void RunLogger(fuzz::Input& in) {
  Expected e;
  e.sourceId = "default";
  CLanguageLogger logger;
  FUZZ_CHECK(logger.GetErr() == nullptr && logger.GetSourceId() == "default");
  FUZZ_CHECK(logger.GetLogLevel() == CompileLogLevel::Error && logger.GetCallBack() == nullptr);
  bool receiving = false;
  // Models the error the logger should hold. The logger owns the record, so the pointer is good
  // until ClearErr or a newer error.
  const CCompileLogInfo* err = nullptr;
  int filter = 3;
  for (int step = 0; step < 24 && !in.Empty(); ++step) {
    // Cases 0 to 5 get one value in nine each, and the remaining three go to the coded form.
    switch (in.Byte() % 9) {
      case 0:
        logger.SetCallBack(&Receive);
        // Receive casts the user data to Expected, so both must be set before the next Logout.
        logger.SetUserdata(&e);
        receiving = true;
        break;
      case 1:
        logger.SetCallBack(in.Bool() ? nullptr : &Glance);  // null prints to stdout
        receiving = false;
        break;
      case 2:
        filter = Level(in);
        logger.SetLogLevel(static_cast<CompileLogLevel>(filter));
        FUZZ_CHECK(static_cast<int>(logger.GetLogLevel()) == filter);
        break;
      case 3:
        e.sourceId = in.Text(12);
        logger.SetSourceId(e.sourceId);
        FUZZ_CHECK(logger.GetSourceId() == e.sourceId);
        break;
      case 4:
        logger.ClearErr();
        err = nullptr;
        break;
      case 5: {  // free-text form
        // The remainder keeps its sign, so modules run from -11 to 11 and include numbers without
        // a name.
        const int level = Level(in), module = static_cast<int8_t>(in.Byte()) % 12;
        const std::string message = in.Text(40);
        // The free-text form carries no code or place, which the record shows as code 0 and -1 for
        // row and pos.
        e.level = level, e.module = module, e.code = 0, e.row = -1, e.pos = -1;
        e.keys.clear();
        e.message = message;
        const int before = e.calls;
        // Cleared so that a record from an earlier step cannot pass for one delivered now.
        e.last = nullptr;
        logger.Logout(static_cast<CompileLogLevel>(level), static_cast<CompileModule>(module),
                      message);
        const bool passes = level >= filter;
        if (receiving) FUZZ_CHECK(e.calls == before + (passes ? 1 : 0));
        // With Receive installed, the held error must be the record just delivered. Otherwise the
        // model adopts the logger's pointer, and later steps hold the logger to it. A filtered or
        // non-Error record must leave the earlier error in place.
        if (passes && level == 3) err = receiving ? e.last : logger.GetErr();
        FUZZ_CHECK(logger.GetErr() == err);
        break;
      }
      default: {  // coded form
        const int level = Level(in), module = static_cast<int8_t>(in.Byte()) % 12;
        const int32_t code = Code(in), row = in.Int32(), pos = in.Int32();
        std::map<std::string, std::string> keys;
        for (uint32_t k = in.Below(4); k > 0; --k) {
          std::string key = in.Text(8);
          // A repeated key overwrites its value, so the map can end up smaller than the number
          // drawn.
          keys[key] = in.Text(16);
        }
        e.level = level, e.module = module, e.code = code, e.row = row, e.pos = pos;
        e.keys = keys;
        // This form takes no message: a positive code brings its own text, and zero or a negative
        // code leaves it empty.
        e.message = code > 0 ? CCommonMethod::errorString(code) : "";
        const int before = e.calls;
        e.last = nullptr;
        logger.Logout(static_cast<CompileLogLevel>(level), static_cast<CompileModule>(module), code,
                      row, pos, keys);
        const bool passes = level >= filter;
        if (receiving) FUZZ_CHECK(e.calls == before + (passes ? 1 : 0));
        if (passes && level == 3) err = receiving ? e.last : logger.GetErr();
        FUZZ_CHECK(logger.GetErr() == err);
        break;
      }
    }
    // Reading the held record after each step shows that it survives later calls, such as a
    // changed callback or a filtered message.
    if (err) {
      FUZZ_CHECK(err->GetLevel() == CompileLogLevel::Error);
      (void)err->ToString();
    }
  }
  logger.ClearErr();
  // The second call covers clearing when nothing is held.
  logger.ClearErr();
  FUZZ_CHECK(logger.GetErr() == nullptr);
}

void RunRecordsAndMessages(fuzz::Input& in) {
  const int level = in.Int32(), module = in.Int32();
  const int32_t code = Code(in), row = in.Int32(), pos = in.Int32();
  const std::string message = in.Text(64);
  std::map<std::string, std::string> keys;
  keys[in.Text(6)] = in.Text(6);
  keys[in.Text(6)] = in.Text(6);
  CCompileLogInfo record(static_cast<CompileLogLevel>(level), message,
                         static_cast<CompileModule>(module), code, row, pos, keys);
  // A positive code replaces the message passed in; it is kept for zero and below.
  const std::string shown = code > 0 ? CCommonMethod::errorString(code) : message;
  // Read twice because the first read must not change what the second returns.
  FUZZ_CHECK(record.GetMessageInfo() == shown && record.GetMessageInfo() == shown);
  FUZZ_CHECK(record.ToString() == ExpectedLine(level, module, code, row, pos, keys, shown));
  FUZZ_CHECK(record.GetKeywords() == keys);

  const std::string detail = in.Text(64);
  FUZZ_CHECK(CCommonMethod::GenerateMessage(message, detail) == message + " " + detail);
  // The pointer form ends at the first zero byte, so a detail of "ab", a zero byte and "cd" adds
  // just "ab".
  FUZZ_CHECK(CCommonMethod::GenerateMessage(message, detail.c_str()) ==
             message + " " + detail.c_str());
  FUZZ_CHECK(CCommonMethod::GenerateMessage(message, static_cast<const char*>(nullptr)) ==
             message + " ");
  CBasicData value;
  switch (in.Byte() % 4) {
    case 0:
      value.SetInt32(in.Int32());
      break;
    case 1:
      value.SetDouble64(in.Double());
      break;
    case 2:
      value.SetString(detail);
      break;
    default:
      break;
  }
  FUZZ_CHECK(CCommonMethod::GenerateMessage(message, value) == message + " " + value.ToString());
  std::vector<unsigned char> stream(detail.begin(), detail.end());
  std::string expect = message + " " + value.ToString() + "，字节流-编码";
  for (size_t i = 0; i < stream.size(); ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02X", stream[i]);
    // Bytes 0A and FF become "0x0A FF": the prefix stands once, before the first byte. An empty
    // stream adds nothing after the label.
    expect += (i == 0 ? "0x" : " ") + std::string(two);
  }
  const std::vector<unsigned char> before = stream;
  FUZZ_CHECK(CCommonMethod::GenerateMessage(message, value, stream) == expect);
  // Composing the message must not alter the caller's bytes.
  FUZZ_CHECK(stream == before);
  (void)CCommonMethod::errorString(in.Int32());
  FUZZ_CHECK(GetSdkVersion() == Version::CORE_VERION);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Comes first because a logger with a null callback prints to stdout.
  fuzz::SilenceStdout();
  fuzz::Input in(data, size);
  if (in.Bool()) {
    RunRecordsAndMessages(in);
  } else {
    RunLogger(in);
  }
  return 0;
}
