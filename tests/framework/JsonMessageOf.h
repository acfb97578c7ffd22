#pragma once
// The message of the JsonException an action throws, or "<no error>", so a
// table of cases can compare the exact text.

#include <functional>
#include <string>

#include "framework/json/JsonException.h"

inline std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const yondo::JsonException& e) {
        return e.what();
    }
    return "<no error>";
}
