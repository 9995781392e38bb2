// CBasicData, the typed value: one scalar payload or a text or byte array, with its type
// and valid flag, and the conversions between it and its printed form.
#include "BasicData.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "StringUtil.h"
#include "values/ClassicLocale_p.h"

namespace LanugageV4 {

class LANGUAGE_NO_EXPORT CBasicData::CBasicDataPrivate {
 public:
  // The scalar payload is raw storage shared by every scalar type: a setter writes
  // only the bytes of its own type and leaves the others as they were, and a getter
  // reads its own bytes whatever type was stored last. Copying bytes in and out
  // (instead of a union) keeps that well defined for every combination.
  template <typename T>
  void Store(T value) {
    static_assert(sizeof(T) <= sizeof(payload), "payload too small");
    std::memcpy(payload, &value, sizeof(T));
  }

  template <typename T>
  T Load() const {
    T value;
    std::memcpy(&value, payload, sizeof(T));
    return value;
  }

  // A byte written by a wider setter is not a valid bool representation; reading it
  // through memcpy would be undefined, so the boolean is any non-zero first byte.
  bool LoadBool() const { return payload[0] != 0; }

  void SetBool(bool value) {
    valid = true;
    type = DataType::Bool;
    payload[0] = value ? 1 : 0;
  }

  template <typename T>
  void SetScalar(DataType scalarType, T value) {
    valid = true;
    type = scalarType;
    Store(value);
  }

  // Defined in the class so that, like every inline member, it stays out of the
  // library's exported symbols.
  std::string ToString() const {
    switch (type) {
      case DataType::Bool:
        return LoadBool() ? "true" : "false";
      case DataType::Int8:
        return CCommonMethod::StdFormat("%d", static_cast<int>(Load<signed char>()));
      case DataType::Int16:
        return std::to_string(Load<short>());
      case DataType::Int32:
        return std::to_string(Load<int>());
      case DataType::Int64:
        return std::to_string(Load<long>());
      case DataType::Float:
        return CCommonMethod::do_fraction(static_cast<long double>(Load<float>()));
      case DataType::Double:
        return CCommonMethod::do_fraction(static_cast<long double>(Load<double>()));
      default:
        return text;
    }
  }

