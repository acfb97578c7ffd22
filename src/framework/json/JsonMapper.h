#pragma once
// Plain records to JSON text and back without hand-written code per record.
// A record lists the members that map, at compile time:
//
//   struct Reward {
//       int id = 0;
//       std::optional<std::string> note;  // absent writes null
//       bool IsBig() const { return id > 100; }
//       static constexpr auto JsonMembers() {
//           return std::tuple(JsonProperty("IsBig", &Reward::IsBig),
//                             JsonField("id", &Reward::id), JsonField("note", &Reward::note));
//       }
//   };
//   std::string text = JsonMapper::ToJson(reward);          // {"IsBig":false,"id":0,"note":null}
//   Reward back = JsonMapper::ToObject<Reward>(text);
//
// A member left out of the list is ignored both ways. Properties (getter and
// optional setter) are written before fields, each group in list order. A
// type that cannot be edited lists its members in JsonMembersOf<T>::Members().
//
// Mapped types: bool, the integer types (8/16-bit written as 32-bit ints,
// unsigned 32-bit as unsigned 64-bit), float, double, char (a one-character
// string), std::string, enums (by number), std::optional and smart pointers
// (empty is null), std::vector and std::array (JSON arrays), std::map and
// std::unordered_map with string, integer or enum keys (JSON objects, keys as
// text), records, and any type given a custom exporter/importer.
//
// Reading follows the JSON token: a number fills a member of its own width,
// or one reachable by a widening importer (int to every integer width, float
// and double; long to unsigned 32-bit); a decimal number read as a float
// fills only float members. A member the JSON lacks keeps its default; JSON
// members the record lacks are skipped while the reader's SkipNonMembers is
// on. Failures throw JsonException with the text of the rule that failed.
//
// Index
//   [SECTION] Member lists   JsonField, JsonProperty, JsonMembersOf
//   [SECTION] Mapper         the public class: ToJson, ToObject, registration
//   [SECTION] Type traits    which C++ types map to which JSON shapes
//   [SECTION] Type names     names used in error messages
//   [SECTION] Registration   custom exporters and importers
//   [SECTION] Writing        records and values to text
//   [SECTION] Reading        text back into records and values

#include <array>
#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/json/JsonException.h"
#include "framework/json/JsonReader.h"
#include "framework/json/JsonWriter.h"

namespace yondo {

// [SECTION] Member lists

template <class C, class M>
struct JsonFieldDef {
    std::string_view name;
    M C::*member;
};

// Getter (or nullptr for a write-only member) and setter (or nullptr for a
// read-only one, whose JSON value is still read, then dropped).
template <class C, class G, class S>
struct JsonPropertyDef {
    std::string_view name;
    G get;
    S set;
};

namespace jmap {

template <class F>
struct MemberFn;
template <class C, class R>
struct MemberFn<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct MemberFn<R (C::*)() const noexcept> : MemberFn<R (C::*)() const> {};
template <class C, class A>
struct MemberFn<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};
template <class C, class A>
struct MemberFn<void (C::*)(A) noexcept> : MemberFn<void (C::*)(A)> {};

template <class T>
struct IsField : std::false_type {};
template <class C, class M>
struct IsField<JsonFieldDef<C, M>> : std::true_type {};

template <class P>
struct PropertyValue;
template <class C, class G, class S>
struct PropertyValue<JsonPropertyDef<C, G, S>> {
    static auto Pick() {
        if constexpr (std::is_same_v<G, std::nullptr_t>) {
            return std::type_identity<typename MemberFn<S>::Value>{};
        } else {
            return std::type_identity<typename MemberFn<G>::Value>{};
        }
    }
    using Type = typename decltype(Pick())::type;
};

}  // namespace jmap

template <class C, class M>
constexpr JsonFieldDef<C, M> JsonField(std::string_view name, M C::*member) {
    return {name, member};
}

template <class G>
constexpr auto JsonProperty(std::string_view name, G getter) {
    return JsonPropertyDef<typename jmap::MemberFn<G>::Class, G, std::nullptr_t>{name, getter,
                                                                                 nullptr};
}

template <class G, class S>
constexpr auto JsonProperty(std::string_view name, G getter, S setter) {
    using C =
        typename jmap::MemberFn<std::conditional_t<std::is_same_v<G, std::nullptr_t>, S, G>>::Class;
    return JsonPropertyDef<C, G, S>{name, getter, setter};
}

