/*
 * Stores JSON objects and arrays compactly, as one 64-bit word and a one-byte kind per element, so
 * that plain values need no token of their own. NodeAt swaps a plain slot for a real token when
 * one is asked for, and the slot then keeps that token. A NODE or STRING word owns what it points
 * to: whoever takes the word out must store it elsewhere or pass it to jslot::Release. Objects
 * keep members in insertion order with unique keys, scanning small ones and hashing larger ones
 * through an index built on demand.
 */
#include "framework/json/JCollection.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "framework/json/JsonWriter.h"

namespace yondo {

namespace {

// Objects up to this many members are searched by a scan, which beats hashing
// for the small objects of save documents and messages.
constexpr size_t SCAN_LIMIT = 8;

size_t KeyHash(std::string_view key) {
    return std::hash<std::string_view>()(key);
}

// The whole text has to be a number: "12" gives 12, while "12a" and empty text are refused. On a
// refusal index may still have been written, so it must not be used.
bool ParseIndex(std::string_view name, int& index) {
    auto result = std::from_chars(name.data(), name.data() + name.size(), index);
    return result.ec == std::errc() && result.ptr == name.data() + name.size() && !name.empty();
}

JPtr<JToken> OrNull(JPtr<JToken> value) {
    // Containers never store a null pointer, because the code that reads NODE words follows them
    // without a test.
    if (!value) return JNull::New();
    return value;
}

}  // namespace

// [SECTION] Kept elements

namespace jslot {

void Release(uint64_t word, Kind kind) {
    if (kind == NODE) {
        // Adopt takes over the reference that the word held, and the temporary drops it at the end
        // of the statement. Numbers, booleans and nulls own nothing.
        JPtr<JToken>::Adopt(reinterpret_cast<JToken*>(static_cast<uintptr_t>(word)));
    } else if (kind == STRING) {
        FreeText(word);
    }
}

}  // namespace jslot

namespace {

using jslot::Kind;

JToken* NodeOf(uint64_t word) {
    return reinterpret_cast<JToken*>(static_cast<uintptr_t>(word));
}

uint64_t WordOf(JPtr<JToken> node) {
    // Detach moves the reference into the word without dropping it, so each word made here needs
    // one later Release.
    return reinterpret_cast<uintptr_t>(node.Detach());
}

void WriteSlot(JsonWriter& writer, uint64_t word, Kind kind) {
    switch (kind) {
        case jslot::NODE:
            NodeOf(word)->Write(writer);
            break;
        case jslot::INT:
            writer.Write(jslot::IntOf(word));
            break;
        case jslot::LONG:
            writer.Write(jslot::LongOf(word));
            break;
        case jslot::FLOAT:
            writer.Write(jslot::FloatOf(word));
            break;
        case jslot::DOUBLE:
            writer.Write(jslot::DoubleOf(word));
            break;
        case jslot::BOOL:
            writer.Write(word != 0);
            break;
        case jslot::NUL:
            writer.WriteNull();
            break;
        case jslot::STRING:
            writer.Write(jslot::TextOf(word));
            break;
    }
}

// The element as another container's element would hold it: a deep copy.
std::pair<uint64_t, Kind> CopySlot(uint64_t word, Kind kind) {
    // The caller owns the returned word. Plain values are complete in their bits, so only tokens
    // and texts need new storage.
    if (kind == jslot::NODE) return {WordOf(NodeOf(word)->Copy()), kind};
    if (kind == jslot::STRING) return {jslot::NewText(jslot::TextOf(word)), kind};
    return {word, kind};
}

}  // namespace

// Gives the stored token itself for a NODE and a new one for anything else, leaving the slot as it
// was. Objects ask for a name slot because NodeAt then names the token by its key; array elements
// go without.
JPtr<JToken> JCollection::NodeFor(uint64_t word, Kind kind, bool nameSlot) {
    switch (kind) {
        case jslot::NODE:
            return JPtr<JToken>(NodeOf(word));
        case jslot::INT:
            return JPtr<JToken>(Make<JInt>(nameSlot, jslot::IntOf(word)));
        case jslot::LONG:
            return JPtr<JToken>(Make<JLong>(nameSlot, jslot::LongOf(word)));
        case jslot::FLOAT:
            return JPtr<JToken>(Make<JFloat>(nameSlot, jslot::FloatOf(word)));
        case jslot::DOUBLE:
            return JPtr<JToken>(Make<JDouble>(nameSlot, jslot::DoubleOf(word)));
        case jslot::BOOL:
            return JPtr<JToken>(Make<JBool>(nameSlot, word != 0));
        case jslot::NUL:
            return JPtr<JToken>(Make<JNull>(nameSlot));
        case jslot::STRING:
            return JPtr<JToken>(Make<JString>(nameSlot, std::string(jslot::TextOf(word)), false));
    }
    return JPtr<JToken>();
}

// [SECTION] JObject

JPtr<JObject> JObject::Parse(std::string_view json) {
    JPtr<JToken> root = JToken::Parse(json);
    return root ? root.Cast<JObject>() : JPtr<JObject>();
}

JPtr<JObject> JObject::OptParse(std::string_view json) {
    // The null default marks failure, so an empty object is only made when parsing gave none.
    JPtr<JObject> found = OptParse(json, JPtr<JObject>());
    return found ? found : New();
}

JPtr<JObject> JObject::OptParse(std::string_view json, JPtr<JObject> def) {
    try {
        JPtr<JObject> root = Parse(json);
        return root ? root : def;
    } catch (const std::exception&) {
        // Failures derived from std::exception end in the default, which may itself be null;
        // anything else thrown passes through.
        return def;
    }
}

// [SECTION] JObject members

std::pair<uint64_t, uint8_t> JObject::NewKey(std::string_view key) {
    // Keys of up to 8 bytes are packed into the word, with their length as the kind: "id" is
    // stored as two bytes and kind 2. Longer keys get a text of their own, marked LONG_KEY.
    if (key.size() <= sizeof(uint64_t)) {
        uint64_t word = 0;
        if (!key.empty()) std::memcpy(&word, key.data(), key.size());
        return {word, static_cast<uint8_t>(key.size())};
    }
    if (!jslot::FitsText(key)) throw std::length_error("JObject: key too long");
    return {jslot::NewText(key), LONG_KEY};
}

namespace {

void FreeKey(uint64_t word, uint8_t kind) {
    // Inline keys have kinds 0 to 8, so they never match this mark and nothing is freed for them.
    if (kind == 0xFF) jslot::FreeText(word);
}

// A member takes a key word, a value word and a kind byte for each, 18 bytes. The words come first
// and the kinds behind the full capacity: with room for 4, words fill bytes 0 to 63 and kinds 64
// to 71.
constexpr size_t MEMBER_BYTES = 2 * sizeof(uint64_t) + 2;

}  // namespace

JObject::~JObject() {
    for (size_t i = 0; i < count_; ++i) {
        FreeKey(Words()[2 * i], Kinds()[2 * i]);
        jslot::Release(Words()[2 * i + 1], static_cast<Kind>(Kinds()[2 * i + 1]));
    }
    // The pool is given the size that was allocated, so capacity_ must always match the block.
    if (data_) jpool::Free(data_, size_t{capacity_} * MEMBER_BYTES);
    DropIndex();
}

std::string_view JObject::KeyAt(size_t position) const {
    // This has to be a reference: the view of a short key points into the members' block itself.
    // Such a view goes stale once members are moved, removed or reallocated.
    const uint64_t& word = Words()[2 * position];
    uint8_t kind = Kinds()[2 * position];
    if (kind == LONG_KEY) return jslot::TextOf(word);
    return std::string_view(reinterpret_cast<const char*>(&word), kind);
}

// Although const, this changes how the member is stored: the first call turns a plain value into a
// token and later calls return that same token, so edits made through it stay in the object. The
// slot keeps ownership of the returned pointer.
JToken* JObject::NodeAt(size_t position) const {
    uint64_t& word = Words()[2 * position + 1];
    auto& kind = reinterpret_cast<Kind&>(Kinds()[2 * position + 1]);
    if (kind != jslot::NODE) {
        JPtr<JToken> node = NodeFor(word, kind, true);
        node->SetName(KeyAt(position));
        // The old word is released only after the token has been built from it; should building or
        // naming throw, the slot is still intact.
        jslot::Release(word, kind);
        word = WordOf(std::move(node));
        kind = jslot::NODE;
    }
    return NodeOf(word);
}

void JObject::Reallocate(size_t capacity) {
    if (capacity > std::numeric_limits<uint32_t>::max())
        throw std::length_error("JObject: too many members");
    char* data = static_cast<char*>(jpool::Allocate(capacity * MEMBER_BYTES));
    // Copying the bits moves ownership along, so the old block is freed without releasing its
    // members. The kinds land at a new offset: growing from 4 to 8 moves them from byte 64 to byte
    // 128. The index holds positions, not addresses, and stays valid.
    if (count_) {
        std::memcpy(data, data_, size_t{count_} * 2 * sizeof(uint64_t));
        std::memcpy(data + capacity * 2 * sizeof(uint64_t), Kinds(), size_t{count_} * 2);
    }
    if (data_) jpool::Free(data_, size_t{capacity_} * MEMBER_BYTES);
    data_ = data;
    capacity_ = static_cast<uint32_t>(capacity);
}

void JObject::Reserve(size_t count) {
    if (count > capacity_) Reallocate(count);
}

// Takes over key and value, freeing both if growing fails. The caller must know that the key is
// not present yet, as no lookup is made here.
void JObject::Append(std::pair<uint64_t, uint8_t> key, uint64_t value, Kind kind) {
    if (count_ == capacity_) {
        try {
            // Capacity goes 4, 8, 16 and so on, which keeps repeated appends cheap.
            Reallocate(std::max(size_t{capacity_} * 2, size_t{4}));
        } catch (...) {
            FreeKey(key.first, key.second);
            jslot::Release(value, kind);
            throw;
        }
    }
    Words()[2 * count_] = key.first;
    Kinds()[2 * count_] = key.second;
    Words()[2 * count_ + 1] = value;
    Kinds()[2 * count_ + 1] = kind;
    ++count_;
    if (index_) {
        // The index stays at most half full. With 32 slots, the 17th member makes 34 and triggers
        // a rebuild with 64.
        if (size_t{count_} * 2 > indexSize_) {
            RebuildIndex();
        } else {
            IndexMember(count_ - 1);
        }
    }
}

void JObject::Replace(size_t position, uint64_t value, Kind kind) {
    uint64_t old = Words()[2 * position + 1];
    auto oldKind = static_cast<Kind>(Kinds()[2 * position + 1]);
    Words()[2 * position + 1] = value;
    Kinds()[2 * position + 1] = kind;
    // Released last, when the slot already holds the new value, so the object never refers to
    // something freed.
    jslot::Release(old, oldKind);
}

void JObject::AppendParsed(std::pair<uint64_t, uint8_t> key, uint64_t value, Kind kind) {
    // The view of a short key points at this word, so it must refer to the parameter, which lives
    // until the return.
    const uint64_t& keyWord = key.first;
    std::string_view name =
        key.second == LONG_KEY
            ? jslot::TextOf(keyWord)
            : std::string_view(reinterpret_cast<const char*>(&keyWord), key.second);
    int found;
    try {
        if (kind == jslot::NODE) NodeOf(value)->SetName(name);
        found = Find(name);
    } catch (...) {
        FreeKey(key.first, key.second);
        jslot::Release(value, kind);
        throw;
    }
    // For a repeated key the last value wins but the first position stays: a:1, b:2, a:3 ends up
    // as a:3, b:2.
    if (found >= 0) {
        FreeKey(key.first, key.second);
        Replace(static_cast<size_t>(found), value, kind);
        return;
    }
    Append(key, value, kind);
}

int JObject::Find(std::string_view key) const {
    if (count_ <= SCAN_LIMIT) {
        for (size_t i = 0; i < count_; ++i) {
            if (KeyAt(i) == key) return static_cast<int>(i);
        }
        return -1;
    }
    if (!index_) RebuildIndex();
    size_t mask = indexSize_ - 1;
    // Probing goes slot by slot and wraps at the end through the mask, which works because the
    // size is a power of two. An empty slot ends the search, and one always exists since the index
    // is at most half full.
    for (size_t slot = KeyHash(key) & mask;; slot = (slot + 1) & mask) {
        uint32_t entry = index_[slot];
        if (entry == 0) return -1;
        if (KeyAt(entry - 1) == key) return static_cast<int>(entry - 1);
    }
}

void JObject::IndexMember(size_t position) const {
    size_t mask = indexSize_ - 1;
    size_t slot = KeyHash(KeyAt(position)) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    // Positions are stored plus one, leaving 0 to mean an empty slot.
    index_[slot] = static_cast<uint32_t>(position + 1);
}

void JObject::DropIndex() const {
    if (index_) jpool::Free(index_, size_t{indexSize_} * sizeof(uint32_t));
    index_ = nullptr;
    indexSize_ = 0;
}

void JObject::RebuildIndex() const {
    // The smallest power of two, from 16 up, with room for twice the members: 9 members need 18
    // and get 32.
    size_t capacity = 16;
    while (capacity < size_t{count_} * 2) capacity *= 2;
    auto* index = static_cast<uint32_t*>(jpool::Allocate(capacity * sizeof(uint32_t)));
    std::memset(index, 0, capacity * sizeof(uint32_t));
    // The old index goes only after the new block was obtained, so a failed allocation leaves the
    // old one in use.
    DropIndex();
    index_ = index;
    indexSize_ = static_cast<uint32_t>(capacity);
    for (size_t i = 0; i < count_; ++i) IndexMember(i);
}

JPtr<JToken> JObject::operator[](std::string_view key) const {
    int found = Find(key);
    // A missing key gives a JNone carrying that key, not a null pointer, so lookups can be chained
    // without a test.
    if (found < 0) return JNone::New(key);
    return At(found);
}

JPtr<JToken> JObject::operator[](int index) const {
    // The number is used as a key, not as a position: 5 looks up the member named "5".
    return (*this)[std::string_view(std::to_string(index))];
}

void JObject::Set(std::string_view key, JPtr<JToken> value) {
    assert(value.Get() != this && "JObject::Set: an object cannot hold itself; store a Copy()");
    value = OrNull(std::move(value));
    value->SetName(key);
    int found = Find(key);
    if (found >= 0) {
        Replace(static_cast<size_t>(found), WordOf(std::move(value)), jslot::NODE);
        return;
    }
    // The key is copied before the members may move (it may be one of them).
    std::pair<uint64_t, uint8_t> copy = NewKey(key);
    // The value is detached only now that NewKey has succeeded; had that thrown, the JPtr would
    // still have freed the token.
    Append(copy, WordOf(std::move(value)), jslot::NODE);
}

void JObject::Set(int index, JPtr<JToken> value) {
    Set(std::string_view(std::to_string(index)), std::move(value));
}

bool JObject::Remove(std::string_view key) {
    int found = Find(key);
    if (found < 0) return false;
    auto i = static_cast<size_t>(found);
    uint64_t keyWord = Words()[2 * i];
    uint8_t keyKind = Kinds()[2 * i];
    uint64_t value = Words()[2 * i + 1];
    auto kind = static_cast<Kind>(Kinds()[2 * i + 1]);
    // Removing position 1 of 4 leaves 2 members to shift down, in the words and in the kinds
    // alike.
    size_t after = count_ - i - 1;
    std::memmove(Words() + 2 * i, Words() + 2 * i + 2, after * 2 * sizeof(uint64_t));
    std::memmove(Kinds() + 2 * i, Kinds() + 2 * i + 2, after * 2);
    --count_;
    // Members behind the gap have new positions, so the index is dropped; Find builds it again if
    // more than 8 members remain.
    DropIndex();
    FreeKey(keyWord, keyKind);
    jslot::Release(value, kind);
    return true;
}

void JObject::Clear() {
    DropIndex();
    while (count_ > 0) {
        // The count drops before the member is freed, so the object never counts a released one.
        // The block itself is kept for reuse.
        --count_;
        FreeKey(Words()[2 * count_], Kinds()[2 * count_]);
        jslot::Release(Words()[2 * count_ + 1], static_cast<Kind>(Kinds()[2 * count_ + 1]));
    }
}

std::vector<std::string> JObject::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(count_);
    for (size_t i = 0; i < count_; ++i) keys.emplace_back(KeyAt(i));
    return keys;
}

