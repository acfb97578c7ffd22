#include "framework/json/JCollection.h"

#include <cassert>
#include <charconv>

#include "framework/json/JsonWriter.h"

namespace yondo {

namespace {

// Objects up to this many members are searched by a scan, which beats hashing
// for the small objects of save documents and messages.
constexpr size_t SCAN_LIMIT = 8;

size_t KeyHash(std::string_view key) {
    return std::hash<std::string_view>()(key);
}

bool ParseIndex(std::string_view name, int& index) {
    auto result = std::from_chars(name.data(), name.data() + name.size(), index);
    return result.ec == std::errc() && result.ptr == name.data() + name.size() && !name.empty();
}

JPtr<JToken> OrNull(JPtr<JToken> value) {
    if (!value) return JNull::New();
    return value;
}

}  // namespace

// [SECTION] JObject

JPtr<JObject> JObject::Parse(std::string_view json) {
    JPtr<JToken> root = JToken::Parse(json);
    return root ? root.Cast<JObject>() : JPtr<JObject>();
}

JPtr<JObject> JObject::OptParse(std::string_view json) {
    JPtr<JObject> found = OptParse(json, JPtr<JObject>());
    return found ? found : New();
}

JPtr<JObject> JObject::OptParse(std::string_view json, JPtr<JObject> def) {
    try {
        JPtr<JObject> root = Parse(json);
        return root ? root : def;
    } catch (const std::exception&) {
        return def;
    }
}

int JObject::Find(std::string_view key) const {
    if (members_.size() <= SCAN_LIMIT) {
        for (size_t i = 0; i < members_.size(); ++i) {
            if (members_[i].key == key) return static_cast<int>(i);
        }
        return -1;
    }
    if (index_.empty()) RebuildIndex();
    size_t mask = index_.size() - 1;
    for (size_t slot = KeyHash(key) & mask;; slot = (slot + 1) & mask) {
        uint32_t entry = index_[slot];
        if (entry == 0) return -1;
        if (members_[entry - 1].key == key) return static_cast<int>(entry - 1);
    }
}

void JObject::IndexMember(size_t position) const {
    size_t mask = index_.size() - 1;
    size_t slot = KeyHash(members_[position].key) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(position + 1);
}

void JObject::RebuildIndex() const {
    size_t capacity = 16;
    while (capacity < members_.size() * 2) capacity *= 2;
    index_.assign(capacity, 0);
    for (size_t i = 0; i < members_.size(); ++i) IndexMember(i);
}

JPtr<JToken> JObject::operator[](std::string_view key) const {
    int found = Find(key);
    if (found < 0) return JNone::New(key);
    return members_[found].value;
}

JPtr<JToken> JObject::operator[](int index) const {
    return (*this)[std::string_view(std::to_string(index))];
}

void JObject::Set(std::string_view key, JPtr<JToken> value) {
    assert(value.Get() != this && "JObject::Set: an object cannot hold itself; store a Copy()");
    value = OrNull(std::move(value));
    value->SetName(key);
    int found = Find(key);
    if (found >= 0) {
        members_[found].value = std::move(value);
        return;
    }
    AppendNew(key, std::move(value));
}

void JObject::AppendNew(std::string_view key, JPtr<JToken> value) {
    members_.push_back(Member{std::string(key), std::move(value)});
    if (!index_.empty()) {
        if (members_.size() * 2 > index_.size()) {
            RebuildIndex();
        } else {
            IndexMember(members_.size() - 1);
        }
    }
}

void JObject::Set(int index, JPtr<JToken> value) {
    Set(std::string_view(std::to_string(index)), std::move(value));
}

bool JObject::Remove(std::string_view key) {
    int found = Find(key);
    if (found < 0) return false;
    members_.erase(members_.begin() + found);
    index_.clear();
    return true;
}

void JObject::Clear() {
    members_.clear();
    index_.clear();
}

std::vector<std::string> JObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(members_.size());
    for (const auto& m : members_) keys.push_back(m.key);
    return keys;
}

JPtr<JObject> JObject::Merge(const JPtr<JObject>& other) {
    if (!other || other.Get() == this) return Self();
    for (const auto& m : other->members_) {
        int found = Find(m.key);
        if (found < 0) {
            Set(m.key, m.value->Copy());
            continue;
        }
        const JPtr<JToken>& mine = members_[found].value;
        if (mine->IsObject() && m.value->IsObject()) {
            mine.Cast<JObject>()->Merge(m.value.Cast<JObject>());
        } else if (mine->IsArray() && m.value->IsArray()) {
            mine.Cast<JArray>()->Merge(m.value.Cast<JArray>());
        } else {
            Set(m.key, m.value->Copy());
        }
    }
    return Self();
}

