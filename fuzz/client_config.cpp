// The client configuration from outside text: the packaged asset (Base64 of
// DES ciphertext, then a JSON object) and the three run-time layers merged from
// JSON objects. Nothing may crash; after a layer update every plain member of
// the update reads back through the layered lookup (third layer first), the
// change event fires once per update, and the review rule never divides by
// zero or overflows.
//
// Input: byte 0 = mode (bit 0: the rest is the asset text as packaged;
// otherwise it is encrypted with the configuration key first, so the parse
// behind the decryption is reached), the rest is the text. The same text, read
// as a JSON object, then updates the native, server and third layers in turn.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "client/ClientConfig.h"
#include "engine/core/Log.h"
#include "framework/json/Json.h"
#include "framework/security/AESKey.h"
#include "framework/security/DESUtil.h"

using namespace game;

namespace {

using fuzzsupport::Check;

struct Setup {
    Setup() {
        fuzzsupport::QuietLog();
        // The shipped "ConfigKey", so the packaged asset is a seed that decrypts.
        Check(yondo::AESKey::Find(yondo::AESKey::kConfigName) != nullptr);
    }
};

// Every plain (non-collection) valid member of `update` is what the lookup gives.
void CheckLayered(const ClientConfig& config, const JObject& update) {
    for (const auto& member : update.Members()) {
        const JPtr<JToken>& value = member.value;
        if (!value->IsValid() || value->IsCollection()) continue;
        // A later member of the same name wins in the object itself.
        if (!(*update[member.key] == *value)) continue;
        Check(*config[member.key] == *value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const bool packaged = data[0] & 1;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    ClientConfig config;
    int changes = 0;
    config.OnChange.Add(Delegate<void()>::Keyed(&changes, 0, [&] { ++changes; }));

    if (packaged) {
        config.SetFromPackage(text);
    } else if (std::optional<std::string> sealed = yondo::DESUtil::DefaultEncrypt(text)) {
        Check(yondo::DESUtil::DefaultDecrypt(*sealed) == std::string(text));
        config.SetFromPackage(*sealed);
    }
    JPtr<JObject> asset = config.ToJson();
    Check(asset->Count() == 5);

    JPtr<JObject> update = JObject::OptParse(text);
    config.UpdateNativeConfig(update);
    config.UpdateServerConfig(update);
    if (update) CheckLayered(config, *update);
    // Nested objects as a later, partial update of the top layer.
    if (update) {
        for (const auto& member : update->Members()) {
            if (auto nested = member.value->OptObject(nullptr)) {
                config.UpdateThirdConfig(nested);
                CheckLayered(config, *nested);
            }
        }
    }
    config.UpdateThirdConfig(update);
    config.UpdateThirdConfig(nullptr);
    if (update) CheckLayered(config, *update);

    int nestedObjects = 0;
    if (update)
        for (const auto& member : update->Members())
            nestedObjects += member.value->OptObject(nullptr) ? 1 : 0;
    Check(changes == 4 + nestedObjects);

    for (int level : {INT_MIN, -1, 0, 1, 2, 10, INT_MAX}) (void)config.IsReviewLevel(level);
    (void)config.ToJson()->ToString();
    return 0;
}
