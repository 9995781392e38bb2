#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

// The type of a value. The numeric types are the contiguous run Int8..Double, in
// order of growing capacity; callers compare types with < and <=.
enum class DataType : int32_t {
  Unknow = 0,
  Void = 1,
  Bool = 2,
  Int8 = 3,
  Int16 = 4,
  Int32 = 5,
  Int64 = 6,
  Float = 7,
  Double = 8,
  String = 9,
  Array = 10,
  EOVERRANGE = 11
};

// A typed value: a boolean, an integer of 8 to 64 bits, a float, a double, a text
// or a byte array, with its type and a valid flag.
class LANGUAGE_EXPORT CBasicData {
 public:
  CBasicData();
  CBasicData(bool value);
  CBasicData(signed char value);
  CBasicData(short value);
  CBasicData(int value);
  CBasicData(long value);
  CBasicData(float value);
  CBasicData(double value);
  CBasicData(const std::string& value);
  CBasicData(const char* value);
  CBasicData(const CBasicData& other);
  CBasicData& operator=(const CBasicData& other);
  virtual ~CBasicData();

  CBasicData* Copy() const;
  bool equal(const CBasicData& other) const;
  bool operator==(const CBasicData& other) const;
  bool IsVaild() const;
  DataType GetDataType() const;

  bool GetBool() const;
  signed char GetInt8() const;
  short GetInt16() const;
  int GetInt32() const;
  long GetInt64() const;
  float GetFloat32() const;
  double GetDouble64() const;
  const std::string& GetString() const;
  std::vector<unsigned char> GetArray() const;

  void SetBool(bool value);
  void SetInt8(signed char value);
  void SetInt16(short value);
  void SetInt32(int value);
  void SetInt64(long value);
  void SetFloat32(float value);
  void SetDouble64(double value);
  void SetString(const std::string& value);
  void SetArray(const std::vector<unsigned char>& value);
  void SetValue(DataType type, const std::string& value);

  std::string ToString() const;

 private:
  class CBasicDataPrivate;
  CBasicDataPrivate* d;
};

}  // namespace LanugageV4
