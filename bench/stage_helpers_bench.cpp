// The operations a compiler stage would otherwise write by hand: a type from its name,
// 64-bit big-endian packing, value-description membership, a binary operator's result
// type and overload choice. Each row runs the operation on a short cycle of inputs, so
// time and allocs/call are per call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "LanguageObject.h"
#include "Log.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "ValueDesObject.h"
#include "alloc_counter.h"

namespace {

using namespace LanugageV4;

void BM_TypeFromName(benchmark::State& state) {
  // "Int32" differs from "int32" only in case, so the cycle includes a near miss in spelling as
  // well as the ordinary names.
  const std::vector<std::string> names = {"int32", "double", "EOVERRANGE", "Int32", "string"};
  size_t i = 0;
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    // Reset on each pass, so the value read afterwards cannot be one left over from the previous
    // name.
    DataType type = DataType::Unknow;
    benchmark::DoNotOptimize(CCommonMethod::stringToDataType(names[i], &type));
    benchmark::DoNotOptimize(type);
    // Steps through the list and wraps by comparison, 0 to 4 and back to 0, which avoids a
    // division in a loop that times very short calls.
    i = i + 1 == names.size() ? 0 : i + 1;
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_TypeFromName)->Name("Stage/stringToDataType/lib");

// One iteration is four conversions, a round trip for the integer and one for the double. Each
// result is written back into the variable it came from, so the next pass depends on it. The two
// trips can share the buffer because the first is read back before the second writes.
void BM_PackUnpack64(benchmark::State& state) {
  unsigned char bytes[8];
  int64_t value = 0x0102030405060708;
  double number = 0.1;
  for (auto _ : state) {
    CCommonMethod::u_int64_to_bytes_for_big_endian(value, bytes);
    benchmark::DoNotOptimize(CCommonMethod::u_bytes_to_int64_for_big_endian(bytes, &value));
    CCommonMethod::u_double_to_bytes_for_big_endian(number, bytes);
    benchmark::DoNotOptimize(CCommonMethod::u_bytes_to_double_for_big_endian(bytes, &number));
  }
}
BENCHMARK(BM_PackUnpack64)->Name("Stage/bigEndian64_roundTrips/lib");

void BM_Contains(benchmark::State& state, const char* description) {
  // The description object is given the logger's address, so the logger is declared first and
  // destroyed last.
  CLanguageLogger logger;
  CValueDesObject des(1, 1, &logger);
  // The description is analysed once, before counting starts, so the loop measures only the
  // membership test.
  des.Analyze(DataType::Int32, description);
  // Read as numbers, the literals fall on both sides of each description. 100 is the end that "[0,
  // 100)" leaves out and -1 lies below it, while 5 and 7 are in the enumeration. 0x10 is 16,
  // inside the range but not listed.
  const std::vector<std::string> literals = {"5", "100", "-1", "0x10", "7"};
  size_t i = 0;
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(des.Contains(literals[i]));
    i = i + 1 == literals.size() ? 0 : i + 1;
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK_CAPTURE(BM_Contains, range, "[0, 100)")->Name("Stage/Contains/range/lib");
BENCHMARK_CAPTURE(BM_Contains, enumeration, "{1, 3, 5, 7, 9}")
    ->Name("Stage/Contains/enumeration/lib");

void BM_BinaryResultType(benchmark::State& state) {
  // One operator from each of the arithmetic, relational, logic and assignment classes, then ";",
  // which belongs to none of them. The operand types differ, so the operator is asked about a
  // mixed pair.
  const std::vector<std::string> ops = {"+", "==", "&&", "=", ";"};
  size_t i = 0;
  for (auto _ : state) {
    DataType result = DataType::Unknow;
    benchmark::DoNotOptimize(
        CCommonMethod::BinaryOperatorResultType(ops[i], DataType::Int32, DataType::Int8, &result));
    benchmark::DoNotOptimize(result);
    i = i + 1 == ops.size() ? 0 : i + 1;
  }
}
BENCHMARK(BM_BinaryResultType)->Name("Stage/BinaryOperatorResultType/lib");

void BM_ChooseOverload(benchmark::State& state) {
  // The call has two arguments that show their type differently: a literal carrying a value, and a
  // name whose return type is set by hand.
  CSyntaxTreeNode call(new CToken("f"));
  call.Add(new CSyntaxTreeNode(new CToken("5"), nullptr, new CBasicData(5)));
  auto* name = new CSyntaxTreeNode(new CToken("speed"));
  name->SetReturnType(DataType::Int16);
  call.Add(name);
  // The candidates differ in how they relate to the call: a has one parameter where the call has
  // two arguments, b and d have the right count with other types, and c lists Int32 and Int16.
  // They are locals, and the vector only borrows their addresses.
  CFunction a("f", "F.a", 1, DataType::Int8, {DataType::Int32}, nullptr);
  CFunction b("f", "F.b", 2, DataType::Int8, {DataType::Double, DataType::Double}, nullptr);
  CFunction c("f", "F.c", 3, DataType::Int8, {DataType::Int32, DataType::Int16}, nullptr);
  CFunction d("f", "F.d", 4, DataType::Int8, {DataType::Bool, DataType::Int16}, nullptr);
  const std::vector<CFunction*> candidates = {&a, &b, &c, &d};
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(CCommonMethod::ChooseOverload(&call, candidates));
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_ChooseOverload)->Name("Stage/ChooseOverload/4_candidates/lib");

}  // namespace
