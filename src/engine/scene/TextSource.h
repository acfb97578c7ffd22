#pragma once

// Implemented by components that show text (labels, input fields), so tools
// and tests can read what is on screen (Driver::GetText).

#include <string>

namespace engine {

class ITextSource {
public:
    virtual ~ITextSource() = default;
    // The text as shown: after localisation, without markup.
    virtual std::string GetDisplayedText() const = 0;
};

}  // namespace engine
