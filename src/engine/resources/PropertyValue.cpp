/*
 * Reads and builds a tree of values held in one variant. Readers test which kind is held and, on a
 * mismatch, give the fallback or a shared empty object, so lookups can be chained without checks.
 * Set and Append discard a value of another kind before storing. Map members sit in a vector, so
 * lookup is linear and two maps with the same members in a different order compare unequal.
 */
#include "engine/resources/PropertyValue.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// One static object, so the references returned by operator[] stay valid after the call.
const PropertyValue& NullValue() {
    static const PropertyValue null;
    return null;
}

}  // namespace

PropertyValue PropertyValue::MakeMap() { return MakeMap(Map{}); }

PropertyValue PropertyValue::MakeMap(Map members) {
    // Index 5 selects MapBox and must stay equal to Type::Map, because GetType casts the variant
    // index straight to Type.
    return PropertyValue(std::in_place_index<5>, std::move(members));
}

bool PropertyValue::AsBool(bool fallback) const {
    if (const bool* b = std::get_if<bool>(&value_)) return *b;
    return fallback;
}

double PropertyValue::AsNumber(double fallback) const {
    if (const double* n = std::get_if<double>(&value_)) return *n;
    return fallback;
}

int PropertyValue::AsInt(int fallback) const {
    const double* n = std::get_if<double>(&value_);
    // Converting an out-of-range double to int is undefined, so the limits are tested before the
    // cast. 3e9 gives 2147483647, -2.7 gives -2, and NaN or infinity gives the fallback.
    if (!n || !std::isfinite(*n)) return fallback;
    if (*n >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (*n <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(*n);
}

const std::string& PropertyValue::AsString() const {
    static const std::string empty;
    if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
    return empty;
}

std::string PropertyValue::AsString(std::string_view fallback) const {
    if (const std::string* s = std::get_if<std::string>(&value_)) return *s;
    return std::string(fallback);
}

const PropertyValue::List& PropertyValue::AsList() const {
    static const List empty;
    if (const List* l = std::get_if<List>(&value_)) return *l;
    return empty;
}

const PropertyValue::Map& PropertyValue::AsMap() const {
    static const Map empty;
    if (const MapBox* m = std::get_if<MapBox>(&value_)) return m->items;
    return empty;
}

// The pointer aims into the member vector, so a later Set that adds a member can invalidate it.
const PropertyValue* PropertyValue::Find(std::string_view key) const {
    for (const Member& m : AsMap()) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

const PropertyValue& PropertyValue::operator[](std::string_view key) const {
    const PropertyValue* v = Find(key);
    return v ? *v : NullValue();
}

const PropertyValue& PropertyValue::operator[](size_t index) const {
    const List& list = AsList();
    return index < list.size() ? list[index] : NullValue();
}

size_t PropertyValue::Size() const {
    if (IsList()) return AsList().size();
    if (IsMap()) return AsMap().size();
    return 0;
}

PropertyValue& PropertyValue::Set(std::string key, PropertyValue value) {
    if (!IsMap()) value_.emplace<MapBox>();
    Map& map = std::get<MapBox>(value_).items;
    for (Member& m : map) {
        // Overwriting in place keeps the member's authored position.
        if (m.key == key) {
            m.value = std::move(value);
            return *this;
        }
    }
    map.push_back({std::move(key), std::move(value)});
    return *this;
}

PropertyValue& PropertyValue::Append(PropertyValue value) {
    if (!IsList()) value_.emplace<List>();
    std::get<List>(value_).push_back(std::move(value));
    return *this;
}

bool PropertyValue::operator==(const PropertyValue& other) const {
    return value_ == other.value_;
}

}  // namespace engine