// Merges deeply: objects into objects by key, arrays into arrays by position, and anything else is
// replaced by a copy. {"a":{"x":1}} merged with {"a":{"y":2},"b":3} gives
// {"a":{"x":1,"y":2},"b":3}. A null in the other object also replaces, and merging with null or
// itself changes nothing.
JPtr<JObject> JObject::Merge(const JPtr<JObject>& other) {
    if (!other || other.Get() == this) return Self();
    for (size_t i = 0; i < other->count_; ++i) {
        std::string_view key = other->KeyAt(i);
        uint64_t theirs = other->Words()[2 * i + 1];
        auto theirKind = static_cast<Kind>(other->Kinds()[2 * i + 1]);
        int found = Find(key);
        if (found >= 0 && Kinds()[2 * found + 1] == jslot::NODE && theirKind == jslot::NODE) {
            JToken* mine = NodeOf(Words()[2 * found + 1]);
            JToken* their = NodeOf(theirs);
            if (mine->IsObject() && their->IsObject()) {
                static_cast<JObject*>(mine)->Merge(JPtr<JObject>(static_cast<JObject*>(their)));
                continue;
            }
            if (mine->IsArray() && their->IsArray()) {
                static_cast<JArray*>(mine)->Merge(JPtr<JArray>(static_cast<JArray*>(their)));
                continue;
            }
        }
        // Copying keeps the two documents apart: later edits in one do not show in the other.
        auto [word, kind] = CopySlot(theirs, theirKind);
        if (kind == jslot::NODE) NodeOf(word)->SetName(key);
        if (found >= 0) {
            Replace(static_cast<size_t>(found), word, kind);
        } else {
            std::pair<uint64_t, uint8_t> copy;
            try {
                copy = NewKey(key);
            } catch (...) {
                // Nothing else owns the copied value yet, so it has to be released here before the
                // exception goes on.
                jslot::Release(word, kind);
                throw;
            }
            Append(copy, word, kind);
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
    copy->Reserve(count_);
    for (size_t i = 0; i < count_; ++i) {
        std::string_view key = KeyAt(i);
        auto [word, kind] = CopySlot(Words()[2 * i + 1], static_cast<Kind>(Kinds()[2 * i + 1]));
        if (kind == jslot::NODE) NodeOf(word)->SetName(key);
        std::pair<uint64_t, uint8_t> keyCopy;
        try {
            keyCopy = NewKey(key);
        } catch (...) {
            jslot::Release(word, kind);
            throw;
        }
        // The source's keys are unique already, so members are appended without a lookup, and the
        // room reserved above suffices for all.
        copy->Append(keyCopy, word, kind);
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
    for (size_t i = 0; i < count_; ++i) {
        writer.WritePropertyName(KeyAt(i));
        // Writes from the slot directly, so saving a document does not turn its plain values into
        // tokens.
        WriteSlot(writer, Words()[2 * i + 1], static_cast<Kind>(Kinds()[2 * i + 1]));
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

JArray::~JArray() {
    uint64_t* words = Words();
    Kind* kinds = Kinds();
    for (size_t i = 0; i < count_; ++i) jslot::Release(words[i], kinds[i]);
    // Elements kept in the node's own block take the place of capacity_ and data_, so Inline()
    // must be asked before either field is read.
    if (!Inline() && data_) jpool::Free(data_, size_t{capacity_} * (sizeof(uint64_t) + 1));
}

// A plain element comes back as a new token and the slot stays plain; for a NODE the result is the
// stored token itself, not a copy.
JPtr<JToken> JArray::NodeCopyAt(size_t position) const {
    return NodeFor(Words()[position], Kinds()[position], false);
}

JToken* JArray::NodeAt(size_t position) const {
    uint64_t& word = Words()[position];
    Kind& kind = Kinds()[position];
    if (kind != jslot::NODE) {
        // The token is made first, since its text may come from the word released next.
        JPtr<JToken> node = NodeCopyAt(position);
        jslot::Release(word, kind);
        word = WordOf(std::move(node));
        kind = jslot::NODE;
    }
    return NodeOf(word);
}

std::pair<uint64_t, Kind> JArray::CopyAt(size_t position) const {
    return CopySlot(Words()[position], Kinds()[position]);
}

namespace {
constexpr size_t ELEMENT_BYTES = sizeof(uint64_t) + 1;
}  // namespace

JArray* JArray::MakeParsed(bool nameSlot, const uint64_t* words, const Kind* kinds, size_t count) {
    // Kept in the node's own block when that block stays small: a table
    // row then costs its elements and 16 bytes.
    size_t bytes = INLINE_AT + (count * ELEMENT_BYTES + 7) / 8 * 8;
    // Three elements take 27 bytes, rounded up to 32 after INLINE_AT. Empty arrays and totals
    // above 2040 bytes use a separate block instead.
    if (count == 0 || bytes > 255 * 8) {
        JArray* array = Make<JArray>(nameSlot);
        // The holder frees the array if appending throws; Detach then passes its reference to the
        // caller.
        JPtr<JArray> hold(array);
        array->AppendSlots(words, kinds, count);
        return hold.Detach();
    }
    JArray* array =
        MakeWithRoom<JArray>(nameSlot, bytes > sizeof(JArray) ? bytes - sizeof(JArray) : 0);
    JPtr<JArray> hold(array);
    if (reinterpret_cast<char*>(&array->capacity_) - reinterpret_cast<char*>(array) !=
        static_cast<std::ptrdiff_t>(INLINE_AT)) {
        // A layout without room after the count: the usual block.
        array->AppendSlots(words, kinds, count);
        return hold.Detach();
    }
    // The mark and the count are set before the copies, because the place of kept elements' kinds
    // follows from the count.
    array->SetMark(true);
    array->count_ = static_cast<uint32_t>(count);
    std::memcpy(array->Words(), words, count * sizeof(uint64_t));
    std::memcpy(array->Kinds(), kinds, count);
    return hold.Detach();
}

void JArray::Reallocate(size_t capacity) {
    if (capacity > std::numeric_limits<uint32_t>::max())
        throw std::length_error("JArray: too many elements");
    char* data = capacity ? static_cast<char*>(jpool::Allocate(capacity * ELEMENT_BYTES)) : nullptr;
    // The old elements must be copied out before the mark is cleared and the fields are written,
    // since kept elements share storage with those fields.
    if (count_) {
        std::memcpy(data, Words(), count_ * sizeof(uint64_t));
        std::memcpy(data + capacity * sizeof(uint64_t), Kinds(), count_);
    }
    if (!Inline() && data_) jpool::Free(data_, size_t{capacity_} * ELEMENT_BYTES);
    // Kept elements, once copied, give way to the block's fields.
    SetMark(false);
    data_ = data;
    capacity_ = static_cast<uint32_t>(capacity);
}

void JArray::Grow(size_t count) {
    // Doubles with a minimum of 4, unless more is asked for: from capacity 4, a need of 5 gives 8
    // and a need of 20 gives 20.
    if (count > Capacity()) Reallocate(std::max({count, Capacity() * 2, size_t{4}}));
}

void JArray::Reserve(size_t count) {
    if (count > Capacity()) Reallocate(count);
}

// Takes the words over bit by bit, and with them their ownership; the caller must not release them
// afterwards.
void JArray::AppendSlots(const uint64_t* words, const Kind* kinds, size_t count) {
    if (count == 0) return;
    Reserve(size_t{count_} + count);
    std::memcpy(Words() + count_, words, count * sizeof(uint64_t));
    std::memcpy(Kinds() + count_, kinds, count);
    count_ += static_cast<uint32_t>(count);
}

void JArray::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw JIndexOutOfRangeException(*this, index);
}

JPtr<JToken> JArray::operator[](int index) const {
    CheckIndex(index);
    return At(index);
}

JPtr<JToken> JArray::operator[](std::string_view name) const {
    int index;
    // The text is read as a position: "2" gives element 2, while "-1" parses and is then refused
    // by CheckIndex.
    if (!ParseIndex(name, index)) Fail("Get[string]");
    return (*this)[index];
}

void JArray::Set(int index, JPtr<JToken> value) {
    CheckIndex(index);
    value = OrNull(std::move(value));
    uint64_t old = Words()[index];
    Kind oldKind = Kinds()[index];
    Words()[index] = WordOf(std::move(value));
    Kinds()[index] = jslot::NODE;
    // Storing the token an element already holds works too, because value brought a reference of
    // its own that outlives this release.
    jslot::Release(old, oldKind);
}

void JArray::Set(std::string_view name, JPtr<JToken> value) {
    int index;
    if (!ParseIndex(name, index)) Fail("Set[string]");
    Set(index, std::move(value));
}

void JArray::Add(JPtr<JToken> value) {
    Insert(Count(), std::move(value));
}

void JArray::Insert(int index, JPtr<JToken> value) {
    // Inserting at Count appends, as a list does.
    if (index != Count()) CheckIndex(index);
    value = OrNull(std::move(value));
    // Growing may move the elements, so Words() and Kinds() are fetched again below. The value is
    // detached only afterwards, which leaves its JPtr to free it if growing throws.
    Grow(size_t{count_} + 1);
    // Inserting at 1 in an array of 3 shifts 2 elements up; appending shifts none.
    size_t after = count_ - static_cast<size_t>(index);
    std::memmove(Words() + index + 1, Words() + index, after * sizeof(uint64_t));
    std::memmove(Kinds() + index + 1, Kinds() + index, after);
    Words()[index] = WordOf(std::move(value));
    Kinds()[index] = jslot::NODE;
    ++count_;
}

bool JArray::Remove(const JPtr<JToken>& value) {
    // Only the first equal element goes; later duplicates stay.
    int found = IndexOf(value);
    if (found < 0) return false;
    RemoveAt(found);
    return true;
}

void JArray::RemoveAt(int index) {
    CheckIndex(index);
    // Kept elements move to a block first: their kinds sit after the count.
    if (Inline()) Reallocate(count_);
    uint64_t word = Words()[index];
    Kind kind = Kinds()[index];
    size_t after = count_ - static_cast<size_t>(index) - 1;
    std::memmove(Words() + index, Words() + index + 1, after * sizeof(uint64_t));
    std::memmove(Kinds() + index, Kinds() + index + 1, after);
    --count_;
    jslot::Release(word, kind);
}

void JArray::Clear() {
    // Both addresses are taken before the count becomes 0, because for kept elements the kinds are
    // located through the count.
    uint64_t* words = Words();
    Kind* kinds = Kinds();
    size_t count = count_;
    count_ = 0;
    for (size_t i = 0; i < count; ++i) jslot::Release(words[i], kinds[i]);
}

int JArray::IndexOf(const JPtr<JToken>& value) const {
    // A null pointer is never found; a JSON null in the array is searched for with a JNull token.
    if (!value) return -1;
    for (size_t i = 0; i < count_; ++i) {
        // A kept scalar is compared through a node of its own, so looking
        // does not turn the array into nodes.
        if (Kinds()[i] == jslot::NODE ? NodeOf(Words()[i])->Equals(*value)
                                      : NodeCopyAt(i)->Equals(*value))
            return static_cast<int>(i);
    }
    return -1;
}

void JArray::CopyTo(std::vector<JPtr<JToken>>& target, int start) const {
    assert(start >= 0 && "JArray::CopyTo: start must not be negative");
    // The target grows when needed and never shrinks: start 2 with 3 elements needs size 5. Places
    // added before start stay null.
    if (target.size() < static_cast<size_t>(start) + count_) target.resize(start + count_);
    for (size_t i = 0; i < count_; ++i) target[start + i] = At(static_cast<int>(i));
}

// Merges by position: [1,{"a":1}] with [5,{"b":2},7] gives [5,{"a":1,"b":2},7]. Elements beyond
// the other array's end are left alone.
JPtr<JArray> JArray::Merge(const JPtr<JArray>& other) {
    if (!other || other.Get() == this) return Self();
    for (size_t i = 0; i < other->count_; ++i) {
        if (i >= count_) {
            auto [word, kind] = other->CopyAt(i);
            Grow(size_t{count_} + 1);
            Words()[count_] = word;
            Kinds()[count_] = kind;
            ++count_;
            continue;
        }
        if (Kinds()[i] == jslot::NODE && other->Kinds()[i] == jslot::NODE) {
            JToken* mine = NodeOf(Words()[i]);
            JToken* theirs = NodeOf(other->Words()[i]);
            if (mine->IsObject() && theirs->IsObject()) {
                static_cast<JObject*>(mine)->Merge(other->At(static_cast<int>(i)).Cast<JObject>());
                continue;
            }
            if (mine->IsArray() && theirs->IsArray()) {
                static_cast<JArray*>(mine)->Merge(other->At(static_cast<int>(i)).Cast<JArray>());
                continue;
            }
        }
        auto [word, kind] = other->CopyAt(i);
        // The copy already exists here, so a failure while copying leaves the old element in
        // place.
        jslot::Release(Words()[i], Kinds()[i]);
        Words()[i] = word;
        Kinds()[i] = kind;
    }
    return Self();
}

JPtr<JToken> JArray::Copy() const {
    auto copy = New();
    if (HasName()) copy->SetName(Name());
    copy->Reserve(count_);
    for (size_t i = 0; i < count_; ++i) {
        auto [word, kind] = CopyAt(i);
        copy->Words()[i] = word;
        copy->Kinds()[i] = kind;
        // Counting up slot by slot means that, if a copy throws, the destructor releases exactly
        // the elements stored so far.
        ++copy->count_;
    }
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
    const uint64_t* words = Words();
    const Kind* kinds = Kinds();
    // As in JObject::Write, the slots are written as they are and none becomes a token.
    for (size_t i = 0; i < count_; ++i) WriteSlot(writer, words[i], kinds[i]);
    writer.WriteArrayEnd();
}

}  // namespace yondo
