#pragma once
// The application host: takes the client modules from the module table it is given,
// starts them one after another with the data tables and the saved progress, tells
// them when all are ready, writes the save document when asked and when the
// application goes to the background, and restarts the whole game. Modules and
// screens reach each other through Client::Ins()->GetModule<T>().
//
// The host is a component on the object "Client", which survives scene loads. Its
// modules are plain objects it owns for its whole life. It knows them only as
// BaseModule: which modules the game has, and in which order, is the table's
// business (the program's is AddGameModules in app/GameModules.cpp).

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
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

namespace game {

class Client;

// Adds the game's modules to a new host, in their order (AddModule<T>() per module).
using ModuleTable = std::function<void(Client& host)>;

class Client : public engine::Component {
public:
    // Host

    // The live host, or null.
    static engine::Ref<Client> Ins();
    // A live host that has finished start-up.
    static bool IsInited();
    // Creates the object "Client" in `scene`, keeps it across scene loads and adds the
    // host, which loads its configuration at once and then takes its modules from
    // `modules`.
    static engine::Ref<Client> Create(engine::Scene& scene, const ModuleTable& modules);

    // Start-up has finished: every module initialised and ready.
    bool Inited() const { return inited_; }
    // Runs start-up unless already done or running; `onDone` gets the failure of the
    // last save (usually none) when start-up ends.
    void Init(std::function<void(std::exception_ptr)> onDone);
    // Builds the save document now and hands it to the disk writer; the frame
    // does not wait for the disk. A folder that cannot be written is not tried.
    void SaveData();
    // Waits until every save and preference change handed over so far is on
    // disk (a purchase granted calls it); true when all of them got there.
    bool Flush();
    // Writes the save document if start-up has finished; `onDone` is not called.
    void Save(std::function<void(std::exception_ptr)> onDone);
    // Destroys every scene object and the host, and loads the "Menu" scene again.
    void RestartGame();
    // Destroys the host's object.
    void Destroy();

    // Why start-up stopped for good (a "Data" resource that does not parse), or empty.
    // The run is ended then; the program reports this text and exits with code 3.
    const std::string& GetStartupError() const { return startupError_; }
    // The failure of the last save write, or none: known a frame after the
    // write, or when Flush returns.
    std::exception_ptr GetLastSaveError() const { return exception_; }

    // The configuration record, loaded when the host is created.
    std::unique_ptr<ClientConfig> Config;

    // Modules

    // Creates a module of type T (from `args`) and adds it after the others; the order of adding is
    // the order of Init, Ready, Destroy and of the save document's members. Call before
    // Init.
    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        auto module = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *module;
        AddModule(std::move(module));
        return added;
    }
    // Adds a module made elsewhere (tests, developer tools), after the others.
    void AddModule(std::unique_ptr<BaseModule> module);
    // The first module of exactly type T, or null when the host has none.
    template <class T>
    T* GetModule() const {
        static_assert(std::is_base_of_v<BaseModule, T>, "GetModule: T is not a BaseModule");
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The live host's module of type T; null without a host or such a module.
    // Valid for one statement, like any pointer from a handle.
    template <class T>
    static T* FindModule() {
        engine::Ref<Client> host = Ins();
        return host ? host->GetModule<T>() : nullptr;
    }
    const std::vector<std::unique_ptr<BaseModule>>& GetModules() const { return modList_; }

    // Frame and pause hooks, which modules add from OnAdded; each list runs in the
    // order added.

    // Called every frame once start-up has finished, with the scaled frame time.
    void AddFrameTick(std::function<void(float deltaTime)> tick);
    // Called once start-up has finished when the application goes to the background
    // (true) and comes back (false); on the way out before Utility stamps ExitTime.
    void AddPauseHandler(std::function<void(bool paused)> handler);
    // Run by Utility.
    void TickModules(float deltaTime);
    void PauseModules(bool paused);

    // Name of the save document in the save store, and of the data resource.
    static constexpr const char* kSaveFile = "SaveData";
    static constexpr const char* kDataResource = "Data";

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine Startup(std::function<void(std::exception_ptr)> onDone);
    // Fills `db` from the "Data" resource; false (start-up stops) when it is unusable.
    bool LoadData(yondo::JsonLiteDB& db);
    // Back on the main loop after the writer wrote a save (error none) or failed.
    void SaveWritten(std::exception_ptr error);

    std::vector<std::unique_ptr<BaseModule>> modList_;
    std::unordered_map<std::type_index, BaseModule*> byType_;
    std::vector<std::function<void(float)>> frameTicks_;
    std::vector<std::function<void(bool)>> pauseHandlers_;
    std::exception_ptr exception_;
    std::string startupError_;
    bool inited_ = false;
    bool starting_ = false;
    bool saveFailing_ = false;
    // Lives as long as the host; callbacks from modules test it before touching us.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