// Specialise for a type whose definition cannot carry JsonMembers().
template <class T>
struct JsonMembersOf;

template <class T>
concept JsonRecord = requires {
    T::JsonMembers();
}
|| requires {
    JsonMembersOf<T>::Members();
};

// [SECTION] Mapper

class JsonMapper {
public:
    static constexpr int MAX_NESTING_DEPTH = 100;

    // Writing. An empty optional or null pointer as the whole value throws
    // std::invalid_argument naming "obj". Every call has its own writer, so
    // calls from several threads need no lock.
    template <class T>
    static std::string ToJson(const T& obj, bool pretty = false);
    template <class T>
    static void ToJson(const T& obj, JsonWriter& writer);

    // Reading one value of type T.
    template <class T>
    static T ToObject(std::string_view json);
    template <class T>
    static T ToObject(std::istream& stream);
    template <class T>
    static T ToObject(JsonReader& reader);

    // Custom conversions, consulted for records, enums and the other types
    // the rules above do not handle directly (exporters), and before the
    // built-in widening importers (importers). TJson is the payload's type:
    // int32_t, int64_t, float, double, std::string or bool.
    template <class T>
    static void RegisterExporter(std::function<void(const T&, JsonWriter&)> exporter);
    template <class TJson, class TValue>
    static void RegisterImporter(std::function<TValue(const TJson&)> importer);
    static void UnregisterExporters();
    static void UnregisterImporters();

    // Readable type names used in messages ("int32_t", "vector<string>", ...).
    template <class T>
    static std::string TypeName();

private:
    using Exporter = std::function<void(const void*, JsonWriter&)>;
    using Importer = std::function<void(const void*, void*)>;
    static void AddExporter(std::type_index type, Exporter exporter);
    static bool FindExporter(std::type_index type, Exporter& out);
    static void AddImporter(std::type_index from, std::type_index to, Importer importer);
    static bool FindImporter(std::type_index from, std::type_index to, Importer& out);
    static std::string Demangle(const char* name);
    [[noreturn]] static void FailAssign(const JsonReader& reader, const std::string& target);
    [[noreturn]] static void FailNull(const std::string& target);
    static std::string PayloadText(const JsonReader& reader);
    static const char* PayloadTypeName(JsonToken token);

    template <class T>
    static void WriteValue(const T& value, JsonWriter& writer, int depth);
    template <class T>
    static void WriteRecord(const T& value, JsonWriter& writer, int depth);
    template <class K>
    static std::string KeyText(const K& key);

    template <class T>
    static bool ReadValue(JsonReader& reader, T& out);
    template <class T>
    static void ReadCurrent(JsonReader& reader, T& out);
    template <class T>
    static void ReadScalar(JsonReader& reader, T& out);
    template <class U, class P>
    static bool ImportScalar(const P& payload, U& out);
    template <class T>
    static void ReadRecord(JsonReader& reader, T& out);
    template <class K>
    static K KeyFromText(std::string_view text, const std::string& mapType);
};

// [SECTION] Type traits

namespace jmap {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPointer : std::false_type {};
template <class T, class D>
struct IsPointer<std::unique_ptr<T, D>> : std::true_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
constexpr bool IsString = std::is_same_v<T, std::string>;
// Integers that are stored at their own width in a node.
template <class T>
constexpr bool IsNativeNumber = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                                std::is_same_v<T, float> || std::is_same_v<T, double>;

template <class T>
constexpr auto MembersOf() {
    if constexpr (requires { T::JsonMembers(); }) {
        return T::JsonMembers();
    } else {
        return JsonMembersOf<T>::Members();
    }
}

}  // namespace jmap

// [SECTION] Type names

template <class T>
std::string JsonMapper::TypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, int8_t>)
        return "int8_t";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "uint8_t";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "int16_t";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "uint16_t";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int32_t";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "uint32_t";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "int64_t";
    else if constexpr (std::is_same_v<T, uint64_t>)
        return "uint64_t";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (jmap::IsOptional<T>::value)
        return "optional<" + TypeName<typename T::value_type>() + ">";
    else if constexpr (jmap::IsPointer<T>::value)
        return "pointer<" + TypeName<typename T::element_type>() + ">";
    else if constexpr (jmap::IsVector<T>::value)
        return "vector<" + TypeName<typename T::value_type>() + ">";
    else if constexpr (jmap::IsStdArray<T>::value) {
        return "array<" + TypeName<typename T::value_type>() + "," +
               std::to_string(std::tuple_size_v<T>) + ">";
    } else if constexpr (jmap::IsMap<T>::value) {
        return "map<" + TypeName<typename T::key_type>() + "," +
               TypeName<typename T::mapped_type>() + ">";
    } else {
        return Demangle(typeid(T).name());
    }
}

