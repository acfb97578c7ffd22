/*
 * Reads a text from one process-wide folder, trying name.txt, name.json and then the bare name;
 * the first that opens wins.
 */
#include "core/TextResource.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

namespace {

fs::path& Folder() {
    // Built on first use. Access is not locked, so the folder must be set before any background
    // read starts.
    static fs::path folder = TUBESORT_ASSET_DIR;
    return folder;
}

}  // namespace

void SetTextResourceFolder(const fs::path& folder) {
    Folder() = folder;
}

std::optional<std::string> ReadTextResource(std::string_view name) {
    const fs::path base = Folder() / std::string(name);
    for (const char* ext : {".txt", ".json", ""}) {
        fs::path path = base;
        // Appends to the file name itself; /= would add a directory level.
        path += ext;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return std::nullopt;
}

std::optional<std::string> LoadTextResource(std::string_view name) {
    auto text = ReadTextResource(name);
    if (!text) engine::Log::Error("resources", "no text resource \"" + std::string(name) + "\"");
    return text;
}

}  // namespace game
