#pragma once
// Pull reader over JSON text: Read() advances one token at a time. Both the
// node parser (JToken::Parse) and the object mapper read through it.
//
// Accepted text, beyond RFC 8259: comments ("//" to the end of the line and
// "/* */") wherever white space may stand, strings in single quotes, white
// space 9..13 and 32. The root must be an object or an array; reading stops
// after it. Numbers become Float when they have ".", "e" or "E" and fit a
// float without overflow or underflow to zero (else Double), Int when they
// fit 32 bits, else Long. Strings come out as UTF-8: \u escapes of a
// surrogate pair join into one character, a lone surrogate keeps its
// three-byte form (so it writes back as the same escape), malformed UTF-8
// becomes U+FFFD, and raw control characters are refused.
//
// Every failure is a JsonException:
//   "Invalid character 'c' in input string"      (a character no token allows)
//   "Invalid token 't' in input string"          (a token the grammar forbids here,
//                                                 or a number no node can hold:
//                                                 past 64 bits or past a double)
//   "Input doesn't evaluate to proper JSON text" (input ended inside the root)
//   "Input nests deeper than 512 levels"

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json/JToken.h"

namespace yondo {

enum class JsonToken : int32_t {
    None = 0,
    ObjectStart = 1,
    PropertyName = 2,
    ObjectEnd = 3,
    ArrayStart = 4,
    ArrayEnd = 5,
    Int = 6,
    Long = 7,
    Float = 8,
    Double = 9,
    String = 10,
    Boolean = 11,
    Null = 12,
};

class JsonReader {
public:
    static constexpr int MAX_DEPTH = 512;

    // The text must outlive the reader.
    explicit JsonReader(std::string_view text);
    // Reads the whole stream first.
    explicit JsonReader(std::istream& stream);

    // Options
    bool AllowComments() const { return allowComments_; }
    void SetAllowComments(bool on) { allowComments_ = on; }  // default on
    bool AllowSingleQuotedStrings() const { return allowSingleQuotes_; }
    void SetAllowSingleQuotedStrings(bool on) { allowSingleQuotes_ = on; }  // default on
    // Used by the object mapper: members a record lacks are skipped.
    bool SkipNonMembers() const { return skipNonMembers_; }
    void SetSkipNonMembers(bool on) { skipNonMembers_ = on; }  // default on

    // Advances to the next token; false at the end of input or once the root
    // value is complete.
    bool Read();
    JsonToken Token() const { return token_; }
    // The payload of the current token (monostate for structure tokens).
    JBox Value() const;
    // Typed payloads, valid for the matching token only.
    std::string_view StringValue() const { return string_; }  // String, PropertyName
    bool BoolValue() const { return bool_; }
    int32_t IntValue() const { return static_cast<int32_t>(long_); }
    int64_t LongValue() const { return long_; }
    float FloatValue() const { return float_; }
    double DoubleValue() const { return double_; }

    bool EndOfInput() const { return endOfInput_; }
    bool EndOfJson() const { return endOfJson_; }
    // Open containers around the current position.
    int Depth() const { return static_cast<int>(stack_.size()); }

    // Skips the value that starts at the current token (a scalar, or a whole
    // array or object).
    void SkipValue();

private:
    enum class Expect : uint8_t { Root, Value, FirstKey, Key, FirstElement, AfterValue };

    // Compact text has no blanks: the common case stays inline.
    void SkipBlank() {
        if (p_<end_&& static_cast<unsigned char>(*p_)> ' ' && *p_ != '/') return;
        SkipBlankSlowly();
    }
    void SkipBlankSlowly();
    [[noreturn]] void FailChar(const char* at) const;
    [[noreturn]] void FailToken(const char* begin, const char* end) const;
    [[noreturn]] void FailEnd() const;
    void Open(bool isObject, const char* at);
    void Close(bool isObject, const char* at);
    void LexString(char quote);
    uint32_t Escape();
    void LexNumber();
    void LexLiteral(const char* word, size_t length);
    void AfterScalar();

    std::string owned_;  // the text when read from a stream
    const char* begin_;
    const char* p_;
    const char* end_;
    std::vector<bool> stack_;  // true: object
    Expect expect_ = Expect::Root;
    JsonToken token_ = JsonToken::None;
    std::string_view string_;
    std::string scratch_;
    int64_t long_ = 0;
    float float_ = 0;
    double double_ = 0;
    bool bool_ = false;
    bool allowComments_ = true;
    bool allowSingleQuotes_ = true;
    bool skipNonMembers_ = true;
    bool endOfInput_ = false;
    bool endOfJson_ = false;
};

}  // namespace yondo