JPtr<JObject> JObject::ToJson() const {
    return Self();
}

JPtr<JToken> JObject::Copy() const {
    auto copy = New();
    if (HasName()) copy->SetName(Name());
    copy->members_.reserve(members_.size());
    for (const auto& m : members_) {
        JPtr<JToken> value = m.value->Copy();
        value->SetName(m.key);
        copy->AppendNew(m.key, std::move(value));
    }
    return copy;
}

std::string JObject::ToString() const {
    JsonWriter writer;
    writer.SetValidate(false);
    Write(writer);
    return writer.TakeText();
}

void JObject::Write(JsonWriter& writer) const {
    writer.WriteObjectStart();
    for (const auto& m : members_) {
        writer.WritePropertyName(m.key);
        m.value->Write(writer);
    }
    writer.WriteObjectEnd();
}

// [SECTION] JArray

JPtr<JArray> JArray::Parse(std::string_view json) {
    JPtr<JToken> root = JToken::Parse(json);
    return root ? root.Cast<JArray>() : JPtr<JArray>();
}

JPtr<JArray> JArray::OptParse(std::string_view json) {
    JPtr<JArray> found = OptParse(json, JPtr<JArray>());
    return found ? found : New();
}

JPtr<JArray> JArray::OptParse(std::string_view json, JPtr<JArray> def) {
    try {
        JPtr<JArray> root = Parse(json);
        return root ? root : def;
    } catch (const std::exception&) {
        return def;
    }
}

void JArray::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
}

JPtr<JToken> JArray::operator[](int index) const {
    CheckIndex(index);
    return items_[index];
}

JPtr<JToken> JArray::operator[](std::string_view name) const {
    int index;
    if (!ParseIndex(name, index)) Fail("Get[string]");
    return (*this)[index];
}

void JArray::Set(int index, JPtr<JToken> value) {
    CheckIndex(index);
    items_[index] = OrNull(std::move(value));
}

void JArray::Set(std::string_view name, JPtr<JToken> value) {
    int index;
    if (!ParseIndex(name, index)) Fail("Set[string]");
    Set(index, std::move(value));
}

void JArray::Add(JPtr<JToken> value) {
    items_.push_back(OrNull(std::move(value)));
}

void JArray::Insert(int index, JPtr<JToken> value) {
    // Inserting at Count appends, as a list does.
    if (index != Count()) CheckIndex(index);
    items_.insert(items_.begin() + index, OrNull(std::move(value)));
}

bool JArray::Remove(const JPtr<JToken>& value) {
    int found = IndexOf(value);
    if (found < 0) return false;
    items_.erase(items_.begin() + found);
    return true;
}

void JArray::RemoveAt(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

int JArray::IndexOf(const JPtr<JToken>& value) const {
    if (!value) return -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->Equals(*value)) return static_cast<int>(i);
    }
    return -1;
}

void JArray::CopyTo(std::vector<JPtr<JToken>>& target, int start) const {
    assert(start >= 0 && "JArray::CopyTo: start must not be negative");
    if (target.size() < static_cast<size_t>(start) + items_.size())
        target.resize(start + items_.size());
    for (size_t i = 0; i < items_.size(); ++i) target[start + i] = items_[i];
}

JPtr<JArray> JArray::Merge(const JPtr<JArray>& other) {
    if (!other || other.Get() == this) return Self();
    for (size_t i = 0; i < other->items_.size(); ++i) {
        const JPtr<JToken>& theirs = other->items_[i];
        if (i >= items_.size()) {
            items_.push_back(theirs->Copy());
            continue;
        }
        JPtr<JToken>& mine = items_[i];
        if (mine->IsObject() && theirs->IsObject()) {
            mine.Cast<JObject>()->Merge(theirs.Cast<JObject>());
        } else if (mine->IsArray() && theirs->IsArray()) {
            mine.Cast<JArray>()->Merge(theirs.Cast<JArray>());
        } else {
            mine = theirs->Copy();
        }
    }
    return Self();
}

JPtr<JToken> JArray::Copy() const {
    auto copy = New();
    if (HasName()) copy->SetName(Name());
    copy->items_.reserve(items_.size());
    for (const auto& item : items_) copy->items_.push_back(item->Copy());
    return copy;
}

std::string JArray::ToString() const {
    JsonWriter writer;
    writer.SetValidate(false);
    Write(writer);
    return writer.TakeText();
}

void JArray::Write(JsonWriter& writer) const {
    writer.WriteArrayStart();
    for (const auto& item : items_) item->Write(writer);
    writer.WriteArrayEnd();
}

}  // namespace yondo
