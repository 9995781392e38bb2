#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CSyntaxTreeNode;
class CFunction;

// Static operations shared by the compiler stages, grouped below by subject.
class LANGUAGE_EXPORT CCommonMethod {
 public:
  CCommonMethod() = delete;

  // ---- Data types and type rules ----
  static std::string dataTypeToString(DataType type);
  static int32_t DataTypeToTRGDataType(DataType type);
  static DataType dataRangeToType(const std::string& text);
  static bool CheckBool8Compatibility(DataType source);
  static bool CheckInt8Compatibility(DataType source);
  static bool CheckInt16Compatibility(DataType source);
  static bool CheckInt32Compatibility(DataType source);
  static bool CheckInt64Compatibility(DataType source);
  static bool CheckFloat32Compatibility(DataType source);
  static bool CheckDouble64Compatibility(DataType source);
  static bool CheckStringCompatibility(DataType source);
  static bool CheckDataTypeCompatibility(DataType target, DataType source);
  static bool CheckDataTypeFunc(DataType target, DataType source);
  static bool CheckRelationOperatorDataType(DataType first, DataType second);
  static bool CheckassignOperatorDataType(DataType first, DataType second);
  static bool CheckRelationOperatorDataType2(DataType first, DataType second);
  static int32_t GetFunctionDifference(std::vector<DataType> args, std::vector<DataType> params);

  // ---- Value printing ----
  static std::string StdFormat(const char* format, ...);
  static std::string do_fraction(long double value);

  // ---- Literal conversion and range checks ----
  static CBasicData* ConvertToConstValue(const std::string& text, DataType* out);
  static CBasicData* ConvertToCBasicData(DataType type, const std::string& text);
  static bool isDataRange(DataType type, std::string& text);
  static int64_t coverIntData(DataType type, const std::string& text);
  static double coverDoubleData(DataType type, const std::string& text);
  static int64_t coverBasicDataIntData(const CBasicData* value);
  static double coverBasicDataDoubleData(const CBasicData* value);
  static CBasicData* ConvertToIntValue(int64_t value);
  static CBasicData* ConvertToFloatValue(double value);

  // ---- Error codes and messages ----
  static std::string errorString(int32_t code);
  static std::string GenerateMessage(const std::string& message, const std::string& detail);
  static std::string GenerateMessage(const std::string& message, const CBasicData& value);
  static std::string GenerateMessage(const std::string& message, const CBasicData& value,
                                     std::vector<unsigned char>& stream);
  static std::string GenerateMessage(const std::string& message, const char* detail);

  // ---- Byte buffers, Base64, SHA-1, byte order ----
  static bool Vector2Array(std::vector<unsigned char>& data, unsigned char* out, size_t capacity);
  static bool PushBackBuffer2Vector(const unsigned char* data, size_t length,
                                    std::vector<unsigned char>& out);
  static bool Array2Vector(const unsigned char* data, size_t length,
                           std::vector<unsigned char>& out);
  static std::string GetCurrentDir();
  static std::string ReplaceAllword(const std::string& s, const std::string& from,
                                    const std::string& to);
  static bool SHA1(const unsigned char* data, size_t length, unsigned char* digest20);
  static bool IsBase64(unsigned char c);
  static std::string ToBase64String(const unsigned char* data, unsigned int length);
  static std::string ToBase64String(const std::vector<unsigned char>& data);
  static std::vector<unsigned char> FromBase64String(const std::string& text);
  static bool u_int16_to_bytes_for_big_endian(int16_t value, unsigned char* out);
  static bool u_int32_to_bytes_for_big_endian(int32_t value, unsigned char* out);
  static bool u_uint32_to_bytes_for_big_endian(int32_t value, int32_t count, unsigned char* out);
  static bool u_bytes_reverse(unsigned char* buffer, int32_t length);
  static bool u_float_to_bytes_for_big_endian(float value, unsigned char* out);
  static std::string convertToString(const unsigned char* data, unsigned int length);
  static int64_t GetCpuTime();

  // ---- Operator codes ----
  // The TRG code of an operator spelling: "@" 65 ... "/" 87, exact and case-sensitive;
  // 88 for any other text, "," and the empty text included. O(1).
  [[nodiscard]] static int32_t StrToTRGOperatorCode(const std::string& spelling);

  // ---- Naming rule ----
  static bool isRegex(const std::string& name);

  // ---- Call binding ----
  static void InterFuncAnalyzer(CSyntaxTreeNode* call, std::vector<CFunction*> functions);
  static bool CBasicDataSameType(DataType type, CSyntaxTreeNode* arg);
};

LANGUAGE_EXPORT void replace_all(std::string& s, const std::string& from, const std::string& to);

}  // namespace LanugageV4
