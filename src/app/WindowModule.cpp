#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>

namespace game {

namespace {

constexpr const char* kModuleFile = "libtubesort_sdl.so";

using CreateFn = engine::Backend* (*)(bool);
using OpenErrorFn = const char* (*)(const engine::Backend*);

struct Module {
    CreateFn create = nullptr;
    OpenErrorFn openError = nullptr;
    std::string error;
};

// Set once the module is open, so that asking about a back end never opens it.
const Module* opened = nullptr;

// Opened once and kept for the whole run: back ends made by it live until exit.
const Module& Load() {
    static const Module module = [] {
        Module m;
        std::error_code ec;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::filesystem::path file = ec ? kModuleFile : self.parent_path() / kModuleFile;
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            m.error = "the window back end cannot be loaded (" + std::string(why ? why : "") + ")";
            return m;
        }
        m.create = reinterpret_cast<CreateFn>(dlsym(handle, "TubesortSdlCreate"));
        m.openError = reinterpret_cast<OpenErrorFn>(dlsym(handle, "TubesortSdlOpenError"));
        if (!m.create || !m.openError) {
            m.create = nullptr;
            m.error = file.string() + " is not the window back end";
        }
        return m;
    }();
    return module;
}

}  // namespace

std::unique_ptr<engine::Backend> CreateSdlBackend(bool offscreen, std::string& error) {
    const Module& module = Load();
    opened = &module;
    if (!module.create) {
        error = module.error;
        return nullptr;
    }
    return std::unique_ptr<engine::Backend>(module.create(offscreen));
}

std::string SdlOpenError(const engine::Backend& backend) {
    return opened && opened->openError ? opened->openError(&backend) : "";
}

}  // namespace game
