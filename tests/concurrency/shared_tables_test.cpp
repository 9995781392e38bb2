// Sixteen threads at once over the library's load-time tables (error codes, operator
// spellings and definitions, literal patterns, the Base64 alphabet, version strings)
// and over objects of their own (loggers, descriptions, trees, operator tables). Each
// task writes everything it observes into a transcript; every thread must produce,
// run after run, exactly the transcript a single thread produced before any other
// thread started. Under ThreadSanitizer (the tsan preset) a data race anywhere on
// these paths fails the run even when the transcripts agree.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "Langtool.h"
#include "LanguageObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "Operator.h"
#include "StringUtil.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "ValueDesObject.h"
#include "Version.h"
#include "trees/TreeText.h"

namespace {

using namespace LanugageV4;
using treetest::Parse;
using treetest::Show;
using treetest::ShowAll;
using treetest::Tree;
using treetest::Values;

constexpr int kThreads = 16;
constexpr int kRounds = 4;  // each thread runs every task this often, in a shifted order

// What a task saw, as text: values are written exactly (floating point as bits).
class Transcript {
 public:
  // The bar closes each value, so "ab" then "c" and "a" then "bc" leave different text. The other
  // overloads end here too, and that is what gives each of their values its closing bar.
  Transcript& operator<<(const std::string& s) {
    text_ += s;
    text_ += '|';
    return *this;
  }
  // Needed for literals: without it a const char* would convert to bool, a built-in conversion
  // that beats the one to std::string, and every literal would be recorded as "T".
  Transcript& operator<<(const char* s) { return *this << std::string(s); }
  Transcript& operator<<(bool b) { return *this << (b ? "T" : "F"); }
  Transcript& operator<<(int64_t v) { return *this << std::to_string(v); }
  Transcript& operator<<(int32_t v) { return *this << std::to_string(v); }
  Transcript& operator<<(DataType t) { return *this << static_cast<int32_t>(t); }
  // std::to_string on a double keeps six decimals, so 1e-9 would read 0.000000. The bit pattern
  // shows a difference in the last bit, keeps 0.0 and -0.0 apart, and lets a NaN match itself.
  Transcript& operator<<(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return *this << std::to_string(bits);
  }
  Transcript& operator<<(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return *this << std::to_string(bits);
  }
  // Written as numbers, so values that have no valid encoding can be recorded without a conversion
  // that might throw. L"abc" becomes "97,98,99," and the empty string adds the closing bar.
  Transcript& operator<<(const std::wstring& w) {
    for (wchar_t c : w) text_ += std::to_string(static_cast<uint32_t>(c)) + ",";
    return *this << "";
  }
  Transcript& operator<<(const std::vector<unsigned char>& bytes) {
    return *this << std::string(bytes.begin(), bytes.end());
  }
  // Reads the value without taking ownership. Null is a result in its own right here, since the
  // conversions may return it.
  Transcript& operator<<(const CBasicData* value) {
    if (value == nullptr) return *this << "null";
    return *this << value->GetDataType() << value->IsVaild() << value->ToString();
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Literal texts that reach every branch of the recognisers and parsers.
const std::vector<std::string>& Literals() {
  // Built on the first call, which comes from the single-threaded reference run, and constant
  // afterwards, so the threads just read it. Many entries sit at a limit: 127 and 128 for int8,
  // 2147483647 and -2147483649 for int32, 3.4e38 and 3.5e38 around the largest float, 1e309 beyond
  // the largest double.
  static const std::vector<std::string> texts = {"",
                                                 " ",
                                                 "0",
                                                 "-0",
                                                 "7",
                                                 "+42",
                                                 "-128",
                                                 "127",
                                                 "128",
                                                 "255",
                                                 "-32768",
                                                 "32767",
                                                 "2147483647",
                                                 "-2147483649",
                                                 "9223372036854775807",
                                                 "18446744073709551615",
                                                 "99999999999999999999",
                                                 "3.14",
                                                 "-0.5",
                                                 ".5",
                                                 "5.",
                                                 "1e10",
                                                 "1.5e-3",
                                                 "3.4e38",
                                                 "3.5e38",
                                                 "1e309",
                                                 "0x1F",
                                                 "0X7fffffff",
                                                 "0xFFFFFFFFFFFFFFFF",
                                                 "1F",
                                                 "0x",
                                                 "\"\"",
                                                 "\"text\"",
                                                 "\"a\"b\"",
                                                 "true",
                                                 "false",
                                                 "TRUE",
                                                 "null",
                                                 "NULL",
                                                 "abc",
                                                 " 12 ",
                                                 "1 2",
                                                 "\t\r\n",
                                                 "速度",
                                                 "\xC3\xA9",
                                                 "12abc",
                                                 "--1",
                                                 "1..2"};
  return texts;
}

const std::vector<DataType>& AllTypes() {
  // Includes the types that are not ordinary values, Unknow and EOVERRANGE, so the checks are also
  // asked about those.
  static const std::vector<DataType> types = {
      DataType::Unknow, DataType::Void,   DataType::Bool,  DataType::Int8,
      DataType::Int16,  DataType::Int32,  DataType::Int64, DataType::Float,
      DataType::Double, DataType::String, DataType::Array, DataType::EOVERRANGE};
  return types;
}

void Recognisers(Transcript& out) {
  for (const std::string& t : Literals()) {
    out << t << CStringUtil::IsString(t) << CStringUtil::IsBoolean(t) << CStringUtil::IsNull(t)
        << CStringUtil::IsBlank(t) << CStringUtil::IsEmpty(t) << CStringUtil::IsIntegerNumber(t)
        << CStringUtil::IsFloatNumber(t) << CStringUtil::IsNumber(t) << CStringUtil::IsConst(t)
        << CStringUtil::IsUnsignedIntegerNumber(t) << CStringUtil::IsUnsignedFloatNumber(t)
        << CStringUtil::IsUnsignedNumber(t) << CStringUtil::IsOXNumber(t)
        << CStringUtil::IsOXNumberWithOutOX(t);
    // The calls take a string they may change, so each gets a fresh copy, and the text left behind
    // is recorded next to the result.
    std::string copy = t;
    out << CStringUtil::CheckStringRemoveOuterDoubleQuates(copy) << copy;
    copy = t;
    out << CStringUtil::trimEmpty(copy) << copy;
  }
}

void NumberParsing(Transcript& out) {
  for (const std::string& t : Literals()) {
    // The outputs start at -1, so a call that leaves its output alone on a refused text shows up
    // as -1 instead of as an uninitialised value that could differ between runs.
    int64_t i = -1;
    float f = -1;
    double d = -1;
    bool ok = false;
    // The chain depends on C++17 evaluating << from left to right: i is passed by value and must
    // be read after strToInt has stored into it. The same holds for ok in the lines below.
    out << CStringUtil::strToInt(t, &i) << i << CStringUtil::strToFloat(t, &f) << f
        << CStringUtil::strToDouble(t, &d) << d;
    out << CStringUtil::toBoolean(t, &ok) << ok;
    // The base decides which letters count as digits: 1F is no decimal number, is 31 in base 16
    // and 51 in base 36. The flag ok is not reset between calls, which stays repeatable because
    // the calls come in a fixed order.
    for (int base : {10, 16, 36}) {
      out << static_cast<int32_t>(CStringUtil::ToInt8(t, &ok, base)) << ok;
      out << static_cast<int32_t>(CStringUtil::ToInt16(t, &ok, base)) << ok;
      out << CStringUtil::ToInt32(t, &ok, base) << ok;
      out << CStringUtil::ToInt64(t, &ok, base) << ok;
    }
    out << CStringUtil::ToFloat32(t, &ok) << ok << CStringUtil::ToDouble64(t, &ok) << ok;
  }
}

void Conversions(Transcript& out) {
  for (const std::string& t : Literals()) {
    DataType type = DataType::Void;
    // The caller owns the returned object, here and for ConvertToCBasicData below, hence the
    // unique_ptr around each result.
    std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(t, &type));
    out << t << type << value.get() << CCommonMethod::dataRangeToType(t);
    for (DataType target : AllTypes()) {
      // A new copy for each target type, so a change made for one target cannot reach the check
      // for the next.
      std::string copy = t;
      out << CCommonMethod::isDataRange(target, copy) << copy;
      std::unique_ptr<CBasicData> converted(CCommonMethod::ConvertToCBasicData(target, t));
      out << converted.get();
    }
    out << CCommonMethod::coverIntData(DataType::Int64, t)
        << CCommonMethod::coverDoubleData(DataType::Double, t);
    CBasicData set;
    // A refusal by exception is part of the observed behaviour, so it goes into the transcript
    // with its text. Another kind of exception would leave the task and be reported by the test as
    // an error of the thread.
    try {
      set.SetValue(DataType::Int32, t);
      out << &set;
    } catch (const std::invalid_argument& e) {
      out << "invalid" << e.what();
    } catch (const std::out_of_range& e) {
      out << "range" << e.what();
    }
  }
  for (DataType t : AllTypes()) {
    out << CCommonMethod::dataTypeToString(t) << CCommonMethod::DataTypeToTRGDataType(t);
    // Both orders of each pair are asked, 12 * 12 = 144 pairs, since a check need not be
    // symmetric: assigning int8 to int64 is a different question from the reverse.
    for (DataType s : AllTypes()) {
      out << CCommonMethod::CheckDataTypeCompatibility(t, s)
          << CCommonMethod::CheckDataTypeFunc(t, s)
          << CCommonMethod::CheckRelationOperatorDataType(t, s)
          << CCommonMethod::CheckassignOperatorDataType(t, s);
    }
  }
}

void Messages(Transcript& out) {
  // Coarse steps below 3100, then one by one: -1, 96, 193 and so on to 3006, then 3103, 3104 up to
  // 4099. Unassigned codes are asked for as well as assigned ones, so the answer for an unknown
  // code is also compared.
  for (int32_t code = -1; code < 4100; code += (code < 3100 ? 97 : 1)) {
    out << code << CCommonMethod::errorString(code);
  }
  const CBasicData values[] = {CBasicData(true), CBasicData(static_cast<signed char>(-5)),
                               CBasicData(3.25), CBasicData(std::string("text"))};
  // Zero, the two values either side of the sign bit, and the largest byte: a zero that ended the
  // text early or a byte taken as signed would show in the message.
  std::vector<unsigned char> stream = {0x00, 0x7F, 0x80, 0xFF};
  for (const CBasicData& value : values) {
    out << CCommonMethod::GenerateMessage("message", value)
        << CCommonMethod::GenerateMessage("message", value, stream);
  }
  out << CCommonMethod::GenerateMessage("message", std::string("detail"))
      << CCommonMethod::GenerateMessage("message", "detail") << GetSdkVersion()
      << Version::CORE_VERION << Version::VERSION;
  const CCompileLogInfo record(CompileLogLevel::Warning, CCommonMethod::errorString(3036),
                               CompileModule::Parser, 3036, 4, 9, {{"名称", "x"}});
  out << record.ToString();
}

void Operators(Transcript& out) {
  const COperatorData table;  // one per thread: built from the shared definition lines
  for (const COperator* op : table.GetOperators()) {
    out << op->GetName() << static_cast<int32_t>(op->GetCodeValue())
        << static_cast<int32_t>(op->GetPriority()) << op->IsCondition()
        << static_cast<int32_t>(op->GetMeshNum());
  }
  // Several spellings share a beginning, such as =, ==, => and ===, so the exact lookup and the
  // lookup by beginning have cases to disagree on. The empty string and x are there as texts that
  // are no operator.
  const std::vector<std::string> spellings = {
      "=", "==", "!=", "<", "<=", ">", ">=", "&&", "||", "+",  "-",  "*", "/", "%",   "?",
      ":", ";",  ",",  "@", "!",  "(", ")",  "&",  "|",  "=>", "<>", "x", "",  "===", "&&&"};
  for (const std::string& s : spellings) {
    // Either lookup may return null, so both pointers are tested before their names are read. The
    // operators belong to the table and must not be deleted here.
    const COperator* exact = table.GetOperator(s);
    const COperator* prefix = table.GetOperatorStartWith(s);
    out << s << (exact ? exact->GetName() : "-") << (prefix ? prefix->GetName() : "-")
        << CCommonMethod::StrToTRGOperatorCode(s) << COperator::IsRelationalOperator(s)
        << COperator::IsArithmeticOperator(s) << COperator::IsLogicOperator(s)
        << COperator::IsAssignOperator(s) << COperator::IsBinaryOperator(s);
  }
}

void Names(Transcript& out) {
  const std::vector<std::string> names = {"speed", "速度", "a1",     "1a",    "_x",    "x y",
                                          "null",  "7.5",  "a||b",   "true",  "",      "k速1",
                                          "if",    "a-b",  "日本語", "\"q\"", "nul7.5"};
  for (const std::string& n : names) out << n << CCommonMethod::isRegex(n);
  // The byte 0x80 cannot follow an ASCII letter in UTF-8, so this name is malformed. It stands
  // apart from the list above because the conversion may throw, and an exception inside that loop
  // would cut off the names after it.
  try {
    out << CCommonMethod::isRegex("bad\x80");
  } catch (const std::range_error& e) {
    out << "range" << e.what();
  }
}

void Encodings(Transcript& out) {
  // Besides valid text of one to four bytes per character, there are three malformed ones: a lone
  // continuation byte, a two-byte sequence cut short, and an encoded surrogate (ED A0 80 would be
  // U+D800).
  const std::vector<std::string> texts = {
      "",     "ascii", "\xC3\xA9t\xC3\xA9", "中文", "\xF0\x9F\x98\x80",
      "\x80", "\xC3",  "a\xED\xA0\x80"};
  for (const std::string& t : texts) {
    try {
      const std::wstring wide = CStringUtil::String2WString(t);
      out << wide << CStringUtil::WString2String(wide);
    } catch (const std::range_error& e) {
      out << "range" << e.what();
    }
    // Outside the try block: these two calls are expected to return something even for malformed
    // text. An exception from them would end the task.
    out << CStringUtil::Utf8ToUnicode(t)
        << CStringUtil::UnicodeToUtf8(CStringUtil::Utf8ToUnicode(t));
  }
  // The last valid code point, the first value beyond it, and a lone surrogate. The wide
  // characters hold these values where wchar_t has 32 bits, as on Linux; a 16-bit wchar_t would
  // cut the first two down.
  for (const std::wstring& w :
       {std::wstring(L"abc"), std::wstring(1, wchar_t(0x10FFFF)),
        std::wstring(1, wchar_t(0x110000)), std::wstring(1, wchar_t(0xD800))}) {
    try {
      out << CStringUtil::WString2String(w);
    } catch (const std::range_error& e) {
      out << "range" << e.what();
    }
  }
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 300; ++i) {
    // The cast wraps modulo 256: i = 7 gives 259, stored as 3. As 37 is odd, the first 256 bytes
    // are all different, so every byte value gets encoded. The lengths run from 1 to 300 and meet
    // each of the three Base64 padding cases a hundred times.
    bytes.push_back(static_cast<unsigned char>(i * 37));
    const std::string encoded = CCommonMethod::ToBase64String(bytes);
    out << encoded << (CCommonMethod::FromBase64String(encoded) == bytes);
  }
  // A line break inside the text, then characters outside the alphabet: whatever the decoder makes
  // of them has to be the same in each thread.
  out << CCommonMethod::FromBase64String("QUJD\nRA==") << CCommonMethod::FromBase64String("%%%");
  // Lengths around the 64-byte block of SHA-1, whose padding takes at least 9 bytes: 55 is the
  // longest input that fits one block, 64 fills a block and needs a second. No length may exceed
  // the 300 bytes gathered above, or the call would read past the vector.
  for (size_t length : {size_t{0}, size_t{1}, size_t{55}, size_t{64}, size_t{300}}) {
    unsigned char digest[20] = {};
    out << CCommonMethod::SHA1(bytes.data(), length, digest)
        << CCommonMethod::convertToString(digest, sizeof digest);
  }
}

void Trees(Transcript& out) {
  const std::vector<std::string> statements = {
      "(@ (? (&& a (|| b c)) (; (= x 1) (= y (f 2 z)))))",
      "(@ (&& (|| a b) (|| c d) (|| e f)))",
      "(@ (; (&& p (|| q r)) (&& (|| s t) u)))",
      "(@ (|| (&& a b) (&& (> c 1) (f (+ d 2) e))))",
  };
  CSyntaxTreeVistor vistor;
  for (const std::string& s : statements) {
    Tree tree(Parse(s));
    // The lists hold plain pointers into the tree, so they are turned into text while the tree is
    // still alive.
    NodeList pre, post, in, idNodes, strNodes;
    vistor.PreOrder(tree.get(), pre);
    vistor.PostOrder(tree.get(), post);
    vistor.InOrder(tree.get(), in);
    out << Values(pre) << Values(post) << Values(in) << Values(vistor.GetAllNodes(tree.get()));
    std::vector<NodeList> levels;
    vistor.LevelOrder(tree.get(), levels);
    for (const NodeList& level : levels) out << Values(level);
    std::string text, ids;
    vistor.InOrderStr(tree.get(), strNodes, text);
    vistor.InOrderIDStr(tree.get(), idNodes, ids);
    out << text << ids << Values(strNodes) << Values(idNodes);
    int32_t smallest = 1 << 30, largest = -1;
    vistor.InOrder(tree.get(), &smallest, &largest);
    out << smallest << largest;
    for (const char* separator : {"@", "?", ";", "&&", "||"}) {
      for (const std::string& part : ShowAll(vistor.SplitNode(tree.get(), separator))) out << part;
    }
    for (const std::string& part : ShowAll(vistor.Split(tree.get()))) out << part;
    Tree copy(tree->Copy());
    Tree clone(tree->Clone());
    // The comparisons must come before the rewrite below, which changes the copy in place.
    out << copy->IsEquals(tree.get()) << clone->IsEquals(tree.get()) << tree->ToInfoString();
    CSyntaxTreeNode* leaf = tree->GetLeftestLeafNode();
    out << Show(leaf) << leaf->GetLevel() << (leaf->GetRoot() == tree.get());
    // Distribution multiplies the alternatives out: the three two-name groups of the second
    // statement become 2 * 2 * 2 = 8 conjunctions. Running it on the copy leaves the source tree
    // untouched.
    vistor.DownHighLevelOperator(copy.get(), "||", "&&");
    out << Show(copy.get()) << copy->ToInfoString();
    // Checked directly and not through the transcript: a wrongly linked tree would print the same
    // wrong way in every thread and so pass the comparison.
    treetest::ExpectLinked(copy.get());
  }
}

struct Captured {
  std::vector<std::string> lines;
};

void Capture(const std::string& sourceId, const CCompileLogInfo* record, void* userData) {
  // Keeps the record as text, so nothing here depends on how long the record lives after the
  // callback returns. The cast is valid only if the logger was given a Captured as its user data.
  static_cast<Captured*>(userData)->lines.push_back(sourceId + " " + record->ToString());
}

void Descriptions(Transcript& out) {
  // Well-formed ranges and sets mixed with doubtful ones: a repeated name, bounds in reverse
  // order, 300 for an int8, a missing bracket, a name where a number belongs, and empty text.
  // These make the analysis write log records, which are compared too.
  const std::vector<std::pair<DataType, std::string>> values = {
      {DataType::Int32, "[0, 100)"},      {DataType::Int8, "{1, 2, 3}"},
      {DataType::Int8, "{a = 1, b = 2}"}, {DataType::Int8, "{a = 1, a = 2}"},
      {DataType::Double, "(0.5, 1.5]"},   {DataType::Int32, "[5, 1]"},
      {DataType::Int8, "{300}"},          {DataType::String, "{\"x\", \"y\"}"},
      {DataType::Int32, "[0, 1"},         {DataType::Bool, "{true}"},
      {DataType::Int64, "{x}"},           {DataType::Int32, ""},
      {DataType::Int8, "{速度 = 1}"}};
  for (const auto& [type, text] : values) {
    // The order of declaration matters: the description points to the logger and the logger to
    // captured. Destruction runs in reverse, so each object outlives the one that uses it.
    Captured captured;
    CLanguageLogger logger("thread", CompileLogLevel::Debug, &Capture, &captured);
    CValueDesObject des(3, 4, &logger);
    // Analyze comes first in the chain because the getters after it report what it left in the
    // object, on failure as well as on success.
    out << text << des.Analyze(type, text) << des.GetType() << des.GetSrcName() << des.GetInLeft()
        << des.GetInRight();
    for (const CValue& v : des.GetData()) out << v.alias << v.value;
    for (const std::string& line : captured.lines) out << line;
    out << (logger.GetErr() ? logger.GetErr()->ToString() : "no error");
  }
  // Semicolons separate the parts, one per parameter. The second text starts with an empty part,
  // the third has one part for two types, and the fourth has reversed bounds in its second part.
  const std::vector<std::pair<std::vector<DataType>, std::string>> functions = {
      {{DataType::Int32, DataType::Int32}, "{1, 2};[0, 100]"},
      {{DataType::Int8, DataType::Int16, DataType::Double}, ";{a = 1};(0, 1.5]"},
      {{DataType::Int32, DataType::Int32}, "{1, 2}"},
      {{DataType::Int32, DataType::Int32}, "{1, 2};[5, 1]"}};
  for (const auto& [types, text] : functions) {
    Captured captured;
    CLanguageLogger logger("thread", CompileLogLevel::Debug, &Capture, &captured);
    CFuncDesObject des(5, 6, &logger);
    out << text << des.Analyze(types, text) << des.GetSrcName();
    for (CValueDesObject* p : des.GetParamList()) out << p->GetType() << p->GetSrcName();
    for (const std::string& line : captured.lines) out << line;
  }
}

// Returns a node that the caller must hand to a parent. A null value makes an argument whose type
// is known but whose value is not, like a variable.
CSyntaxTreeNode* Argument(const std::string& token, CBasicData* value, DataType type) {
  auto* node = new CSyntaxTreeNode(new CToken(token), nullptr, value);
  node->SetReturnType(type);
  return node;
}

void CallBinding(Transcript& out) {
  CFunction narrow("f", "F.f", 1, DataType::Int32, {DataType::Int8, DataType::Int32}, nullptr);
  CFunction wide("f", "F.f2", 2, DataType::Int64, {DataType::Int64, DataType::Double}, nullptr);
  CFunction text("f", "F.f3", 3, DataType::String, {DataType::String, DataType::String}, nullptr);
  CFunction one("f", "F.f4", 4, DataType::Bool, {DataType::Int32}, nullptr);
  CFunction three("f", "F.f5", 5, DataType::Bool,
                  {DataType::Int32, DataType::Int32, DataType::Int32}, nullptr);
  // The call has two arguments, so one and three differ from it in number and the empty list
  // offers nothing to bind. The first two lists hold the same functions in both orders, which
  // records whether the order affects the choice. The pointers do not own the functions.
  const std::vector<std::vector<CFunction*>> candidates = {
      {&narrow, &wide}, {&wide, &narrow}, {&text, &narrow}, {&one}, {&three}, {}};
  for (const auto& functions : candidates) {
    // A new call for each list, because binding may change the call and its arguments: the return
    // types, token and values are read back below.
    CSyntaxTreeNode call(new CToken("f"));
    call.Add(Argument("5", new CBasicData(static_cast<signed char>(5)), DataType::Int8));
    call.Add(Argument("x", nullptr, DataType::Int16));
    try {
      CCommonMethod::InterFuncAnalyzer(&call, functions);
      out << call.GetReturnType() << (call.GetToken() ? call.GetToken()->GetTokenID() : "");
      for (CSyntaxTreeNode* arg : call.GetChilds())
        out << arg->GetReturnType() << arg->GetBasicData();
    } catch (const std::out_of_range&) {
      out << "out of range";
    }
  }
}

// The rule checker's front end: declaration tables and statements that reach every
// subsystem at once, with faults in each, and the explanation of each statement.
void RuleChecker(Transcript& out) {
  // The columns are separated by tabs. Two entries are faulty on purpose: the name 1st begins with
  // a digit, and 300 does not fit the int8 of BIG.
  std::string file =
      "[variables]\nx\tv_x\tint32\t[0, 100]\nm\tv_m\tint8\t{low = 1, high = 2}\n"
      "f\tv_f\tfloat\t\n1st\tv_1\tint8\t\n"
      "[constants]\nLIMIT\tint32\t50\nBIG\tint8\t300\n"
      "[functions]\nadd\tf_add\tint32,int32\tint32\t{1, 2};[0, 9]\n[statements]\n";
  // The number i is compared with m, declared with the values 1 and 2, and passed to add, declared
  // with [0, 9] for its second parameter. So i = 1 fits both, i = 5 only the second, and i = 10
  // neither. Each statement also divides by zero and uses the undeclared name nothing.
  for (int i = 0; i < 12; ++i)
    file += "x > LIMIT && (m == low || m == " + std::to_string(i) + ") ? x = add(1, " +
            std::to_string(i) + ") ; m = high ; f = x : x = nothing / 0 !\n";
  // An unclosed parenthesis, an assignment to a constant, and a quote that is never closed. The
  // open quote comes last so that it cannot swallow other statements.
  file += "x = (1 + !\nLIMIT = 2 !\n\"open !\n";
  langtool::CheckOptions options;
  options.explain = true;
  out << langtool::FormatReport("rules", langtool::CheckRules(file, options),
                                langtool::Format::Json);
}

struct Task {
  const char* name;
  // A plain function pointer, so a task carries no state from run to run; what it sees has to go
  // into the transcript to be compared.
  void (*run)(Transcript&);
};

// The position in this table is also the index into the expected transcripts and the mismatch
// counts. A new task needs just an entry here, but it must be repeatable: an address, a time or a
// thread id in its transcript would make every comparison fail.
const Task kTasks[] = {
    {"recognisers", &Recognisers},   {"number parsing", &NumberParsing},
    {"conversions", &Conversions},   {"messages", &Messages},
    {"operators", &Operators},       {"names", &Names},
    {"encodings", &Encodings},       {"trees", &Trees},
    {"descriptions", &Descriptions}, {"call binding", &CallBinding},
    {"rule checker", &RuleChecker},
};
constexpr size_t kTaskCount = sizeof kTasks / sizeof kTasks[0];

// Holds every thread until all of them are ready, then lets them go at once.
class StartGate {
 public:
  // The number of parties must equal the number of threads that arrive; with fewer, those waiting
  // never wake. The gate opens once and is not closed again, so each round of waiting needs a gate
  // of its own.
  explicit StartGate(int parties) : waiting_(parties) {}
  void ArriveAndWait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The last to arrive opens the gate and goes on without waiting. The count and the flag change
    // under the mutex, so a thread about to wait cannot miss the opening.
    if (--waiting_ == 0) {
      open_ = true;
      opened_.notify_all();
      return;
    }
    // The condition is tested again after each wake-up, since a condition variable may wake a
    // thread without a notification.
    opened_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int waiting_;
  bool open_ = false;
};

std::string RunTask(const Task& task) {
  Transcript out;
  task.run(out);
  return out.str();
}

TEST(Concurrency, SixteenThreadsSeeWhatOneThreadSaw) {
  std::vector<std::string> expected;
  for (const Task& task : kTasks) {
    // Runs before any thread exists, so this is the reference, and it also builds the
    // function-local lists that the threads will read.
    expected.push_back(RunTask(task));
    // An empty reference would be matched by a task that does nothing, so the test stops here
    // instead of passing without having compared anything.
    ASSERT_FALSE(expected.back().empty()) << task.name;
  }

  // mismatches[t][k]: how often thread t's transcript of task k differed.
  std::vector<std::vector<int>> mismatches(kThreads, std::vector<int>(kTaskCount, 0));
  // One slot per thread, like the rows of mismatches: each thread writes its own and the main
  // thread reads them after the join, so no lock is needed.
  std::vector<std::string> errors(kThreads);
  StartGate gate(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing t; the rest is
    // captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      gate.ArriveAndWait();
      try {
        for (int round = 0; round < kRounds; ++round) {
          // Neighbouring threads start on different tasks, and every task is also run by
          // several threads at the same moment.
          for (size_t i = 0; i < kTaskCount; ++i) {
            // Threads 0 and 1 start at task 0, threads 2 and 3 at task 1, up to 14 and 15 at task
            // 7, and each round shifts the start by one. With 11 tasks, thread 15 in round 3
            // begins at (0 + 7 + 3) % 11 = 10 and then wraps to 0.
            const size_t k = (i + static_cast<size_t>(t / 2) + round) % kTaskCount;
            if (RunTask(kTasks[k]) != expected[k]) ++mismatches[t][k];
          }
        }
      } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the whole process through
        // std::terminate. Kept as text, it costs this thread its remaining runs and is reported
        // after the join.
        errors[t] = e.what();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(errors[t], "") << "thread " << t;
    for (size_t k = 0; k < kTaskCount; ++k) {
      // Counts up to kRounds per thread and task: a count of 4 points to a steady difference, a
      // smaller one to a difference that comes and goes.
      EXPECT_EQ(mismatches[t][k], 0) << "thread " << t << ", task " << kTasks[k].name;
    }
  }
}

// Loggers are per thread, but their callbacks may share the caller's user data: each
// record arrives whole, with the source id of its own logger.
TEST(Concurrency, LoggersOfDifferentThreadsKeepTheirRecordsApart) {
  struct Shared {
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> bySource;
  } shared;
  // The lambda captures nothing and reaches the shared map through userData. The lock is needed
  // because all loggers write to the same map, and even adding a line under one source id may
  // insert a new key.
  const LogCallBack keep = [](const std::string& sourceId, const CCompileLogInfo* record,
                              void* userData) {
    auto* s = static_cast<Shared*>(userData);
    std::lock_guard<std::mutex> lock(s->mutex);
    s->bySource[sourceId].push_back(record->ToString());
  };
  constexpr int kRecords = 200;
  StartGate gate(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Built before the gate, so that the threads contend over logging itself. The level Info is
      // what should keep the Debug records below from reaching the callback.
      CLanguageLogger logger("source" + std::to_string(t), CompileLogLevel::Info, keep, &shared);
      gate.ArriveAndWait();
      for (int i = 0; i < kRecords; ++i) {
        // The codes run from 3000 to 3049 and repeat four times in 200 records, while i and t make
        // each record unique, so a lost, doubled or misplaced one can be told from its neighbours.
        logger.Logout(CompileLogLevel::Error, CompileModule::Lexer, 3000 + i % 50, t, i,
                      {{"名称", std::to_string(t)}});
        logger.Logout(CompileLogLevel::Debug, CompileModule::Lexer, "dropped");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  ASSERT_EQ(shared.bySource.size(), static_cast<size_t>(kThreads));
  for (int t = 0; t < kThreads; ++t) {
    const std::vector<std::string>& lines = shared.bySource["source" + std::to_string(t)];
    // Exactly 200 lines also shows that no Debug record came through, as those would have doubled
    // the count.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kRecords)) << t;
    for (int i = 0; i < kRecords; ++i) {
      const int32_t code = 3000 + i % 50;
      // Rebuilds the record from the same arguments. Comparing by position works because each
      // thread logs its records one after another, so the lines under one source id keep the order
      // of i.
      const CCompileLogInfo same(CompileLogLevel::Error, CCommonMethod::errorString(code),
                                 CompileModule::Lexer, code, t, i, {{"名称", std::to_string(t)}});
      ASSERT_EQ(lines[i], same.ToString()) << t << " " << i;
    }
  }
}

}  // namespace
