#pragma once
// Errors of the JSON library. Every failure of the reader, the writer and the
// strict node readers is a JsonException (or one of its kinds below), whose
// message is the text shown to whoever reads the log.

#include <stdexcept>
#include <string>
#include <string_view>

namespace yondo {

class JToken;
enum class JType : int;

class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

// An operation the node's class does not have, or a value JToken::Create
// cannot turn into a node.
class JInvalidTypeException : public JsonException {
public:
    // "Try to do AsInt() on None token! (name="missing")"
    JInvalidTypeException(const JToken& node, std::string_view operation);
    // "Can not cast from <type> to yondo::JToken!"
    JInvalidTypeException(std::string_view valueType, std::string_view targetType);
};

// An array position outside 0 .. Count-1.
class JIndexOutOfRangeException : public JsonException {
public:
    JIndexOutOfRangeException(const JToken& array, int index);
};

}  // namespace yondo
