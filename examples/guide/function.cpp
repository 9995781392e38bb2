/*
 * Builds a function's parameter descriptions from text and hands them to a function object, which
 * then prints its signature. Analyze reads one piece of text per declared parameter type and
 * reports mistakes through the logger, whose callback prints them; a second call shows a refused
 * text.
 */
#include <iostream>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "LanguageObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "ValueDesObject.h"

using namespace LanugageV4;

void PrintRecord(const std::string&, const CCompileLogInfo* record, void*) {
  std::cout << "  log: " << record->ToString() << '\n';
}

int main() {
  // Declared first and so destroyed last, after the descriptions that were given its address.
  CLanguageLogger logger("funcs.tbl", CompileLogLevel::Warning, PrintRecord, nullptr);
  const std::vector<DataType> params = {DataType::Int32, DataType::Double};

  // One value description per parameter, separated by ";".
  auto* des = new CFuncDesObject(2, 5, &logger);
  if (!des->Analyze(params, "{1, 2, 4};[0.5, 99.5]")) {
    // No CFunction has taken the description yet, so this path must release it; once `scale` has
    // it, main must not.
    delete des;
    return 1;
  }
  for (CValueDesObject* param : des->GetParamList()) {  // owned by `des`
    std::cout << "param kind " << param->GetType() << ": " << param->GetData().size() << " items\n";
  }

  // One piece for two parameters: error 3038, nothing created.
  CFuncDesObject wrong(3, 5, &logger);
  const bool accepted = wrong.Analyze(params, "{1, 2}");
  std::cout << std::boolalpha << "one piece accepted: " << accepted << ", "
            << wrong.GetParamList().size() << " descriptions\n";

  // The function takes the description, and with it every parameter description.
  CFunction scale("scale", "F_scale", 7, DataType::Double, params, des);
  std::cout << scale.GetName() << '(';
  for (DataType type : scale.GetParamsList()) {
    std::cout << ' ' << CCommonMethod::dataTypeToString(type);
  }
  std::cout << " ) -> " << CCommonMethod::dataTypeToString(scale.GetReturnDT()) << ", "
            << scale.GetFuncDes()->GetSrcName() << '\n';
}
