// CCommonMethod: the shared operations of every subsystem as static functions, one
// section per subsystem (type rules, literal conversion, errors, bytes, naming, binding).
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
  // These are pure functions; numbers outside the enumeration are answered as below.

  // The printed name ("unknow", "void", "bool", "int8", ..., "EOVERRANGE"); the empty
  // text for a number outside 0..11.
  [[nodiscard]] static std::string dataTypeToString(DataType type);
  // The inverse of dataTypeToString: for a text printed exactly so (case-sensitive,
  // not trimmed) stores its type in *type and gives true; any other text, the empty
  // one included, gives false and leaves *type alone, as does a null `type`.
  // O(length of name).
  [[nodiscard]] static bool stringToDataType(const std::string& name, DataType* type);
  // The TRG type code: void 32, int8 33, int16 34, int32 35, int64 36, float 37,
  // double 38, bool 39, string 40; 41 for everything else.
  [[nodiscard]] static int32_t DataTypeToTRGDataType(DataType type);
  // The narrowest type of a literal text (not trimmed): a decimal integer gives
  // int8..int64 by value, or EOVERRANGE beyond the signed 64-bit range; true/false in
  // any case bool; a decimal fraction double (unknow beyond the double range); a
  // quoted text string; a 0x literal int8 whatever its digits; anything else unknow.
  // O(length of text).
  [[nodiscard]] static DataType dataRangeToType(const std::string& text);
  // Whether a value of type `source` may be stored in the named type. unknow is
  // accepted by every one of them; integers widen to wider integers, to double, and
  // up to int32 to float.
  [[nodiscard]] static bool CheckBool8Compatibility(DataType source);
  [[nodiscard]] static bool CheckInt8Compatibility(DataType source);
  [[nodiscard]] static bool CheckInt16Compatibility(DataType source);
  [[nodiscard]] static bool CheckInt32Compatibility(DataType source);
  [[nodiscard]] static bool CheckInt64Compatibility(DataType source);
  [[nodiscard]] static bool CheckFloat32Compatibility(DataType source);
  [[nodiscard]] static bool CheckDouble64Compatibility(DataType source);
  [[nodiscard]] static bool CheckStringCompatibility(DataType source);
  // Whether a `source` value may be assigned to a `target` variable: the one-type
  // rule of `target`; false for a target of unknow, void, array, EOVERRANGE.
  [[nodiscard]] static bool CheckDataTypeCompatibility(DataType target, DataType source);
  // The same for passing an argument, except that a float parameter accepts every
  // numeric argument (int64 and double included).
  [[nodiscard]] static bool CheckDataTypeFunc(DataType target, DataType source);
  // Whether two operand types may meet in a relational operator: equal types (any
  // number), or both numeric (int8..double).
  [[nodiscard]] static bool CheckRelationOperatorDataType(DataType first, DataType second);
  // CheckRelationOperatorDataType's rule under the assignment operator's name: equal
  // types, or both numeric, in either order. It is not the rule an assignment is checked
  // by: it accepts narrowing (an int32 into an int8, a double into an int16), which
  // CheckDataTypeCompatibility, and so BinaryOperatorResultType for "=", refuses with
  // ErrorCode::kAssignmentTypesIncompatible. Use those to judge an assignment.
  [[nodiscard]] static bool CheckassignOperatorDataType(DataType first, DataType second);
  // Whether both operand types are numeric; equal non-numeric types give false.
  [[nodiscard]] static bool CheckRelationOperatorDataType2(DataType first, DataType second);
  // How many arguments of a call need an implicit numeric widening to fit the
  // parameters: 0 for an exact fit (unknow arguments fit anything, an empty argument
  // list fits every function), -1 when some argument does not fit (a bool or string
  // parameter takes only its own type, a non-numeric parameter nothing else, a
  // numeric one what CheckDataTypeFunc allows). Parameters beyond the arguments are
  // not looked at; fewer parameters than arguments gives -1.
  // Note: so a one-argument call "fits" a two-parameter function with 0; compare the
  // counts first, or let ChooseOverload do both.
  [[nodiscard]] static int32_t GetFunctionDifference(std::vector<DataType> args,
                                                     std::vector<DataType> params);

  // ---- Value printing ----
  // printf-style formatting. The whole result is returned up to its first zero byte,
  // however long (results beyond 1023 bytes are formatted again into a buffer of
  // their full size); a null format or an encoding error gives the empty text.
  [[nodiscard]] static std::string StdFormat(const char* format, ...);
  // A number printed with 18 significant digits (%.18Lg, classic locale), then cut,
  // not rounded, to nine digits after the point when it has more: 0.1 gives
  // 0.100000000, the float 0.1 gives 0.100000001, 2.0 gives 2, 1e20 gives 1e+20. An
  // exponent part is kept behind the cut digits (the double 1.2345678901234567e20
  // gives 1.234567890e+20).
  [[nodiscard]] static std::string do_fraction(long double value);

  // ---- Literal conversion and range checks ----
  // Converts a literal text (not trimmed) into a new value of its narrowest type and
  // stores that type in *out: true/false in any case bool; a decimal integer
  // int8..int32 by value, else int64 through the unsigned 64-bit reading (a minus
  // sign is refused there, so -2147483649 is unknow, and 18446744073709551615 is the
  // int64 -1); a 0x literal is printed as its 64 bits read as a signed number (more
  // than 64 bits read as 0) and that decimal text is converted again (0xFF int16
  // 255, 0xFFFFFFFFFFFFFFFF int8 -1, 0x8000000000000000 unknow); a decimal fraction float
  // when it lies in the float range, else double (unknow beyond); a quoted text
  // string, the quotes kept. Anything else (null and exponent forms included) gives
  // unknow and the invalid default value. Never returns null; the caller deletes the
  // value. A null `out` is allowed. O(length of text).
  [[nodiscard]] static CBasicData* ConvertToConstValue(const std::string& text, DataType* out);
  // The value of ConvertToConstValue when the literal's type is not unknow and not
  // above `type` in the enumeration order; it keeps its own narrowest type (int32
  // with 5 gives an int8 value). Otherwise null. The caller deletes the value.
  [[nodiscard]] static CBasicData* ConvertToCBasicData(DataType type, const std::string& text);
  // Whether `text` is "null", or a literal of `type` within its range: an integer
  // text within the integer type's range, a decimal number (integers included)
  // within the float or double range, true/false in any case for bool, a text
  // starting and ending with a double quote for string. Never for other types. The
  // text is not changed. O(length of text).
  [[nodiscard]] static bool isDataRange(DataType type, std::string& text);
  // The leading integer of the text (12abc gives 12, 1.5 gives 1) for types bool to
  // string; 0 when there is none, when it exceeds the signed 64-bit range, and for
  // other types.
  [[nodiscard]] static int64_t coverIntData(DataType type, const std::string& text);
  // The leading integer of the text for int8..int64, the leading decimal number for
  // float and double, as a double; 0 when there is none and for other types.
  [[nodiscard]] static double coverDoubleData(DataType type, const std::string& text);
  // The held integer of an int8..int64 value, sign-extended; 0 for other types and
  // for a null pointer.
  [[nodiscard]] static int64_t coverBasicDataIntData(const CBasicData* value);
  // The held number of an int8..double value as a double; 0 for other types and for
  // a null pointer.
  [[nodiscard]] static double coverBasicDataDoubleData(const CBasicData* value);
  // A new value holding `value` in the narrowest integer type; the caller deletes it.
  [[nodiscard]] static CBasicData* ConvertToIntValue(int64_t value);
  // A new float value (rounded to nearest) when `value` lies in the float range or
  // is an infinity or NaN, else a new double value; the caller deletes it.
  [[nodiscard]] static CBasicData* ConvertToFloatValue(double value);

  // ---- Error codes and messages ----
  // The message of an error code (UTF-8), or the empty text for a code that no row of the
  // table holds (ErrorCodes.h lists them). O(1): one look-up in a map by code.
  [[nodiscard]] static std::string errorString(int32_t code);
  // `message`, one space, `detail`.
  [[nodiscard]] static std::string GenerateMessage(const std::string& message,
                                                   const std::string& detail);
  // `message`, one space, the printed form of `value` (CBasicData::ToString).
  [[nodiscard]] static std::string GenerateMessage(const std::string& message,
                                                   const CBasicData& value);
  // As the value form, then "，字节流-编码" and each byte as two upper-case hexadecimal
  // digits, the first prefixed with "0x" and every later one with a space. `stream` is
  // only read. O(size of the stream).
  [[nodiscard]] static std::string GenerateMessage(const std::string& message,
                                                   const CBasicData& value,
                                                   std::vector<unsigned char>& stream);
  // The text form for a C string, so that two string literals do not pick the value
  // form; a null `detail` reads as the empty text.
  [[nodiscard]] static std::string GenerateMessage(const std::string& message, const char* detail);

  // ---- Byte buffers, Base64, SHA-1, byte order ----
  // Buffers are caller-owned; a null buffer is never written or read.

  // Copies the bytes of `data` (unchanged) to the start of `out`. When `capacity` is
  // below their count, prints "vector2Array out of size!" (no line break) on standard
  // output and returns false, copying nothing; a null `out` for a non-empty list
  // gives false too. An empty list copies nothing and gives true.
  [[nodiscard]] static bool Vector2Array(std::vector<unsigned char>& data, unsigned char* out,
                                         size_t capacity);
  // Appends the `length` bytes of `data` to `out` (first reserving `length` bytes
  // when that exceeds its capacity). Always true; a null `data` appends nothing.
  static bool PushBackBuffer2Vector(const unsigned char* data, size_t length,
                                    std::vector<unsigned char>& out);
  // Replaces the contents of `out` by the `length` bytes of `data`. Always true.
  static bool Array2Vector(const unsigned char* data, size_t length,
                           std::vector<unsigned char>& out);
  // The current working directory, or "" when it cannot be read (also when its path
  // needs more than 1023 bytes).
  [[nodiscard]] static std::string GetCurrentDir();
  // Copy of `s` with every occurrence of `from` replaced by `to` in one left-to-right
  // pass; inserted text is not searched again. An empty `from` matches nothing. O(n).
  [[nodiscard]] static std::string ReplaceAllword(const std::string& s, const std::string& from,
                                                  const std::string& to);
  // Writes the 20-byte SHA-1 digest (FIPS 180-4) of the `length` bytes of `data` to
  // `digest20` and returns true. False, writing nothing, for a null buffer or a
  // `length` of 0; false also when the digest engine reports an error.
  [[nodiscard]] static bool SHA1(const unsigned char* data, size_t length, unsigned char* digest20);
  // True for the 64 characters of the Base64 alphabet (A-Z, a-z, 0-9, + and /);
  // false for '=' and everything else. Independent of the global locale.
  [[nodiscard]] static bool IsBase64(unsigned char c);
  // Standard Base64 (RFC 4648) of the `length` bytes of `data`, padded with '=', no
  // line breaks; "" for no bytes or a null `data`.
  [[nodiscard]] static std::string ToBase64String(const unsigned char* data, unsigned int length);
  // Base64 of the bytes of `data`, as above.
  [[nodiscard]] static std::string ToBase64String(const std::vector<unsigned char>& data);
  // Decodes Base64 `text` up to its first character outside the alphabet ('=', blanks
  // and line breaks included), ignoring the rest. A final group of two or three
  // characters gives one or two bytes, a single leftover character none; padding and
  // unused low bits are not checked. Never fails. O(n).
  [[nodiscard]] static std::vector<unsigned char> FromBase64String(const std::string& text);
  // Write `value` to `out` most significant byte first (2, 4 bytes); false, writing
  // nothing, for a null `out`.
  static bool u_int16_to_bytes_for_big_endian(int16_t value, unsigned char* out);
  static bool u_int32_to_bytes_for_big_endian(int32_t value, unsigned char* out);
  // Writes the low `count` bytes of `value` to `out`, most significant of them first
  // (0x123456 with count 3 gives 12 34 56). False, writing nothing, for a null `out`
  // or a `count` other than 1 to 4.
  static bool u_uint32_to_bytes_for_big_endian(int32_t value, int32_t count, unsigned char* out);
  // Reverses the first `length` bytes of `buffer` in place; a `length` of 1 or less,
  // or a null `buffer`, changes nothing. Always true.
  static bool u_bytes_reverse(unsigned char* buffer, int32_t length);
  // Writes the IEEE 754 single-precision bits of `value`, most significant byte first
  // (1.0f gives 3F 80 00 00); false, writing nothing, for a null `out`.
  static bool u_float_to_bytes_for_big_endian(float value, unsigned char* out);
  // Writes `value` to `out` most significant byte first (8 bytes); false, writing
  // nothing, for a null `out`.
  static bool u_int64_to_bytes_for_big_endian(int64_t value, unsigned char* out);
  // Writes the IEEE 754 double-precision bits of `value`, most significant byte first
  // (1.0 gives 3F F0 00 00 00 00 00 00); false, writing nothing, for a null `out`.
  static bool u_double_to_bytes_for_big_endian(double value, unsigned char* out);
  // Read 8 bytes of `in`, most significant first, into *value: the inverses of the
  // two above (a double's bits come back unchanged, NaN payloads included). False,
  // storing nothing, for a null `in` or `value`.
  [[nodiscard]] static bool u_bytes_to_int64_for_big_endian(const unsigned char* in,
                                                            int64_t* value);
  [[nodiscard]] static bool u_bytes_to_double_for_big_endian(const unsigned char* in,
                                                             double* value);
  // Each byte as two lowercase hex digits followed by a space ("01 ab ff " for 01 AB
  // FF); "" for no bytes or a null `data`.
  [[nodiscard]] static std::string convertToString(const unsigned char* data, unsigned int length);
  // Processor time used by the process so far, in milliseconds (std::clock() / 1000,
  // truncated); -1 ticks from an unavailable clock give 0.
  [[nodiscard]] static int64_t GetCpuTime();

  // ---- Operator codes ----
  // The TRG code of an operator spelling: "@" 65 ... "/" 87, exact and case-sensitive;
  // 88 for any other text, "," and the empty text included. O(1).
  [[nodiscard]] static int32_t StrToTRGOperatorCode(const std::string& spelling);

  // ---- Naming rule ----
  // Whether a UTF-8 name breaks the naming rule, trying four forms in order: it
  // holds one of @ : ? , ; & = ! < > + - * / ( ) or the double quote, or "||"; it
  // is letters n, u, l in any order and number, then digits, optionally "-" and
  // digits, optionally "." and digits (the empty name included); it is digits then
  // ASCII letters or characters U+4E00..U+9FA5 up to its end; it is true or false in
  // any letter case, the final e optional, where "|" counts as any of the letters.
  // Throws std::range_error("wstring_convert::from_bytes") for malformed UTF-8.
  // O(length of name).
  [[nodiscard]] static bool isRegex(const std::string& name);
  // Which rule of isRegex refuses `name`: 0 when none does (isRegex is false), else the
  // first in isRegex's order, 1 an operator character, 2 numeric or null-like, 3 digits
  // then letters, 4 a boolean word. Throws as isRegex does. O(length of name).
  [[nodiscard]] static int32_t NamingRuleBrokenBy(const std::string& name);

  // ---- Call binding ----
  // Binds the arguments of a call node (its children, in order) to each function of
  // `functions` in turn: argument j is typed with parameter j by CBasicDataSameType,
  // except that a string parameter whose argument is neither the token "null" nor of
  // return type string stops that function's binding; then the call node takes the
  // function's return type. The last function therefore decides. A function with
  // more parameters than the call has arguments throws std::out_of_range at the
  // first missing argument; what was changed before stays. The node, its children
  // and the functions must not be null; the functions are not owned.
  // Note: the throw comes after the earlier arguments were retyped; check each
  // function's parameter count against the call's children first (ChooseOverload
  // picks one function that fits, without throwing or changing the call).
  static void InterFuncAnalyzer(CSyntaxTreeNode* call, std::vector<CFunction*> functions);
  // The candidate a call should bind to, or null when none fits: among the functions
  // with exactly as many parameters as the call has arguments, one whose
  // GetFunctionDifference is not -1, the smallest difference winning and the earlier
  // candidate a tie. An argument's type is that of its value when it has one, else
  // its return type. Null candidates are skipped; a null call gives null. Neither the
  // call nor the candidates are changed, and nothing throws, so InterFuncAnalyzer
  // with the result alone binds without reaching a missing argument.
  [[nodiscard]] static CFunction* ChooseOverload(CSyntaxTreeNode* call,
                                                 const std::vector<CFunction*>& candidates);

  // ---- Operator type rules ----
  // The result type of the binary operator spelled `op` over operands of types `left`
  // and `right`, by the type rules of the checks, with the code they give:
  //   + - * /          both numeric (int8..double): the later of the two in the order
  //                    int8 int16 int32 int64 float double; else
  //                    ErrorCode::kArithmeticOperandsIncompatible;
  //   == != < > <= >=  CheckRelationOperatorDataType: bool; else
  //                    ErrorCode::kRelationalOperandsIncomparable;
  //   && ||            CheckBool8Compatibility of both: bool; else
  //                    ErrorCode::kLogicalOperandsIncompatible;
  //   =                CheckDataTypeCompatibility(left, right): left; else
  //                    ErrorCode::kAssignmentTypesIncompatible.
  // 0 when the operands may meet, except that an int32 assigned to a float or an int64
  // to a double gives the warning ErrorCode::kAssignmentLosesData; in both cases
  // *result is set. Any other text gives -1. On a refusal *result is left alone; a
  // null `result` is skipped. O(1).
  [[nodiscard]] static int32_t BinaryOperatorResultType(const std::string& op, DataType left,
                                                        DataType right, DataType* result);
  // Whether the argument node may be passed as `type` (CheckDataTypeCompatibility
  // with the type of its value, else true for the token "null", else with its return
  // type). A compatible value of a bool or numeric type is replaced by a new value of
  // exactly `type` (the old one is deleted); a string parameter is compatible only
  // with a string value. In every case the node's return type becomes `type`.
  static bool CBasicDataSameType(DataType type, CSyntaxTreeNode* arg);
};

// ---- Byte helpers at namespace level ----

// Replaces the first occurrence of `from` in `s` by `to`, searching again from the
// start after each replacement, until `from` no longer occurs: text made by a
// replacement is searched again, so "  " -> " " turns every run of spaces into one.
// Where that would not end, `s` gets one left-to-right pass (as ReplaceAllword)
// instead: when `to` contains `from`, and, for a `to` at least as long as `from`,
// once the copies of `to` inserted exceed 4 * |s| + 1 MiB in all (inserted text that
// keeps creating occurrences, as "aba" -> "baab" on "aaba", or that would take
// exponentially many replacements, as "ab" -> "bba" on "aaa...ab"). An empty `from`
// leaves `s` unchanged. O(n + r * |to|) for r replacements: linear for the common
// case of shrinking replacements.
LANGUAGE_EXPORT void replace_all(std::string& s, const std::string& from, const std::string& to);

}  // namespace LanugageV4