// [SECTION] Registration

template <class T>
void JsonMapper::RegisterExporter(std::function<void(const T&, JsonWriter&)> exporter) {
    AddExporter(typeid(T), [exporter = std::move(exporter)](const void* value, JsonWriter& writer) {
        exporter(*static_cast<const T*>(value), writer);
    });
}

template <class TJson, class TValue>
void JsonMapper::RegisterImporter(std::function<TValue(const TJson&)> importer) {
    AddImporter(typeid(TJson), typeid(TValue),
                [importer = std::move(importer)](const void* in, void* out) {
                    *static_cast<TValue*>(out) = importer(*static_cast<const TJson*>(in));
                });
}

// [SECTION] Writing

template <class T>
std::string JsonMapper::ToJson(const T& obj, bool pretty) {
    if constexpr (jmap::IsOptional<T>::value || jmap::IsPointer<T>::value || std::is_pointer_v<T>) {
        if (!obj) throw std::invalid_argument("Value cannot be null. (Parameter 'obj')");
    }
    JsonWriter writer;
    writer.SetPrettyPrint(pretty);
    WriteValue(obj, writer, 0);
    return writer.TakeText();
}

template <class T>
void JsonMapper::ToJson(const T& obj, JsonWriter& writer) {
    WriteValue(obj, writer, 0);
}

template <class K>
std::string JsonMapper::KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else {
        static_assert(sizeof(K) == 0, "JsonMapper: map keys must be strings, integers or enums");
    }
}

template <class T>
void JsonMapper::WriteValue(const T& value, JsonWriter& writer, int depth) {
    if (depth > MAX_NESTING_DEPTH) {
        throw JsonException("Max allowed object depth reached while trying to export from type " +
                            TypeName<T>());
    }
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        writer.Write(std::string_view(value));
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        writer.Write(static_cast<const char*>(value));
    } else if constexpr (jmap::IsOptional<T>::value || jmap::IsPointer<T>::value) {
        if (!value) {
            writer.WriteNull();
        } else {
            WriteValue(*value, writer, depth);
        }
    } else if constexpr (std::is_same_v<T, bool> || jmap::IsNativeNumber<T>) {
        writer.Write(value);
    } else if constexpr (jmap::IsVector<T>::value || jmap::IsStdArray<T>::value) {
        writer.WriteArrayStart();
        for (const auto& element : value) WriteValue(element, writer, depth + 1);
        writer.WriteArrayEnd();
    } else if constexpr (jmap::IsMap<T>::value) {
        writer.WriteObjectStart();
        for (const auto& [key, element] : value) {
            writer.WritePropertyName(KeyText(key));
            WriteValue(element, writer, depth + 1);
        }
        writer.WriteObjectEnd();
    } else {
        Exporter exporter;
        if (FindExporter(typeid(T), exporter)) {
            exporter(&value, writer);
        } else if constexpr (std::is_same_v<T, char>) {
            writer.Write(std::string_view(&value, 1));
        } else if constexpr (std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t>) {
            writer.Write(static_cast<uint64_t>(value));
        } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 2) {
            writer.Write(static_cast<int32_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            // long long and friends that are 64 bits but not int64_t.
            if constexpr (std::is_signed_v<T>) {
                writer.Write(static_cast<int64_t>(value));
            } else {
                writer.Write(static_cast<uint64_t>(value));
            }
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            if constexpr (sizeof(U) == 8 || std::is_same_v<U, uint32_t>) {
                writer.Write(static_cast<uint64_t>(static_cast<U>(value)));
            } else {
                writer.Write(static_cast<int32_t>(static_cast<U>(value)));
            }
        } else if constexpr (JsonRecord<T>) {
            WriteRecord(value, writer, depth);
        } else {
            throw JsonException("No exporter for type " + TypeName<T>());
        }
    }
}

