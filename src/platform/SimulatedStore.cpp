/*
 * Plays the part of a store, with an outcome that can be chosen beforehand. Read turns a call's
 * arguments into a Request of plain values, and CarryOut later produces the log line and the JSON
 * answer or event through the outlet. Products bought with a non-zero type go into the owned set,
 * which ownership answers consult and which is written to a file when a path was given.
 */
#include "platform/SimulatedStore.h"

#include <chrono>
#include <fstream>
#include <system_error>

#include "base/NumberText.h"
#include "framework/json/Json.h"

namespace game {

namespace {

// Shared by the whole process and copied by a store when it is constructed, so a change reaches
// stores made afterwards. Atomic, so threads may set and read it without a lock.
std::atomic<SimulatedStore::Answer> gDefaultAnswer{SimulatedStore::Answer::Success};

constexpr std::pair<SimulatedStore::Answer, const char*> kAnswerNames[] = {
    {SimulatedStore::Answer::Success, "success"}, {SimulatedStore::Answer::Cancel, "cancel"},
    {SimulatedStore::Answer::Failure, "failure"}, {SimulatedStore::Answer::Garbage, "garbage"},
    {SimulatedStore::Answer::Never, "never"},
};

// A JSON string of `text`; control characters are dropped.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed, and would be dropped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Checks both position and type and throws on a mismatch. The reference points into args, so it is
// good for as long as args is.
template <class T>
const T& Arg(std::string_view function, const NativeArgs& args, std::size_t index) {
    if (index < args.size())
        if (const T* value = std::get_if<T>(&args[index])) return *value;
    throw NativeException("simulated store: " + std::string(function) + ": argument " +
                          std::to_string(index) + " missing or of another type");
}

// The store's own text of a price in dollars.
std::string PriceText(double usPrice) {
    // Two decimals, so 4.99 gives "US$4.99".
    return "US$" + yondo::FormatFloat(static_cast<float>(usPrice), "F2");
}

}  // namespace

// The match is exact, including case: "cancel" is found, "Cancel" is not.
std::optional<SimulatedStore::Answer> SimulatedStore::ParseAnswer(std::string_view name) {
    for (const auto& [answer, text] : kAnswerNames)
        if (name == text) return answer;
    return std::nullopt;
}

const char* SimulatedStore::AnswerName(Answer answer) {
    for (const auto& [known, text] : kAnswerNames)
        if (known == answer) return text;
    return "?";
}

void SimulatedStore::SetDefaultAnswer(Answer answer) {
    gDefaultAnswer = answer;
}
SimulatedStore::Answer SimulatedStore::DefaultAnswer() {
    return gDefaultAnswer;
}

SimulatedStore::SimulatedStore(Outlet outlet, std::filesystem::path ownedFile)
    : outlet_(std::move(outlet)), ownedFile_(std::move(ownedFile)), answer_(DefaultAnswer()) {
    // An empty path means ownership lasts as long as this object. A file that cannot be opened
    // simply yields no lines, so a first run starts with nothing owned.
    if (ownedFile_.empty()) return;
    std::ifstream in(ownedFile_);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) owned_.insert(line);
}

std::map<std::string, std::string> SimulatedStore::PricesOf(std::string_view catalogue) {
    std::map<std::string, std::string> prices;
    yondo::JPtr<yondo::JArray> entries = yondo::JArray::OptParse(catalogue);
    if (!entries) return prices;
    for (const yondo::JPtr<yondo::JToken>& entry : *entries) {
        // An entry with "googlePlayID":"a" and "usPrice":1.99 gives a the text "US$1.99". Entries
        // without an id are skipped, a missing price counts as 0, and of two entries with the same
        // id the later one wins.
        const std::string storeID = (*entry)["googlePlayID"]->OptString();
        if (!storeID.empty()) prices[storeID] = PriceText((*entry)["usPrice"]->OptDouble(0));
    }
    return prices;
}

// Read takes a name it does not recognise for an ownership check, so ask here first.
bool SimulatedStore::Handles(std::string_view function) {
    return function == "order" || function == "restore" || function == "checkSubscription" ||
           function == "updatePrice";
}

SimulatedStore::Request SimulatedStore::Read(std::string_view function, const NativeArgs& args) {
    Request request;
    yondo::JPtr<yondo::JObject> info =
        yondo::JObject::OptParse(Arg<std::string>(function, args, 0), yondo::JObject::New());
    if (function == "updatePrice") {
        request.kind = Request::Kind::Prices;
        // The keys are the store ids; their values are not used. This call carries no callback id,
        // hence the return before argument 1 is read.
        for (const std::string& key : info->Keys()) request.storeIds.insert(key);
        return request;
    }
    request.kind = function == "order"     ? Request::Kind::Order
                   : function == "restore" ? Request::Kind::Restore
                                           : Request::Kind::Check;
    request.id = Arg<std::int32_t>(function, args, 1);
    request.storeID = (*info)["storeID"]->OptString();
    request.name = (*info)["name"]->OptString();
    request.price = PriceText((*info)["usPrice"]->OptDouble(0));
    request.productType = (*info)["type"]->OptInt(0);
    return request;
}

