// The data types of the rule language and CBasicData, a typed value.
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
//
// A handle: each value owns one implementation object, and copies are deep. The
// scalar types share one 8-byte payload; a setter writes only the bytes of its own
// type, and a getter reads its own bytes whatever type was stored last (GetBool is
// true for any non-zero first byte), so read the getter of GetDataType(). Values are
// not synchronised: one value must not be used by two threads at once.
class LANGUAGE_EXPORT CBasicData {
 public:
  // An invalid value: IsVaild() false, type unknow, payload zero, empty text and bytes.
  CBasicData();
  // Valid values of type bool, int8, int16, int32, int64, float and double.
  CBasicData(bool value);
  CBasicData(signed char value);
  CBasicData(short value);
  CBasicData(int value);
  CBasicData(long value);
  CBasicData(float value);
  CBasicData(double value);
  // A valid string value holding `value`.
  CBasicData(const std::string& value);
  // A valid string value (without this a string literal would pick the bool
  // constructor). A null pointer gives an empty string value.
  CBasicData(const char* value);
  // Independent copies of all fields.
  CBasicData(const CBasicData& other);
  CBasicData& operator=(const CBasicData& other);
  // Frees the value's own storage; a value holds no other object.
  virtual ~CBasicData();

  // A new deep copy on the heap; the caller owns and deletes it.
  CBasicData* Copy() const;
  // True for the same value; otherwise true when the valid flags, the types, the
  // held texts and the ToString() forms are all equal. The payload is compared only
  // through ToString(), and the bytes of an array are not compared: a number set
  // from text by SetValue (which keeps the text) differs from the same number set by
  // a setter. O(length of the texts).
  bool equal(const CBasicData& other) const;
  // Same as equal().
  bool operator==(const CBasicData& other) const;
  // False only for a default-constructed value; nothing makes a value invalid again.
  bool IsVaild() const;
  DataType GetDataType() const;

  // The payload read as the named type; meaningful for the type GetDataType() gives.
  bool GetBool() const;
  signed char GetInt8() const;
  short GetInt16() const;
  int GetInt32() const;
  long GetInt64() const;
  float GetFloat32() const;
  double GetDouble64() const;
  // The held text: the value of a string, and the source text kept by SetValue. The
  // reference is valid while this value lives and its text is not replaced.
  const std::string& GetString() const;
  // A copy of the held bytes.
  std::vector<unsigned char> GetArray() const;

  // Each makes the value valid, sets the type to its own and stores the argument;
  // the text, the bytes and the payload bytes of other widths are kept.
  void SetBool(bool value);
  void SetInt8(signed char value);
  void SetInt16(short value);
  void SetInt32(int value);
  void SetInt64(long value);
  void SetFloat32(float value);
  void SetDouble64(double value);
  // Type string, text = value; payload and bytes kept.
  void SetString(const std::string& value);
  // Type array, bytes = a copy of value; payload and text kept.
  void SetArray(const std::vector<unsigned char>& value);
  // Sets the value from text for the requested type. The value first becomes a
  // string holding `value` (the text is kept in every case). The text "null" (lower
  // case) then only sets the type. Otherwise: bool is true for "true" in any letter
  // case, else false; int8/int16/int32 read the text as strtol does in base 10 and
  // keep the low 8/16/32 bits (no range check); int64 reads as strtoll, float as
  // strtof, double as strtod in the C locale, so with a decimal point whatever locale
  // the program has set (leading blanks skipped, trailing rest ignored); every other
  // type leaves the string value.
  // Throws std::invalid_argument when no number can be read and std::out_of_range
  // when it exceeds the conversion's range, with what() "stol", "stoll", "stof" or
  // "stod"; the value is then the string holding `value`. O(length of value).
  void SetValue(DataType type, const std::string& value);

  // The printed form: bool "true"/"false"; integers in plain decimal; float and
  // double through CCommonMethod::do_fraction; every other type its held text (an
  // array never prints its bytes).
  std::string ToString() const;

 private:
  class CBasicDataPrivate;
  CBasicDataPrivate* d;
};

}  // namespace LanugageV4