template <class T>
void JsonMapper::WriteRecord(const T& value, JsonWriter& writer, int depth) {
    constexpr auto members = jmap::MembersOf<T>();
    writer.WriteObjectStart();
    // Properties first, then fields, each in list order.
    std::apply(
        [&](const auto&... m) {
            auto property = [&](const auto& def) {
                using D = std::remove_cvref_t<decltype(def)>;
                if constexpr (!jmap::IsField<D>::value) {
                    if constexpr (!std::is_same_v<std::remove_cv_t<decltype(def.get)>,
                                                  std::nullptr_t>) {
                        writer.WritePropertyName(def.name);
                        WriteValue((value.*def.get)(), writer, depth + 1);
                    }
                }
            };
            (property(m), ...);
            auto field = [&](const auto& def) {
                using D = std::remove_cvref_t<decltype(def)>;
                if constexpr (jmap::IsField<D>::value) {
                    writer.WritePropertyName(def.name);
                    WriteValue(value.*def.member, writer, depth + 1);
                }
            };
            (field(m), ...);
        },
        members);
    writer.WriteObjectEnd();
}

// [SECTION] Reading

template <class T>
T JsonMapper::ToObject(std::string_view json) {
    JsonReader reader(json);
    return ToObject<T>(reader);
}

template <class T>
T JsonMapper::ToObject(std::istream& stream) {
    JsonReader reader(stream);
    return ToObject<T>(reader);
}

template <class T>
T JsonMapper::ToObject(JsonReader& reader) {
    T value{};
    if (!ReadValue(reader, value))
        throw JsonException("Input doesn't evaluate to proper JSON text");
    return value;
}

// Reads the next value into out; false when the next token ends an array.
template <class T>
bool JsonMapper::ReadValue(JsonReader& reader, T& out) {
    if (!reader.Read()) throw JsonException("Input doesn't evaluate to proper JSON text");
    if (reader.Token() == JsonToken::ArrayEnd) return false;
    ReadCurrent(reader, out);
    return true;
}

template <class T>
void JsonMapper::ReadCurrent(JsonReader& reader, T& out) {
    JsonToken token = reader.Token();
    if constexpr (jmap::IsOptional<T>::value) {
        if (token == JsonToken::Null) {
            out.reset();
            return;
        }
        typename T::value_type inner{};
        ReadCurrent(reader, inner);
        out = std::move(inner);
        return;
    } else if constexpr (jmap::IsPointer<T>::value) {
        if (token == JsonToken::Null) {
            out.reset();
            return;
        }
        using E = typename T::element_type;
        auto inner = std::make_unique<E>();
        ReadCurrent(reader, *inner);
        out = std::move(inner);
        return;
    } else {
        if (token == JsonToken::Null) {
            // Types with an empty state take it; numbers, bools and enums have
            // none to give.
            if constexpr (jmap::IsString<T> || jmap::IsVector<T>::value || jmap::IsMap<T>::value ||
                          JsonRecord<T>) {
                out = T{};
                return;
            } else {
                FailNull(TypeName<T>());
            }
        }
        if (token == JsonToken::ArrayStart) {
            if constexpr (jmap::IsVector<T>::value) {
                out.clear();
                typename T::value_type element{};
                while (ReadValue(reader, element)) {
                    out.push_back(std::move(element));
                    element = typename T::value_type{};
                }
                return;
            } else if constexpr (jmap::IsStdArray<T>::value) {
                size_t count = 0;
                typename T::value_type element{};
                while (ReadValue(reader, element)) {
                    if (count == out.size()) {
                        throw JsonException("Too many elements for type " + TypeName<T>());
                    }
                    out[count++] = std::move(element);
                    element = typename T::value_type{};
                }
                for (; count < out.size(); ++count) out[count] = typename T::value_type{};
                return;
            } else {
                throw JsonException("Type " + TypeName<T>() + " can't act as an array");
            }
        }
        if (token == JsonToken::ObjectStart) {
            if constexpr (JsonRecord<T>) {
                ReadRecord(reader, out);
                return;
            } else if constexpr (jmap::IsMap<T>::value) {
                out.clear();
                while (reader.Read() && reader.Token() == JsonToken::PropertyName) {
                    std::string name(reader.StringValue());
                    auto key = KeyFromText<typename T::key_type>(name, TypeName<T>());
                    typename T::mapped_type element{};
                    ReadValue(reader, element);
                    if (!out.emplace(std::move(key), std::move(element)).second) {
                        throw JsonException("Duplicate key '" + name + "' for type " +
                                            TypeName<T>());
                    }
                }
                return;
            } else {
                throw JsonException("Type " + TypeName<T>() + " can't act as an object");
            }
        }
        ReadScalar(reader, out);
    }
}

