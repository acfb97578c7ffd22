#pragma once

// PropertyValue: the small value tree template properties are written in:
// null, bool, number, string, list or map (members kept in authored order).
// Readers are lenient: asking for the wrong kind gives the default.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PropertyValue {
public:
    enum class Type { Null = 0, Bool, Number, String, List, Map };
    struct Member;
    using List = std::vector<PropertyValue>;
    using Map = std::vector<Member>;

    PropertyValue() = default;
    PropertyValue(std::nullptr_t) {}
    PropertyValue(bool b) : value_(b) {}
    PropertyValue(int n) : value_(static_cast<double>(n)) {}
    PropertyValue(double n) : value_(n) {}
    PropertyValue(float n) : value_(static_cast<double>(n)) {}
    PropertyValue(const char* s) : value_(std::string(s)) {}
    PropertyValue(std::string s) : value_(std::move(s)) {}
    PropertyValue(List list) : value_(std::move(list)) {}
    static PropertyValue MakeMap();
    static PropertyValue MakeMap(Map members);
    static PropertyValue MakeList(List items = {}) { return PropertyValue(std::move(items)); }

    Type GetType() const { return static_cast<Type>(value_.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsNumber() const { return GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsList() const { return GetType() == Type::List; }
    bool IsMap() const { return GetType() == Type::Map; }

    bool AsBool(bool fallback = false) const;
    double AsNumber(double fallback = 0) const;
    float AsFloat(float fallback = 0) const { return static_cast<float>(AsNumber(fallback)); }
    int AsInt(int fallback = 0) const;
    // The string, or empty when this is not a string.
    const std::string& AsString() const;
    std::string AsString(std::string_view fallback) const;
    const List& AsList() const;  // empty when not a list
    const Map& AsMap() const;    // empty when not a map

    // Map member (the first with the key), or null.
    const PropertyValue* Find(std::string_view key) const;
    // Map member or list item; a null value when absent.
    const PropertyValue& operator[](std::string_view key) const;
    const PropertyValue& operator[](size_t index) const;
    size_t Size() const;  // items or members; 0 otherwise

    // Building
    PropertyValue& Set(std::string key, PropertyValue value);  // on a map (made one if null)
    PropertyValue& Append(PropertyValue value);                // on a list (made one if null)

    bool operator==(const PropertyValue& other) const;

private:
    // The map's members are held in a box whose special members are defined
    // below Member, so that the variant never looks inside vector<Member> while
    // Member is still incomplete (clang checks this eagerly).
    struct MapBox {
        MapBox();
        explicit MapBox(Map members);
        MapBox(const MapBox& other);
        MapBox(MapBox&& other) noexcept;
        MapBox& operator=(const MapBox& other);
        MapBox& operator=(MapBox&& other) noexcept;
        ~MapBox();
        bool operator==(const MapBox& other) const;
        Map items;
    };

    explicit PropertyValue(std::in_place_index_t<5>, Map members);

    std::variant<std::monostate, bool, double, std::string, List, MapBox> value_;
};

struct PropertyValue::Member {
    std::string key;
    PropertyValue value;
    bool operator==(const Member&) const = default;
};

inline PropertyValue::MapBox::MapBox() = default;
inline PropertyValue::MapBox::MapBox(Map members) : items(std::move(members)) {}
inline PropertyValue::MapBox::MapBox(const MapBox& other) = default;
inline PropertyValue::MapBox::MapBox(MapBox&& other) noexcept = default;
inline PropertyValue::MapBox& PropertyValue::MapBox::operator=(const MapBox& other) = default;
inline PropertyValue::MapBox& PropertyValue::MapBox::operator=(MapBox&& other) noexcept = default;
inline PropertyValue::MapBox::~MapBox() = default;
inline bool PropertyValue::MapBox::operator==(const MapBox& other) const {
    return items == other.items;
}
inline PropertyValue::PropertyValue(std::in_place_index_t<5>, Map members)
    : value_(std::in_place_index<5>, MapBox(std::move(members))) {}

}  // namespace engine
