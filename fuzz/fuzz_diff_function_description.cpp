// Function description analysis against the same steps done with std::regex: the
// result, the count check, one value description per parameter (kind, bounds, items and
// source text, also for those created before a fault), and every log record. The first
// bytes give the parameter types, the rest is the description.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "LanguageObject.h"
#include "declaration_reference.h"
#include "fuzz_input.h"

using namespace LanugageV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceStdout();
  fuzz::Input in(data, size);
  std::vector<DataType> types;
  for (uint32_t n = in.Below(6); n > 0; --n)
    types.push_back(static_cast<DataType>(static_cast<int>(in.Byte() % 14) - 1));
  const int32_t row = in.Int32(), pos = in.Int32();
  std::string text = in.Rest();
  if (text.size() > 96) text.resize(96);  // std::regex recurses per character

  const fuzz::ref::FunctionResult expect = fuzz::ref::AnalyzeFunction(types, text, row, pos);

  std::vector<fuzz::ref::Record> records;
  CLanguageLogger logger("fuzz", CompileLogLevel::Debug, &fuzz::ref::Collect, &records);
  auto* object = new CFuncDesObject(row, pos, &logger);
  fuzz::ref::FunctionResult got;
  try {
    got.result = object->Analyze(types, text);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(std::string(e.what()) == "wstring_convert::from_bytes");
    got.threw = true;
  }
  got.source = object->GetSrcName();
  for (CValueDesObject* p : object->GetParamList()) {
    FUZZ_CHECK(p != nullptr && p->GetSrcRow() == row && p->GetPos() == pos);
    got.params.push_back(fuzz::ref::Observe(*p, false, false, {}));
  }
  got.records = records;
  FUZZ_CHECK(got == expect);
  // A declared function owns the description and deletes it with its parameters.
  delete new CFunction(text, text, row, DataType::Int32, types, object);
  return 0;
}
