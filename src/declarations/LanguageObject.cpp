// The declared objects: fields (CLanguageField), objects, constants (CBasicObject) and
// functions (CFunction), each owning what it was given.
#include "LanguageObject.h"

#include <string>
#include <vector>

#include "FuncDesObject.h"
#include "ValueDesObject.h"

namespace LanugageV4 {

// ---- CLanguageField ----

class LANGUAGE_NO_EXPORT CLanguageField::CLanguageFieldPrivate {
 public:
  // Copying the key can throw, and then this object's destructor never runs, so valueDes is still
  // undeleted when the public constructor's handler frees it. The empty body matters: a throw
  // after full member setup would still skip the destructor.
  CLanguageFieldPrivate(DataType type, bool isConst, const std::string& key,
                        CValueDesObject* valueDes)
      : type(type), isConst(isConst), key(key), valueDes(valueDes) {}
  // valueDes may be null, since deleting a null pointer does nothing.
  ~CLanguageFieldPrivate() { delete valueDes; }
  // A copy would hold the same valueDes pointer, and the second destructor would delete it again.
  CLanguageFieldPrivate(const CLanguageFieldPrivate&) = delete;
  CLanguageFieldPrivate& operator=(const CLanguageFieldPrivate&) = delete;

  bool basicType = true;
  DataType type = DataType::Unknow;
  bool isConst = false;
  std::string key;
  CValueDesObject* valueDes = nullptr;  // owned
};

// Each constructor adopts what it is handed as soon as it is called: if the object
// cannot be built, what it was handed is deleted, as the caller has no way to tell
// whether it was taken.
CLanguageField::CLanguageField(DataType type, bool isConst, const std::string& key,
                               CValueDesObject* valueDes) try
    : d(new CLanguageFieldPrivate(type, isConst, key, valueDes)) {
} catch (...) {
  // Parameters are still reachable in this handler, while d must not be touched. Reaching its end
  // rethrows the exception automatically, so the caller sees the failure and must not delete
  // valueDes itself.
  delete valueDes;
}

CLanguageField::~CLanguageField() { delete d; }

std::string CLanguageField::GetKey() const { return d->key; }

// The field keeps ownership: the pointer dies with the field, and callers must not delete it.
CValueDesObject* CLanguageField::GetValueDes() const { return d->valueDes; }

DataType CLanguageField::GetDataType() const { return d->type; }

bool CLanguageField::IsBasicDataType() const { return d->basicType; }

bool CLanguageField::IsConst() const { return d->isConst; }

// ---- CLanguageObject ----

class LANGUAGE_NO_EXPORT CLanguageObject::CLanguageObjectPrivate {
 public:
  CLanguageObjectPrivate(const std::string& name, CLanguageField* field)
      : name(name), field(field) {}
  virtual ~CLanguageObjectPrivate() { delete field; }
  CLanguageObjectPrivate(const CLanguageObjectPrivate&) = delete;
  CLanguageObjectPrivate& operator=(const CLanguageObjectPrivate&) = delete;

  std::string name;
  // Set after name, whose copy may throw, so a failed construction leaves the field to the handler
  // of CLanguageObject's constructor.
  CLanguageField* field = nullptr;  // owned
};

CLanguageObject::CLanguageObject(const std::string& name, CLanguageField* field) try
    : d(new CLanguageObjectPrivate(name, field)) {
} catch (...) {
  delete field;
}

CLanguageObject::~CLanguageObject() { delete d; }

CLanguageField* CLanguageObject::GetLf() const { return d->field; }

// Returns a reference into this object, so it must not outlive the object, unlike the copy that
// CLanguageField::GetKey returns.
const std::string& CLanguageObject::GetName() const { return d->name; }

// ---- CBasicObject ----

class LANGUAGE_NO_EXPORT CBasicObject::CBasicObjectPrivate {
 public:
  CBasicObjectPrivate(int32_t id, CBasicData* value) : id(id), value(value) {}
  ~CBasicObjectPrivate() { delete value; }
  CBasicObjectPrivate(const CBasicObjectPrivate&) = delete;
  CBasicObjectPrivate& operator=(const CBasicObjectPrivate&) = delete;

  int32_t id = 0;
  CBasicData* value = nullptr;  // owned
};

// The base is built first. If it throws, its own handler deletes the field; if the allocation of d
// throws, the finished base is destroyed before the handler here runs, which deletes the field
// too. Either way only value is left to free. This d is a separate pointer from the base's d.
CBasicObject::CBasicObject(const std::string& name, CLanguageField* field, int32_t id,
                           CBasicData* value) try
    : CLanguageObject(name, field), d(new CBasicObjectPrivate(id, value)) {
} catch (...) {
  // The base part has already deleted the field.
  delete value;
}

// The value goes first; the base destructor then deletes the field.
CBasicObject::~CBasicObject() { delete d; }

// Still owned by the constant, and null if it was constructed with null.
CBasicData* CBasicObject::GetDataValue() const { return d->value; }

int32_t CBasicObject::GetId() const { return d->id; }

// ---- CFunction ----

class LANGUAGE_NO_EXPORT CFunction::CFunctionPrivate {
 public:
  CFunctionPrivate(const std::string& name, const std::string& key, int32_t id, DataType returnType,
                   const std::vector<DataType>& params, CFuncDesObject* funcDes)
      : id(id), name(name), key(key), returnType(returnType), params(params), funcDes(funcDes) {}
  ~CFunctionPrivate() { delete funcDes; }
  CFunctionPrivate(const CFunctionPrivate&) = delete;
  CFunctionPrivate& operator=(const CFunctionPrivate&) = delete;

  int32_t id = 0;
  std::string name;
  std::string key;
  DataType returnType = DataType::Unknow;
  std::vector<DataType> params;
  // Declared last, so the copies of name, key and params, which can throw, are made before the
  // pointer is stored.
  CFuncDesObject* funcDes = nullptr;  // owned
};

CFunction::CFunction(const std::string& name, const std::string& key, int32_t id,
                     DataType returnType, const std::vector<DataType>& params,
                     CFuncDesObject* funcDes) try
    : d(new CFunctionPrivate(name, key, id, returnType, params, funcDes)) {
} catch (...) {
  delete funcDes;
}

CFunction::~CFunction() { delete d; }

DataType CFunction::GetReturnDT() const { return d->returnType; }

CFuncDesObject* CFunction::GetFuncDes() const { return d->funcDes; }

// Each call copies the list, so a caller may change or move from the result, as ChooseOverload
// does, without altering the function.
std::vector<DataType> CFunction::GetParamsList() const { return d->params; }

int32_t CFunction::GetId() const { return d->id; }

const std::string& CFunction::GetName() const { return d->name; }

const std::string& CFunction::GetFunctionKey() const { return d->key; }

}  // namespace LanugageV4
