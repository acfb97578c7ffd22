#pragma once
// Text resources of the game's resource folder, by name without extension
// ("Data", "ClientConfig", "WordFilter").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The whole text, or nullopt (with one log line) when there is no such resource.
std::optional<std::string> LoadTextResource(std::string_view name);
// The same without the log line; safe off the main loop.
std::optional<std::string> ReadTextResource(std::string_view name);
// Where they are read from; default the game's asset folder. Set before start-up.
void SetTextResourceFolder(const std::filesystem::path& folder);

}  // namespace game
