#pragma once
// The store of the desktop device: it stands in for the Android store behind the
// bridge's "order", "restore", "checkSubscription" and "updatePrice", answering
// as that store does, and it can be told how to answer a purchase:
//
//   success  {"Status":true,"orderId":"SIM-…","storeID":…}; a non-consumable or
//            subscription product is owned from then on
//   cancel   {"Status":false,"Cancelled":true,…}: the player closed the store
//   failure  {"Status":false,"Error":…}: the payment did not go through
//   garbage  a text that is not JSON
//   never    no answer at all (the game's waiting dialog gives up after 60 s)
//
// Restores and subscription checks answer from what the store owns
// ("IsAvailable", and "Purchases", the owned store ids), except under garbage
// and never, which they follow too. A price update is answered with the event
// "IAP.Update" carrying the store's price text of every product it knows.
//
// What was bought is kept in a small file (one store id per line) when one is
// given, so a subscription bought at the desktop is still there next run.
//
// Requests are read on the main loop (Read, where the JSON library may run) and
// carried out on the device's thread (CarryOut, plain texts only).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/NativeValue.h"

namespace game {

class SimulatedStore {
public:
    enum class Answer { Success, Cancel, Failure, Garbage, Never };
    static std::optional<Answer> ParseAnswer(std::string_view name);
    static const char* AnswerName(Answer answer);
    // The answer new stores start with (the command line's choice); success
    // unless set.
    static void SetDefaultAnswer(Answer answer);
    static Answer DefaultAnswer();

    // Where the store's answers go, on the device thread.
    struct Outlet {
        std::function<void(std::int32_t id, std::string content)> answer;
        std::function<void(std::string evt, std::string content)> raise;
        std::function<void(std::string line)> say;
    };

    // One call to the store, read on the main loop.
    struct Request {
        enum class Kind { Order, Restore, Check, Prices } kind = Kind::Order;
        std::int32_t id = -1;
        std::string storeID;
        std::string name;
        std::string price;               // "$0.99", for the log line
        std::int32_t productType = 0;    // 0 consumable, 1 non-consumable, 2 subscription
        std::set<std::string> storeIds;  // of a price update
    };

    explicit SimulatedStore(Outlet outlet, std::filesystem::path ownedFile = {});

    // May be called from any thread.
    void SetAnswer(Answer answer) { answer_ = answer; }
    Answer GetAnswer() const { return answer_; }
    // Store id to the price text the store shows. Before the device starts.
    void SetPrices(std::map<std::string, std::string> prices) { prices_ = std::move(prices); }
    // Store id to price text ("US$0.99") for every entry of a catalogue text (a
    // JSON array as "OfflineIAP" holds it); main loop.
    static std::map<std::string, std::string> PricesOf(std::string_view catalogue);

    // Whether `method` (a bridge function name) belongs to the store.
    static bool Handles(std::string_view function);
    // Reads the arguments of a store call; throws NativeException for a call of
    // another shape. Main loop.
    static Request Read(std::string_view function, const NativeArgs& args);
    // Answers it. Device thread.
    void CarryOut(const Request& request);

    // Store ids owned so far. Device thread.
    const std::set<std::string>& Owned() const { return owned_; }

private:
    void Own(const std::string& storeID);
    std::string OwnershipAnswer(const std::string& storeID) const;

    Outlet outlet_;
    std::filesystem::path ownedFile_;
    std::atomic<Answer> answer_;
    std::map<std::string, std::string> prices_;
    std::set<std::string> owned_;
    std::uint64_t orders_ = 0;
};

}  // namespace game
