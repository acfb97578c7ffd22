// Dictionary texts and their formatting. Any input, read as a dictionary file, loads
// or is refused without throwing, and every loaded key but "" looks up to a
// non-empty text.
// Read as one text with a few arguments, it formats without throwing whatever its
// braces; with every brace escaped it comes back exactly as written and no problem is
// reported; and without number arguments the culture changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/TextFormat.h"

using namespace yondo;

namespace {

using fuzzsupport::Check;

struct Setup {
    Setup() { fuzzsupport::QuietLog(); }
};

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '{' || c == '}') out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    LocalizedDict& dict = LocalizedDict::Ins();
    dict.UnLoad();
    if (dict.LoadText(input, "fuzz")) {
        // A key with no text gives the key itself, so only "" may look up to "".
        for (const auto& [key, text] : dict.Dict) {
            Check(!dict.Localized(key).empty() || key.empty());
            const std::vector<FormatArg> one = {FormatArg(1)};
            Check(!dict.Localized(key, one).empty() || key.empty());
        }
    }

    // The first byte picks the arguments: how many, and whether numbers are among them.
    const unsigned pick = size ? static_cast<unsigned char>(input[0]) : 0;
    const std::string_view text = size ? input.substr(1) : input;
    std::vector<FormatArg> words, mixed;
    for (unsigned i = 0; i < pick % 5; ++i) {
        words.emplace_back(std::string(i, 'w'));
        if (i % 3 == 0) mixed.emplace_back(static_cast<int>(pick) - 128);
        if (i % 3 == 1) mixed.emplace_back(static_cast<double>(pick) / 7.0);
        if (i % 3 == 2) mixed.emplace_back(std::string_view("text"));
    }
    const CultureInfo& en = CultureInfo::Get("en-US");
    const CultureInfo& fr = CultureInfo::Get("fr-FR");
    std::string problem;
    (void)FormatText(text, mixed, fr, &problem);
    problem.clear();
    Check(FormatText(text, words, en, &problem) == FormatText(text, words, fr));
    problem.clear();
    Check(FormatText(Escaped(text), mixed, en, &problem) == text);
    Check(problem.empty());
    return 0;
}
