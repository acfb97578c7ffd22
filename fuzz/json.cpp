// Fuzzes the JSON reader, then the writer: any text either fails with a
// JsonException or parses to a document whose compact text parses again to
// the same document, and whose pretty text agrees with the compact one; the
// text written in small blocks is the same text, and every floating number is
// written as printf's general format at its width writes it.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/json/Json.h"

using namespace yondo;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "%s\n  first:  %.200s\n  second: %.200s\n", what, a.c_str(), b.c_str());
    std::abort();
}

bool IsFloating(const JToken& n) {
    return dynamic_cast<const JFloat*>(&n) || dynamic_cast<const JDouble*>(&n);
}

// Same shape, keys, strings and integers; floating numbers within the
// precision they are written with (7 digits for floats, 15 for doubles).
bool Same(const JToken& a, const JToken& b) {
    if (a.Type() != b.Type()) return false;
    switch (a.Type()) {
        case JType::Object: {
            auto ma = static_cast<const JObject&>(a).Members();
            auto mb = static_cast<const JObject&>(b).Members();
            if (ma.size() != mb.size()) return false;
            for (size_t i = 0; i < ma.size(); ++i) {
                if (ma[i].key != mb[i].key || !Same(*ma[i].value, *mb[i].value)) return false;
            }
            return true;
        }
        case JType::Array: {
            auto& ia = static_cast<const JArray&>(a);
            auto& ib = static_cast<const JArray&>(b);
            if (ia.Count() != ib.Count()) return false;
            for (int i = 0; i < ia.Count(); ++i) {
                if (!Same(*ia.At(i), *ib.At(i))) return false;
            }
            return true;
        }
        case JType::Number: {
            if (IsFloating(a) != IsFloating(b)) return false;
            if (!IsFloating(a)) return a.Equals(b);
            double x = a.AsDouble();
            double y = b.AsDouble();
            double tolerance = dynamic_cast<const JFloat*>(&a) ? 1e-6 : 1e-14;
            return x == y || std::fabs(x - y) <= tolerance * std::fmax(std::fabs(x), std::fabs(y));
        }
        default:
            return a.Equals(b);
    }
}

// Every floating number's text is the general format at its width, as
// printf writes it (the writer's quick digits must never differ).
void CheckNumberText(const JToken& n) {
    if (n.IsCollection()) {
        for (const JPtr<JToken>& child : static_cast<const JCollection&>(n))
            CheckNumberText(*child);
        return;
    }
    if (!IsFloating(n)) return;
    int digits = dynamic_cast<const JFloat*>(&n) ? 7 : 15;
    double v = n.AsDouble();
    if (!std::isfinite(v) || std::fabs(v) > 1e308) return;
    char want[64];
    std::snprintf(want, sizeof(want), "%.*G", digits, v);
    std::string got = FormatFloating(v, digits, false);
    if (got != want) Fail("number text is not the general format", want, got);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    JPtr<JToken> doc;
    try {
        doc = JToken::Parse(text);
    } catch (const JsonException&) {
        return 0;
    }
    if (!doc) return 0;
    std::string once = doc->ToString();
    JPtr<JToken> again;
    try {
        again = JToken::Parse(once);
    } catch (const JsonException& e) {
        Fail("compact text does not parse again", once, e.what());
    }
    if (!again || !Same(*doc, *again))
        Fail("compact text parses to another document", once, again ? again->ToString() : "");
    std::string twice = again->ToString();
    JPtr<JToken> fromPretty = JToken::Parse(doc->ToFormatString());
    if (!fromPretty || fromPretty->ToString() != twice)
        Fail("pretty text disagrees", twice, fromPretty ? fromPretty->ToString() : "");
    if (doc->Copy()->ToString() != once)
        Fail("copy writes differently", once, doc->Copy()->ToString());
    std::string streamed;
    JsonWriter writer;
    writer.SetSink([&](std::string_view block) { streamed += block; }, 5);
    doc->Write(writer);
    writer.Flush();
    if (streamed != once) Fail("streamed text differs", once, streamed);
    CheckNumberText(*doc);
    return 0;
}