template <class K>
K JsonMapper::KeyFromText(std::string_view text, const std::string& mapType) {
    if constexpr (std::is_same_v<K, std::string>) {
        return std::string(text);
    } else {
        using Holder =
            std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>, std::type_identity<K>>;
        using N = typename Holder::type;
        N number{};
        auto result = std::from_chars(text.data(), text.data() + text.size(), number);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
            throw JsonException("Can't convert key '" + std::string(text) + "' for type " +
                                mapType);
        }
        return static_cast<K>(number);
    }
}

// Built-in widening importers; out-of-range values do not convert.
template <class U, class P>
bool JsonMapper::ImportScalar(const P& payload, U& out) {
    if constexpr (std::is_same_v<P, int32_t>) {
        if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
            out = static_cast<U>(payload);
            return true;
        } else if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool> &&
                             !std::is_same_v<U, char>) {
            if (!std::in_range<U>(payload)) return false;
            out = static_cast<U>(payload);
            return true;
        }
    } else if constexpr (std::is_same_v<P, int64_t>) {
        if constexpr (std::is_same_v<U, uint32_t>) {
            if (!std::in_range<U>(payload)) return false;
            out = static_cast<U>(payload);
            return true;
        }
    } else if constexpr (std::is_same_v<P, std::string>) {
        if constexpr (std::is_same_v<U, char>) {
            if (payload.size() != 1) return false;
            out = payload[0];
            return true;
        }
    }
    return false;
}

template <class T>
void JsonMapper::ReadScalar(JsonReader& reader, T& out) {
    auto take = [&](const auto& payload) {
        using P = std::remove_cvref_t<decltype(payload)>;
        if constexpr (std::is_same_v<P, T>) {
            out = payload;
            return;
        } else {
            Importer importer;
            if (FindImporter(typeid(P), typeid(T), importer)) {
                importer(&payload, &out);
                return;
            }
            if (ImportScalar(payload, out)) return;
            if constexpr (std::is_enum_v<T> &&
                          (std::is_same_v<P, int32_t> || std::is_same_v<P, int64_t>)) {
                out = static_cast<T>(payload);
                return;
            } else if constexpr (std::is_class_v<T> && std::is_convertible_v<const P&, T>) {
                out = payload;
                return;
            }
            FailAssign(reader, TypeName<T>());
        }
    };
    switch (reader.Token()) {
        case JsonToken::Int:
            take(reader.IntValue());
            break;
        case JsonToken::Long:
            take(reader.LongValue());
            break;
        case JsonToken::Float:
            take(reader.FloatValue());
            break;
        case JsonToken::Double:
            take(reader.DoubleValue());
            break;
        case JsonToken::Boolean:
            take(reader.BoolValue());
            break;
        case JsonToken::String:
            take(std::string(reader.StringValue()));
            break;
        default:
            FailAssign(reader, TypeName<T>());
    }
}

template <class T>
void JsonMapper::ReadRecord(JsonReader& reader, T& out) {
    constexpr auto members = jmap::MembersOf<T>();
    while (reader.Read() && reader.Token() == JsonToken::PropertyName) {
        std::string name(reader.StringValue());
        bool mapped = false;
        std::apply(
            [&](const auto&... m) {
                auto one = [&](const auto& def) {
                    if (mapped || def.name != name) return;
                    using D = std::remove_cvref_t<decltype(def)>;
                    if constexpr (jmap::IsField<D>::value) {
                        mapped = true;
                        ReadValue(reader, out.*def.member);
                    } else {
                        mapped = true;
                        typename jmap::PropertyValue<D>::Type value{};
                        ReadValue(reader, value);
                        if constexpr (!std::is_same_v<std::remove_cv_t<decltype(def.set)>,
                                                      std::nullptr_t>) {
                            (out.*def.set)(std::move(value));
                        }
                    }
                };
                (one(m), ...);
            },
            members);
        if (mapped) continue;
        if (!reader.SkipNonMembers()) {
            throw JsonException("The type " + TypeName<T>() + " doesn't have the property '" +
                                name + "'");
        }
        reader.Read();
        reader.SkipValue();
    }
}

}  // namespace yondo
