#include <iostream>
#include <string>

#include "BasicData.h"
#include "LanguageObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "ValueDesObject.h"

using namespace LanugageV4;

void PrintRecord(const std::string&, const CCompileLogInfo* record, void*) {
  std::cout << "  log: " << record->ToString() << '\n';
}

int main() {
  CLanguageLogger logger("vars.tbl", CompileLogLevel::Warning, PrintRecord, nullptr);

  // Row 3, position 7 of the table: they go into every record this description logs.
  auto* speed = new CValueDesObject(3, 7, &logger);
  if (!speed->Analyze(DataType::Int32, "[0, 100)")) {
    delete speed;  // still ours: nothing has taken it over yet
    return 1;
  }
  std::cout << "kind " << speed->GetType() << ", bounds " << speed->GetData()[0].value
            << (speed->GetInLeft() ? " in" : " out") << ", " << speed->GetData()[1].value
            << (speed->GetInRight() ? " in" : " out") << '\n';

  // A fault is one Error record through the logger, and false.
  CValueDesObject reversed(4, 7, &logger);
  const bool accepted = reversed.Analyze(DataType::Int32, "[100, 0]");
  std::cout << "reversed accepted: " << std::boolalpha << accepted << '\n';

  // The field takes the description, the object takes the field and the value.
  auto* field = new CLanguageField(DataType::Int32, false, "speed", speed);
  CLanguageObject* variable = new CBasicObject("speed", field, 1, new CBasicData(42));
  auto* basic = static_cast<CBasicObject*>(variable);
  std::cout << variable->GetName() << " = " << basic->GetDataValue()->ToString() << ", "
            << variable->GetLf()->GetValueDes()->GetSrcName() << '\n';
  delete variable;  // deletes value, field and description
}