void SimulatedStore::CarryOut(const Request& request) {
    const Answer answer = answer_;
    const std::string what = Quoted(request.name.empty() ? request.storeID : request.name);
    // Handled before the chosen answer is looked at, so prices arrive even when the store is set
    // to stay silent or send garbage.
    if (request.kind == Request::Kind::Prices) {
        std::string prices = "{";
        for (const std::string& storeID : request.storeIds) {
            auto found = prices_.find(storeID);
            // A product without a known price is left out of the event.
            if (found == prices_.end()) continue;
            // The text starts as "{", so a length above 1 means an entry is already there and a
            // comma is due.
            if (prices.size() > 1) prices += ",";
            prices += Quoted(storeID) + ":" + Quoted(found->second);
        }
        prices += "}";
        outlet_.say("simulated store: prices of " + std::to_string(request.storeIds.size()) +
                    " products asked");
        outlet_.raise("IAP.Update", prices);
        return;
    }
    if (answer == Answer::Never) {
        outlet_.say("simulated store: no answer to " + what);
        return;
    }
    if (answer == Answer::Garbage) {
        // Cut off in the middle of "true" on purpose, so the receiver has to cope with text that
        // is not JSON.
        outlet_.answer(request.id, "{\"Status\":tru");
        return;
    }
    switch (request.kind) {
        case Request::Kind::Order:
            if (answer == Answer::Success) {
                // Unique across runs: a re-delivered order is recognised by it.
                const auto now = std::chrono::system_clock::now().time_since_epoch();
                // The counter keeps two orders apart even if they fall in the same microsecond.
                const std::string orderId =
                    "SIM-" +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()) +
                    "-" + std::to_string(++orders_);
                // Type 0 is not recorded, so a later ownership check reports it as not owned.
                // Recorded before the answer goes out, so a check prompted by the answer already
                // finds the product.
                if (request.productType != 0) Own(request.storeID);
                outlet_.say("simulated store: bought " + what + " for " + request.price);
                outlet_.answer(request.id, "{\"Status\":true,\"orderId\":" + Quoted(orderId) +
                                               ",\"storeID\":" + Quoted(request.storeID) + "}");
            } else if (answer == Answer::Cancel) {
                outlet_.say("simulated store: the player cancelled " + what);
                outlet_.answer(request.id,
                               R"({"Status":false,"Cancelled":true,"Error":"cancelled"})");
            } else {
                outlet_.say("simulated store: the payment for " + what + " failed");
                outlet_.answer(request.id, R"({"Status":false,"Error":"payment declined"})");
            }
            return;
        case Request::Kind::Restore:
        case Request::Kind::Check:
            // Cancel and Failure give the same reply here, since there is no payment to cancel.
            if (answer == Answer::Success) {
                outlet_.answer(request.id, OwnershipAnswer(request.storeID));
            } else {
                outlet_.answer(request.id, R"({"Status":false,"Error":"store unavailable"})");
            }
            return;
        case Request::Kind::Prices:
            return;
    }
}

// An owned "a" gives IsAvailable true and Purchases ["a"]; otherwise the reply is false with an
// empty list. Status is true in both cases, because the question itself was answered.
std::string SimulatedStore::OwnershipAnswer(const std::string& storeID) const {
    const bool owned = !storeID.empty() && owned_.count(storeID) > 0;
    std::string text =
        std::string("{\"Status\":true,\"IsAvailable\":") + (owned ? "true" : "false");
    text += ",\"Purchases\":[" + (owned ? Quoted(storeID) : std::string()) + "]}";
    return text;
}

void SimulatedStore::Own(const std::string& storeID) {
    // A product already owned changes nothing, so the file is not rewritten. The set is updated
    // before the file, so the product counts as owned for this run even if writing fails.
    if (storeID.empty() || !owned_.insert(storeID).second || ownedFile_.empty()) return;
    // Written whole under a temporary name, then moved over the old list.
    std::filesystem::path temporary = ownedFile_;
    temporary += ".new";
    {
        // The inner block closes the stream, writing out what it buffered, before the file is
        // moved.
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& id : owned_) out << id << "\n";
        if (!out) return;
    }
    std::error_code error;
    // The error_code form reports a failed move instead of throwing, so the purchase is still
    // answered.
    std::filesystem::rename(temporary, ownedFile_, error);
    if (error) outlet_.say("simulated store: could not keep what was bought: " + error.message());
}

}  // namespace game
