#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CValueDesObject;
class CFuncDesObject;

// A declared field: type, const flag, key and value description (owned).
class LANGUAGE_EXPORT CLanguageField {
 public:
  CLanguageField(DataType type, bool isConst, const std::string& key, CValueDesObject* valueDes);
  CLanguageField(const CLanguageField&) = delete;
  CLanguageField& operator=(const CLanguageField&) = delete;
  ~CLanguageField();

  std::string GetKey() const;
  CValueDesObject* GetValueDes() const;
  DataType GetDataType() const;
  bool IsBasicDataType() const;
  bool IsConst() const;

 private:
  class CLanguageFieldPrivate;
  CLanguageFieldPrivate* d;
};

// A declared object with a name and its field (owned).
class LANGUAGE_EXPORT CLanguageObject {
 public:
  CLanguageObject(const std::string& name, CLanguageField* field);
  CLanguageObject(const CLanguageObject&) = delete;
  CLanguageObject& operator=(const CLanguageObject&) = delete;
  virtual ~CLanguageObject();

  CLanguageField* GetLf() const;
  const std::string& GetName() const;

 private:
  class CLanguageObjectPrivate;
  CLanguageObjectPrivate* d;
};

// A declared variable or constant: an object with an id and a value (owned).
class LANGUAGE_EXPORT CBasicObject : public CLanguageObject {
 public:
  CBasicObject(const std::string& name, CLanguageField* field, int32_t id, CBasicData* value);
  ~CBasicObject() override;

  CBasicData* GetDataValue() const;
  int32_t GetId() const;

 private:
  class CBasicObjectPrivate;
  CBasicObjectPrivate* d;
};

// A declared function: name, key, id, return type, parameter types and its
// function description (owned).
class LANGUAGE_EXPORT CFunction {
 public:
  CFunction(const std::string& name, const std::string& key, int32_t id, DataType returnType,
            const std::vector<DataType>& params, CFuncDesObject* funcDes);
  CFunction(const CFunction&) = delete;
  CFunction& operator=(const CFunction&) = delete;
  ~CFunction();

  DataType GetReturnDT() const;
  CFuncDesObject* GetFuncDes() const;
  std::vector<DataType> GetParamsList() const;
  int32_t GetId() const;
  const std::string& GetName() const;
  const std::string& GetFunctionKey() const;

 private:
  class CFunctionPrivate;
  CFunctionPrivate* d;
};

}  // namespace LanugageV4
