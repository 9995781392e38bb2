// The declared objects: fields, objects, constants and functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CValueDesObject;
class CFuncDesObject;

// The declared objects hold what their creator gives them and check nothing. Every
// pointer passed to a constructor becomes the new object's property at once: the
// creator must not delete it or hand it to a second object.

// A declared field: type, const flag, key and value description (owned).
class LANGUAGE_EXPORT CLanguageField {
 public:
  // `valueDes` may be null; otherwise the field deletes it.
  CLanguageField(DataType type, bool isConst, const std::string& key, CValueDesObject* valueDes);
  CLanguageField(const CLanguageField&) = delete;
  CLanguageField& operator=(const CLanguageField&) = delete;
  // Deletes the value description, if any.
  ~CLanguageField();

  // A copy of the key.
  [[nodiscard]] std::string GetKey() const;
  // The value description or null; still owned by the field.
  [[nodiscard]] CValueDesObject* GetValueDes() const;
  // The declared type.
  [[nodiscard]] DataType GetDataType() const;
  // Always true.
  [[nodiscard]] bool IsBasicDataType() const;
  // The const flag given to the constructor: true for a declared constant.
  [[nodiscard]] bool IsConst() const;

 private:
  class CLanguageFieldPrivate;
  CLanguageFieldPrivate* d;
};

// A declared object with a name and its field (owned).
class LANGUAGE_EXPORT CLanguageObject {
 public:
  // `field` may be null; otherwise the object deletes it.
  CLanguageObject(const std::string& name, CLanguageField* field);
  CLanguageObject(const CLanguageObject&) = delete;
  CLanguageObject& operator=(const CLanguageObject&) = delete;
  // Deletes the field and with it the field's value description.
  virtual ~CLanguageObject();

  // The field or null; still owned by the object.
  [[nodiscard]] CLanguageField* GetLf() const;
  // The name; the reference is valid while the object lives.
  [[nodiscard]] const std::string& GetName() const;

 private:
  class CLanguageObjectPrivate;
  CLanguageObjectPrivate* d;
};

// A declared variable or constant: an object with an id and a value (owned).
class LANGUAGE_EXPORT CBasicObject : public CLanguageObject {
 public:
  // `field` and `value` may be null; otherwise the object deletes them.
  CBasicObject(const std::string& name, CLanguageField* field, int32_t id, CBasicData* value);
  // Deletes the value, then the field (also when deleted through a CLanguageObject*).
  ~CBasicObject() override;

  // The value or null; still owned by the object.
  [[nodiscard]] CBasicData* GetDataValue() const;
  // The id given to the constructor.
  [[nodiscard]] int32_t GetId() const;

 private:
  class CBasicObjectPrivate;
  CBasicObjectPrivate* d;
};

// A declared function: name, key, id, return type, parameter types and its
// function description (owned).
class LANGUAGE_EXPORT CFunction {
 public:
  // Copies `params`. `funcDes` may be null; otherwise the function deletes it, and
  // with it every parameter description.
  CFunction(const std::string& name, const std::string& key, int32_t id, DataType returnType,
            const std::vector<DataType>& params, CFuncDesObject* funcDes);
  CFunction(const CFunction&) = delete;
  CFunction& operator=(const CFunction&) = delete;
  // Deletes the function description, if any, and with it its parameter descriptions.
  ~CFunction();

  // The declared return type.
  [[nodiscard]] DataType GetReturnDT() const;
  // The function description or null; still owned by the function.
  [[nodiscard]] CFuncDesObject* GetFuncDes() const;
  // A copy of the parameter types, in parameter order.
  [[nodiscard]] std::vector<DataType> GetParamsList() const;
  // The id, name and key given to the constructor; the references are valid while the
  // function lives.
  [[nodiscard]] int32_t GetId() const;
  [[nodiscard]] const std::string& GetName() const;
  [[nodiscard]] const std::string& GetFunctionKey() const;

 private:
  class CFunctionPrivate;
  CFunctionPrivate* d;
};

}  // namespace LanugageV4
