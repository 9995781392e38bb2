// Value description analysis against the same steps done with std::regex: the result,
// the kind and bounds, the items (also those kept before a fault), the source text,
// every log record with its code and keywords, and the range error of an alias that is
// not UTF-8. The first byte picks the described type, the rest is the description.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "declaration_reference.h"
#include "fuzz_input.h"

using namespace LanugageV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceStdout();
  fuzz::Input in(data, size);
  const DataType type = static_cast<DataType>(static_cast<int>(in.Byte() % 14) - 1);
  const int32_t row = in.Int32(), pos = in.Int32();
  std::string text = in.Rest();
  if (text.size() > 64) text.resize(64);  // std::regex recurses per character

  fuzz::ref::ValueAnalysis reference(row, pos);
  const fuzz::ref::ValueResult expect = reference.Run(type, text);

  std::vector<fuzz::ref::Record> records;
  CLanguageLogger logger("fuzz", CompileLogLevel::Debug, &fuzz::ref::Collect, &records);
  CValueDesObject object(row, pos, &logger);
  bool result = false, threw = false;
  try {
    result = object.Analyze(type, text);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(std::string(e.what()) == "wstring_convert::from_bytes");
    threw = true;
  }
  const fuzz::ref::ValueResult got = fuzz::ref::Observe(object, result, threw, records);
  FUZZ_CHECK(got == expect);
  FUZZ_CHECK(object.GetSrcRow() == row && object.GetPos() == pos);
  if (!threw) FUZZ_CHECK(result == records.empty() && records.size() <= 1);
  return 0;
}
