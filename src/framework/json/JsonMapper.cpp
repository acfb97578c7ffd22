/*
 * Keeps the process-wide tables of custom exporters and importers, and builds the texts used in
 * the mapper's error messages. Registration stores type-erased functions keyed by C++ type; the
 * mapper templates look one up while writing or reading a value and call the copy they get back.
 * Each table is touched only under its own lock, so exporter and importer calls do not block each
 * other.
 */
#include "framework/json/JsonMapper.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "framework/json/JValue.h"

namespace yondo {

namespace {

// Multiplying one half by 31 makes the hash depend on order, so int32_t to int64_t and the reverse
// normally land apart.
struct PairHash {
    size_t operator()(const std::pair<std::type_index, std::type_index>& p) const {
        return p.first.hash_code() * 31 + p.second.hash_code();
    }
};

// The custom tables may be filled from any thread; each has its own lock.
struct Tables {
    std::mutex exportersLock;
    std::unordered_map<std::type_index, std::function<void(const void*, JsonWriter&)>> exporters;
    std::mutex importersLock;
    std::unordered_map<std::pair<std::type_index, std::type_index>,
                       std::function<void(const void*, void*)>, PairHash>
        importers;
};

// Built on first use, which C++ makes thread-safe, so registering from another file's static
// initialiser also works.
Tables& Custom() {
    static Tables tables;
    return tables;
}

}  // namespace

// Registering a type again replaces its earlier exporter.
void JsonMapper::AddExporter(std::type_index type, Exporter exporter) {
    std::lock_guard lock(Custom().exportersLock);
    Custom().exporters.insert_or_assign(type, std::move(exporter));
}

bool JsonMapper::FindExporter(std::type_index type, Exporter& out) {
    std::lock_guard lock(Custom().exportersLock);
    auto found = Custom().exporters.find(type);
    if (found == Custom().exporters.end()) return false;
    // Copied under the lock and called after its release: an exporter may call ToJson again
    // without locking this non-recursive mutex twice, and clearing the table cannot destroy a
    // function in use.
    out = found->second;
    return true;
}

void JsonMapper::AddImporter(std::type_index from, std::type_index to, Importer importer) {
    std::lock_guard lock(Custom().importersLock);
    Custom().importers.insert_or_assign({from, to}, std::move(importer));
}

bool JsonMapper::FindImporter(std::type_index from, std::type_index to, Importer& out) {
    std::lock_guard lock(Custom().importersLock);
    auto found = Custom().importers.find({from, to});
    if (found == Custom().importers.end()) return false;
    out = found->second;
    return true;
}

void JsonMapper::UnregisterExporters() {
    std::lock_guard lock(Custom().exportersLock);
    Custom().exporters.clear();
}

void JsonMapper::UnregisterImporters() {
    std::lock_guard lock(Custom().importersLock);
    Custom().importers.clear();
}

std::string JsonMapper::Demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // The text must be copied before the free below, since __cxa_demangle allocates it with
    // malloc. On failure the mangled name is used.
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

const char* JsonMapper::PayloadTypeName(JsonToken token) {
    switch (token) {
        case JsonToken::Int:
            return "int32_t";
        case JsonToken::Long:
            return "int64_t";
        case JsonToken::Float:
            return "float";
        case JsonToken::Double:
            return "double";
        case JsonToken::String:
            return "string";
        case JsonToken::Boolean:
            return "bool";
        default:
            return "null";
    }
}

std::string JsonMapper::PayloadText(const JsonReader& reader) {
    switch (reader.Token()) {
        case JsonToken::Int:
            return std::to_string(reader.IntValue());
        case JsonToken::Long:
            return std::to_string(reader.LongValue());
        case JsonToken::Float:
            // Passing false omits the ".0" suffix, so 2.0f is quoted as 2.
            return FormatFloating(reader.FloatValue(), 7, false);
        case JsonToken::Double:
            return FormatFloating(reader.DoubleValue(), 15, false);
        case JsonToken::String:
            return std::string(reader.StringValue());
        case JsonToken::Boolean:
            return reader.BoolValue() ? "True" : "False";
        default:
            return "";
    }
}

// Reading 300 into an int8_t fails the range check and gives "Can't assign value '300' (type
// int32_t) to type int8_t".
void JsonMapper::FailAssign(const JsonReader& reader, const std::string& target) {
    throw JsonException("Can't assign value '" + PayloadText(reader) + "' (type " +
                        PayloadTypeName(reader.Token()) + ") to type " + target);
}

void JsonMapper::FailNull(const std::string& target) {
    throw JsonException("Can't assign null to an Instance of type " + target);
}

}  // namespace yondo
