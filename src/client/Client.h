#pragma once
// The application host: creates the client modules in a fixed order, starts them one
// after another with the data tables and the saved progress, tells them when all are
// ready, writes the save document when asked and when the application goes to the
// background, and restarts the whole game. Modules and screens reach each other
// through Client::Ins() and its module fields.
//
// The host is a component on the object "Client", which survives scene loads. Its
// modules are plain objects it owns for its whole life.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientConfig.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Scene;
}
namespace yondo {
class JsonLiteDB;
}

// The client modules in creation order, which is also the order of Init, Ready,
// Destroy and of the members of the save document: one line per module, field name
// and class. A module joins by adding its line here and its header to Client.cpp.
// The full order, for slotting new ones in: Native, Event, Ads, Analytcs, Login, IAP,
// Notification, WordFilter, Player, Game, Sign, LuckyTurn, Scan, Level, Shop.
#define TUBESORT_CLIENT_MODULES(X)  \
    X(Event, EventModule)           \
    X(WordFilter, WordFilterModule) \
    X(Player, PlayerModule)         \
    X(Game, GameModule)             \
    X(Level, LevelModule)

namespace game {

#define TUBESORT_DECLARE_MODULE(field, type) class type;
TUBESORT_CLIENT_MODULES(TUBESORT_DECLARE_MODULE)
#undef TUBESORT_DECLARE_MODULE

class Client : public engine::Component {
public:
    // Host

    // The live host, or null.
    static engine::Ref<Client> Ins();
    // A live host that has finished start-up.
    static bool IsInited();
    // Creates the object "Client" in `scene`, keeps it across scene loads and adds the
    // host, which loads its configuration at once.
    static engine::Ref<Client> Create(engine::Scene& scene);

    // Start-up has finished: every module initialised and ready.
    bool Inited() const { return inited_; }
    // Creates the modules and, unless already done, runs start-up; `onDone` gets the
    // failure of the last save (usually none) when start-up ends.
    void Init(std::function<void(std::exception_ptr)> onDone);
    // Writes the save document now.
    void SaveData();
    // Writes the save document if start-up has finished; `onDone` is not called.
    void Save(std::function<void(std::exception_ptr)> onDone);
    // Destroys every scene object and the host, and loads the "Menu" scene again.
    void RestartGame();
    // Destroys the host's object.
    void Destroy();

    // Why start-up stopped for good (a "Data" resource that does not parse), or empty.
    // The run is ended then; the program reports this text and exits with code 3.
    const std::string& StartupError() const { return startupError_; }
    // The failure of the last save write, or none.
    std::exception_ptr LastSaveError() const { return exception_; }

    // The configuration record, loaded when the host is created.
    std::unique_ptr<ClientConfig> Config;

    // Modules, one field each, set when the modules are created.
#define TUBESORT_MODULE_FIELD(field, type) type* field = nullptr;
    TUBESORT_CLIENT_MODULES(TUBESORT_MODULE_FIELD)
#undef TUBESORT_MODULE_FIELD

    const std::vector<std::unique_ptr<BaseModule>>& Modules() const {
        return modList_;
    }
    // A module beyond the fixed list (tests, developer tools); it comes after them in
    // every pass. Call before Init.
    void AddExtraModule(std::unique_ptr<BaseModule> module);

    // Name of the save document in the save store, and of the data resource.
    static constexpr const char* kSaveFile = "SaveData";
    static constexpr const char* kDataResource = "Data";

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    template <class T>
    void AddModule(T*& field);
    void AddModules();
    engine::Routine Startup(std::function<void(std::exception_ptr)> onDone);
    // Fills `db` from the "Data" resource; false (start-up stops) when it is unusable.
    bool LoadData(yondo::JsonLiteDB& db);

    std::vector<std::unique_ptr<BaseModule>> modList_;
    std::exception_ptr exception_;
    std::string startupError_;
    bool inited_ = false;
    bool starting_ = false;
    bool modulesAdded_ = false;
    // Lives as long as the host; callbacks from modules test it before touching us.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
