// Declarations: value descriptions analysed against every data type, function
// descriptions against a fuzzed parameter-type list, the naming rule, and the declared
// objects that take ownership of them. A description either is accepted without a log
// record or is refused with exactly one Error record of a documented code; the only
// exception that may leave is the range error of malformed UTF-8 in an alias.
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "LanguageObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "StringUtil.h"
#include "ValueDesObject.h"
#include "fuzz_input.h"

using namespace LanugageV4;

namespace {

// One input drives one of three checks, picked by its first byte: value description, function
// description or naming rule. In the two description checks, a Sink on the stack goes to the
// logger as its user pointer, Count fills it during Analyze, and CheckFault or CheckAccepted then
// judges what it holds. The Sink is declared before the logger, so it outlives it. The
// descriptions are created with new because the field or function built around them takes them
// over and releases them.
struct Sink {
  int records = 0;
  int32_t code = 0, row = 0, pos = 0;
  size_t keywords = 0;
  int level = 0, module = 0;
};

void Count(const std::string&, const CCompileLogInfo* record, void* user) {
  auto* s = static_cast<Sink*>(user);
  // The other fields are overwritten by a later record, so they describe a single fault just when
  // this counter is 1, which CheckFault requires.
  ++s->records;
  s->code = record->GetCode();
  s->row = record->GetRowNo();
  s->pos = record->GetPos();
  s->keywords = record->GetKeywords().size();
  s->level = static_cast<int>(record->GetLevel());
  s->module = static_cast<int>(record->GetModule());
  (void)record->ToString();
}

// This is the text libstdc++ gives the exception when UTF-8 decoding fails, so a range error from
// another source fails the check.
bool IsRangeError(const std::range_error& e) {
  return std::string(e.what()) == "wstring_convert::from_bytes";
}

// The row and pos are those given to the description's constructor, so a fault is reported at the
// declaration and not at an offset inside its text.
void CheckFault(const Sink& s, int32_t row, int32_t pos) {
  static const std::set<int32_t> codes = {3035, 3036, 3037, 3038, 3042, 3043, 3044, 6002};
  FUZZ_CHECK(s.records == 1 && codes.count(s.code) == 1);
  FUZZ_CHECK(s.row == row && s.pos == pos && s.keywords == 1);
  FUZZ_CHECK(s.level == static_cast<int>(CompileLogLevel::Error) &&
             s.module == static_cast<int>(CompileModule::LanguageData));
}

void CheckAccepted(CValueDesObject& v, const std::string& text) {
  FUZZ_CHECK(v.GetSrcName() == text);
  const int kind = v.GetType();
  if (text.empty()) {
    // 255 is also the kind before analysis, so an empty description is accepted but leaves the
    // object as it was constructed.
    FUZZ_CHECK(kind == 255 && v.GetData().empty());
    return;
  }
  FUZZ_CHECK(kind == 0 || kind == 1 || kind == 2);
  for (const CValue& item : v.GetData()) {
    // Trim gets copies, which leaves the stored item untouched for the comparison: a stored value
    // or alias must already be trimmed.
    std::string value = item.value, alias = item.alias;
    FUZZ_CHECK(CStringUtil::Trim(value) == item.value && CStringUtil::Trim(alias) == item.alias);
    FUZZ_CHECK(CStringUtil::IsNumber(item.value) || CStringUtil::IsNull(item.value));
    // Kind 1 requires an alias on its items, while kinds 0 and 2 must have none.
    FUZZ_CHECK(kind == 1 ? !item.alias.empty() : item.alias.empty());
  }
  if (kind == 2) {
    FUZZ_CHECK(v.GetData().size() == 2);
    // Bounds are ordered as 32-bit floats: 16777217 and 16777216 both become 16777216, so that
    // pair passes in either order.
    FUZZ_CHECK(static_cast<float>(std::atof(v.GetData()[0].value.c_str())) <=
               static_cast<float>(std::atof(v.GetData()[1].value.c_str())));
  } else {
    FUZZ_CHECK(v.GetInLeft() && v.GetInRight());
  }
}

void RunValueDescription(int typeNumber, const std::string& text, int32_t row, int32_t pos) {
  Sink sink;
  CLanguageLogger logger("fuzz", CompileLogLevel::Debug, &Count, &sink);
  auto* v = new CValueDesObject(row, pos, &logger);
  FUZZ_CHECK(v->GetType() == 255 && v->GetSrcRow() == row && v->GetPos() == pos);
  const DataType type = static_cast<DataType>(typeNumber);
  try {
    if (v->Analyze(type, text)) {
      FUZZ_CHECK(sink.records == 0);
      CheckAccepted(*v, text);
    } else {
      CheckFault(sink, row, pos);
      FUZZ_CHECK(v->GetSrcName().empty() && logger.GetErr() != nullptr);
    }
  } catch (const std::range_error& e) {
    // After a range error nothing is claimed about the records or the items, but the ownership
    // steps below still run on the half-analysed description.
    FUZZ_CHECK(IsRangeError(e));
  }
  // A declared variable owns its field, which owns the description.
  auto* field = new CLanguageField(type, (row & 1) != 0, text, v);
  FUZZ_CHECK(field->GetValueDes() == v && field->GetKey() == text);
  CLanguageObject* object = new CBasicObject(text, field, pos, new CBasicData(text));
  FUZZ_CHECK(object->GetLf() == field && object->GetName() == text);
  // One delete must release the whole chain. Deleting field or v as well would free them twice,
  // and since the pointer is of the base type, the destructor has to be virtual.
  delete object;
}

void RunFunctionDescription(fuzz::Input& in, const std::string& text, int32_t row, int32_t pos) {
  std::vector<DataType> types;
  for (uint32_t n = in.Below(5); n > 0; --n) types.push_back(static_cast<DataType>(in.Byte() % 13));
  Sink sink;
  CLanguageLogger logger("fuzz", CompileLogLevel::Error, &Count, &sink);
  auto* f = new CFuncDesObject(row, pos, &logger);
  try {
    if (f->Analyze(types, text)) {
      FUZZ_CHECK(sink.records == 0 && f->GetSrcName() == text);
      // An empty text is accepted with no parameters even when types has entries. Otherwise there
      // is one description per type.
      FUZZ_CHECK(f->GetParamList().size() == (text.empty() ? 0 : types.size()));
    } else {
      CheckFault(sink, row, pos);
      FUZZ_CHECK(f->GetSrcName().empty() && f->GetParamList().size() <= types.size());
      // Code 3038 must leave no parameter behind, while the other codes may leave those created
      // before the fault.
      if (sink.code == 3038) FUZZ_CHECK(f->GetParamList().empty());
    }
  } catch (const std::range_error& e) {
    FUZZ_CHECK(IsRangeError(e));
  }
  for (CValueDesObject* p : f->GetParamList()) FUZZ_CHECK(p != nullptr);
  auto* fn = new CFunction(text, text, row, static_cast<DataType>(in.Byte() % 12), types, f);
  FUZZ_CHECK(fn->GetFuncDes() == f && fn->GetParamsList() == types);
  delete fn;
}

// The naming rule against the four wide patterns it is defined by, on short names.
void RunNamingRule(const std::string& name) {
  bool got = false;
  try {
    got = CCommonMethod::isRegex(name);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(IsRangeError(e));
    return;
  }
  // The limit counts bytes and comes after the call, so longer names still exercise isRegex and
  // skip just the costly wregex comparison.
  if (name.size() > 48) return;
  const std::wstring w = CStringUtil::String2WString(name);
  static const std::wregex rule1(
      L"@|:|\\?|,|;|\\|\\||&&|&|==|!=|<|>|<=|>=|=|\\+|\\-|\\*|/|\\(|\\)|\"|!");
  static const std::wregex rule2(L"^[null]*[0-9]*(-?\\d+)?(\\.\\d+)?$");
  static const std::wregex rule3(L"^[0-9]+[\\u4E00-\\u9FA5A-Za-z]+$");
  static const std::wregex rule4(L"^[t|T][r|R][u|U][e|E]?$|^[f|F][a|A][l|L][s|S][e|E]?$");
  // True means the name is refused: "a+b" hits rule1, "12.5" and the empty name hit rule2, "12ab"
  // hits rule3, while "a7" hits none.
  const bool expect = std::regex_search(w, rule1) || std::regex_search(w, rule2) ||
                      std::regex_match(w, rule3) || std::regex_match(w, rule4);
  FUZZ_CHECK(got == expect);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceStdout();
  fuzz::Input in(data, size);
  const uint8_t mode = in.Byte();
  // Byte 0 gives -1, byte 13 gives 12 and byte 14 starts again at -1.
  const int typeNumber = static_cast<int>(in.Byte() % 14) - 1;  // -1..12
  const int32_t row = in.Int32(), pos = in.Int32();
  // The copy is taken before Rest uses up the input, so the parameter types are drawn from the
  // same bytes that form the description.
  fuzz::Input typeBits = in;
  std::string text = in.Rest();
  switch (mode % 4) {
    case 0:
    case 1:
      RunValueDescription(typeNumber, text, row, pos);
      break;
    case 2:
      RunFunctionDescription(typeBits, text, row, pos);
      break;
    default:
      RunNamingRule(text);
      break;
  }
  return 0;
}