  bool valid = false;
  DataType type = DataType::Unknow;
  unsigned char payload[8] = {};
  std::string text;
  std::vector<unsigned char> bytes;
};

CBasicData::CBasicData() : d(new CBasicDataPrivate) {}

CBasicData::CBasicData(bool value) : d(new CBasicDataPrivate) { d->SetBool(value); }

CBasicData::CBasicData(signed char value) : d(new CBasicDataPrivate) {
  d->SetScalar(DataType::Int8, value);
}

CBasicData::CBasicData(short value) : d(new CBasicDataPrivate) {
  d->SetScalar(DataType::Int16, value);
}

CBasicData::CBasicData(int value) : d(new CBasicDataPrivate) {
  d->SetScalar(DataType::Int32, value);
}

CBasicData::CBasicData(long value) : d(new CBasicDataPrivate) {
  d->SetScalar(DataType::Int64, value);
}

CBasicData::CBasicData(float value) : d(new CBasicDataPrivate) {
  d->SetScalar(DataType::Float, value);
}

CBasicData::CBasicData(double value) : d(new CBasicDataPrivate) {
  d->SetScalar(DataType::Double, value);
}

// Copying the text may fail; the private part is completed before this object owns it,
// since a constructor that throws never runs the destructor.
CBasicData::CBasicData(const std::string& value)
    : d([&value] {
        auto built = std::make_unique<CBasicDataPrivate>();
        built->valid = true;
        built->type = DataType::String;
        built->text = value;
        return built.release();
      }()) {}

CBasicData::CBasicData(const char* value)
    : d([value] {
        auto built = std::make_unique<CBasicDataPrivate>();
        built->valid = true;
        built->type = DataType::String;
        if (value != nullptr) built->text = value;
        return built.release();
      }()) {}

CBasicData::CBasicData(const CBasicData& other) : d(new CBasicDataPrivate(*other.d)) {}

CBasicData& CBasicData::operator=(const CBasicData& other) {
  if (this != &other) *d = *other.d;
  return *this;
}

CBasicData::~CBasicData() { delete d; }

CBasicData* CBasicData::Copy() const { return new CBasicData(*this); }

bool CBasicData::equal(const CBasicData& other) const {
  if (this == &other || d == other.d) return true;
  // The payload is compared through its printed form only, so the raw bytes a
  // narrower setter left behind never make two equal numbers differ.
  return d->valid == other.d->valid && d->type == other.d->type && d->text == other.d->text &&
         d->ToString() == other.d->ToString();
}

bool CBasicData::operator==(const CBasicData& other) const { return equal(other); }

bool CBasicData::IsVaild() const { return d->valid; }

DataType CBasicData::GetDataType() const { return d->type; }

bool CBasicData::GetBool() const { return d->LoadBool(); }

signed char CBasicData::GetInt8() const { return d->Load<signed char>(); }

short CBasicData::GetInt16() const { return d->Load<short>(); }

int CBasicData::GetInt32() const { return d->Load<int>(); }

long CBasicData::GetInt64() const { return d->Load<long>(); }

float CBasicData::GetFloat32() const { return d->Load<float>(); }

double CBasicData::GetDouble64() const { return d->Load<double>(); }

const std::string& CBasicData::GetString() const { return d->text; }

std::vector<unsigned char> CBasicData::GetArray() const { return d->bytes; }

void CBasicData::SetBool(bool value) { d->SetBool(value); }

void CBasicData::SetInt8(signed char value) { d->SetScalar(DataType::Int8, value); }

void CBasicData::SetInt16(short value) { d->SetScalar(DataType::Int16, value); }

void CBasicData::SetInt32(int value) { d->SetScalar(DataType::Int32, value); }

void CBasicData::SetInt64(long value) { d->SetScalar(DataType::Int64, value); }

void CBasicData::SetFloat32(float value) { d->SetScalar(DataType::Float, value); }

void CBasicData::SetDouble64(double value) { d->SetScalar(DataType::Double, value); }

void CBasicData::SetString(const std::string& value) {
  d->valid = true;
  d->type = DataType::String;
  d->text = value;
}

void CBasicData::SetArray(const std::vector<unsigned char>& value) {
  d->valid = true;
  d->type = DataType::Array;
  d->bytes = value;
}

void CBasicData::SetValue(DataType type, const std::string& value) {
  // The source text is kept whatever follows, so a failed conversion below leaves a
  // usable string value behind.
  SetString(value);
  if (value == "null") {
    d->type = type;
    return;
  }
  // The standard conversions raise exactly the errors this operation promises
  // (std::invalid_argument / std::out_of_range named after the conversion), so they
  // are used as they are and nothing is caught.
  switch (type) {
    case DataType::Bool:
      SetBool(CStringUtil::toBoolean(value));
      break;
    case DataType::Int8:
      SetInt8(static_cast<signed char>(std::stol(value)));
      break;
    case DataType::Int16:
      SetInt16(static_cast<short>(std::stol(value)));
      break;
    case DataType::Int32:
      SetInt32(static_cast<int>(std::stol(value)));
      break;
    case DataType::Int64:
      SetInt64(static_cast<long>(std::stoll(value)));
      break;
    case DataType::Float: {
      const ScopedClassicNumbers classic;
      SetFloat32(std::stof(value));
      break;
    }
    case DataType::Double: {
      const ScopedClassicNumbers classic;
      SetDouble64(std::stod(value));
      break;
    }
    default:
      break;
  }
}

std::string CBasicData::ToString() const { return d->ToString(); }

}  // namespace LanugageV4
