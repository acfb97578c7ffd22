/*
 * Gives modules that do not override it a null save value.
 */
#include "client/BaseModule.h"

#include "framework/json/JCollection.h"

namespace game {

JPtr<JObject> BaseModule::ToJsonValue() const {
    return nullptr;
}

}  // namespace game
