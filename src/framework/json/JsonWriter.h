#pragma once
// Streaming JSON text writer with a context stack. Nodes write themselves
// through it (JToken::Write); the object mapper drives it directly.
//
// Text form: strings in double quotes, ASCII only (everything outside
// 0x20..0x7E as \uXXXX UTF-16 escapes, upper-case hex; a character outside
// the BMP as two escapes); integers in plain decimal; floats with 7 and
// doubles with 15 significant digits, ".0" added when neither "." nor "E"
// appears. Compact form has no white space; pretty form puts a line feed
// before every member, element and closing bracket and indents with tabs.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yondo {

class JsonWriter {
public:
    JsonWriter();

    // Options
    bool PrettyPrint() const { return prettyPrint_; }
    void SetPrettyPrint(bool on) { prettyPrint_ = on; }  // default off
    int IndentValue() const { return indentValue_; }
    void SetIndentValue(int tabs) { indentValue_ = tabs; }  // default 1 tab per level
    bool Validate() const { return validate_; }
    // With validation on (the default), writing out of order throws
    // JsonException; off, the caller promises a well-formed sequence.
    void SetValidate(bool on) { validate_ = on; }

    // Structure
    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view name);

    // Values
    void Write(bool value);
    void Write(std::string_view value);
    void Write(const std::string& value) { Write(std::string_view(value)); }
    void Write(const char* value);  // a null pointer writes null
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint32_t value) { Write(static_cast<uint64_t>(value)); }
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    void WriteNull();

    // Output
    // Clears the context stack and the text so the writer can be reused.
    void Reset();
    const std::string& Text() const { return text_; }
    std::string ToString() const { return text_; }
    // Moves the text out; the writer is then Reset.
    std::string TakeText();
    // Streams the text instead of keeping it: whenever at least blockBytes
    // are waiting, they go to sink and the text starts again (so Text() holds
    // only what has not been handed over). Flush hands over the rest.
    void SetSink(std::function<void(std::string_view)> sink, size_t blockBytes = 1 << 16);
    void Flush();

    // Appends s as a quoted, escaped JSON string (UTF-8 in, ASCII out).
    static void AppendQuoted(std::string& out, std::string_view s);

private:
    struct Context {
        int count = 0;
        bool inArray = false;
        bool inObject = false;
        bool expectingValue = false;
    };

    void BeforeValue();
    void CheckValue(const Context& ctx) const;
    void HandOver();
    void BeforeOpen();
    void NewLine(size_t level);

    std::string text_;
    std::vector<Context> stack_;
    bool prettyPrint_ = false;
    int indentValue_ = 1;
    bool validate_ = true;
    bool complete_ = false;
    std::function<void(std::string_view)> sink_;
    size_t flushAt_ = SIZE_MAX;  // text size that hands a block to sink_
    bool handedOver_ = false;    // some text already went to sink_
};

}  // namespace yondo
