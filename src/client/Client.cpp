#include "client/Client.h"

#include <cassert>
#include <utility>

#include "client/AsyncExt.h"
#include "client/CacheFile.h"
#include "client/SaveDocument.h"
#include "client/Utility.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/storage/DiskWriter.h"
#include "framework/tables/JsonLiteDB.h"

namespace game {

namespace {

constexpr const char* kTag = "client";

engine::Ref<Client>& Instance() {
    static engine::Ref<Client> instance;
    return instance;
}

}  // namespace

engine::Ref<Client> Client::Ins() {
    return Instance();
}

bool Client::IsInited() {
    engine::Ref<Client> host = Instance();
    return host && host->Inited();
}

engine::Ref<Client> Client::Create(engine::Scene& scene, const ModuleTable& modules) {
    engine::Ref<engine::GameObject> object = scene.Create("Client");
    scene.DontDestroyOnLoad(object);
    engine::Ref<Client> host = object->AddComponent<Client>();
    // Timers tick from the first frame on; they wait for start-up themselves.
    Utility::Ins();
    if (modules) modules(*host);
    return host;
}

void Client::Awake() {
    Instance() = engine::Ref<Client>(this);
    Config = ClientConfig::Load();
}

void Client::AddModule(std::unique_ptr<BaseModule> module) {
    assert(module && "AddModule: no module given");
    assert(!starting_ && !inited_ && "AddModule: add modules before Client::Init");
    BaseModule& added = *module;
    byType_.emplace(std::type_index(typeid(added)), &added);
    modList_.push_back(std::move(module));
    added.OnAdded(*this);
}

void Client::AddFrameTick(std::function<void(float)> tick) {
    frameTicks_.push_back(std::move(tick));
}

void Client::AddPauseHandler(std::function<void(bool)> handler) {
    pauseHandlers_.push_back(std::move(handler));
}

void Client::TickModules(float deltaTime) {
    for (auto& tick : frameTicks_) tick(deltaTime);
}

void Client::PauseModules(bool paused) {
    for (auto& handler : pauseHandlers_) handler(paused);
}

void Client::Init(std::function<void(std::exception_ptr)> onDone) {
    engine::Log::Info(kTag, "客户端开始初始化");
    if (inited_ || starting_) return;
    starting_ = true;
    StartRoutine(Startup(std::move(onDone)));
}

engine::Routine Client::Startup(std::function<void(std::exception_ptr)> onDone) {
    co_await engine::NextFrame();
    exception_ = nullptr;

    auto db = std::make_shared<yondo::JsonLiteDB>();
    if (!LoadData(*db)) co_return;
    // A save handed over by the host before a restart must be read, not the one before it.
    GetEngine().GetApplication().GetDiskWriter().Flush();
    JPtr<JObject> save = SaveDocument::Load(kSaveFile).document;

    std::vector<BaseModule*> modules;
    for (auto& m : modList_) modules.push_back(m.get());
    std::weak_ptr<bool> alive = alive_;
    AsyncExt::ForEachAsync(
        modules,
        [alive, db, save](BaseModule* module, std::function<void()> next) {
            if (alive.expired()) return;
            // A module that throws stops start-up here, like one that never calls back.
            try {
                module->Init(*db, save, [alive, next] {
                    if (!alive.expired()) next();
                });
            } catch (const std::exception& e) {
                engine::Log::Error(kTag, std::string("a module failed to start: ") + e.what());
            }
        },
        [this, alive, db, onDone = std::move(onDone)] {
            if (alive.expired()) return;
            for (auto& m : modList_) m->Ready();
            if (exception_) {
                try {
                    std::rethrow_exception(exception_);
                } catch (const std::exception& e) {
                    engine::Log::Error(kTag, e.what());
                }
            } else {
                engine::Log::Info(kTag, "[客户端]初始化完成");
            }
            inited_ = true;
            starting_ = false;
            if (onDone) onDone(exception_);
        });
}

bool Client::LoadData(yondo::JsonLiteDB& db) {
    auto text = GetEngine().GetResources().LoadText(kDataResource);
    std::string error = "the resource is missing";
    if (text) {
        try {
            JPtr<JObject> data = JObject::Parse(*text);
            if (data) {
                db.Load(data);
                return true;
            }
            error = "it is not a JSON object";
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    startupError_ = std::string("the game data \"") + kDataResource + "\" cannot be read: " + error;
    engine::Log::Error(kTag, startupError_);
    // Nothing can run without the tables: end the run; the program reports the error.
    GetEngine().GetApplication().Quit();
    return false;
}

void Client::SaveData() {
    JPtr<JObject> doc = JObject::New();
    for (auto& module : modList_) {
        std::string key = module->ToJsonKey();
        if (key.empty()) continue;
        JPtr<JObject> value = module->ToJsonValue();
        if (value) doc->Set(key, value);
    }
    engine::Application& app = GetEngine().GetApplication();
    // Start-up said once that nothing is kept; every save failing would only repeat it.
    if (!app.IsDataDirWritable()) return;
    // The write itself happens on the disk writer; the frame goes on.
    std::weak_ptr<bool> alive = alive_;
    app.GetDiskWriter().Post([this, alive, full = CacheFile::FullPath(kSaveFile),
                              text = doc->ToString()]() -> engine::DiskWriter::FollowUp {
        try {
            CacheFile::SaveAt(full, text);
        } catch (const std::exception&) {
            return [this, alive, error = std::current_exception()] {
                if (!alive.expired()) SaveWritten(error);
            };
        }
        return [this, alive] {
            if (!alive.expired()) SaveWritten(nullptr);
        };
    });
    engine::Log::Info(kTag, "[Save Data]");
}

void Client::SaveWritten(std::exception_ptr error) {
    if (!error) {
        if (saveFailing_) engine::Log::Info(kTag, "saving works again");
        saveFailing_ = false;
        return;
    }
    // The previous save stays in place; the failure is kept for whoever asks,
    // and said once until a save gets through again.
    exception_ = error;
    if (saveFailing_) return;
    saveFailing_ = true;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        engine::Log::Error(kTag, std::string("saving failed: ") + e.what());
    }
}

bool Client::Flush() {
    const bool stored = GetEngine().GetApplication().Flush();
    return stored && !saveFailing_;
}

void Client::Save(std::function<void(std::exception_ptr)> onDone) {
    if (inited_) SaveData();
}

void Client::OnApplicationPause(bool paused) {
    if (!IsInited()) return;
    if (paused) {
        // The local notifications are registered here once the notification module
        // exists; it runs before the save so the save sees its state. The game may
        // not come back: wait until everything is on disk.
        SaveData();
        Flush();
    }
    // Coming back clears the local notifications once that module exists.
}

void Client::RestartGame() {
    engine::Engine& engine = GetEngine();
    engine::Scene& scene = engine.GetScene();
    scene.DestroyAllRoots(false);
    engine.LoadScene("Menu");
}

void Client::Destroy() {
    GetScene().Destroy(engine::Ref<engine::GameObject>(&GetGameObject()));
}

void Client::OnDestroy() {
    for (auto& module : modList_) module->Destroy();
    alive_.reset();
    // A restart may already have made the next host; leave that one in place.
    if (Instance() == engine::Ref<Client>(this)) Instance().Reset();
}

}  // namespace game
