/*
 * Turns resource paths into numbered clips and keeps the current device supplied with them.
 * LoadClip answers from the path cache, or finds the file, records its details and hands it to the
 * device. SetDevice replays those records into a replacement under the same ids, so clips handed
 * out earlier keep working.
 */
#include "engine/audio/Audio.h"

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

Audio::Audio(std::string assetRoot, std::function<double()> now)
    : root_(std::move(assetRoot)),
      now_(std::move(now)),
      device_(std::make_unique<RecordingAudioDevice>(now_)) {
    // Templates can name the engine's own sound component.
    if (!ComponentRegistry::IsRegistered("AudioSource")) {
        ComponentRegistry::Register<AudioSource>("AudioSource");
    }
}

Audio::~Audio() = default;

AudioClip Audio::LoadClip(std::string_view path) {
    std::string key(path);
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
    AudioClip clip;
    std::string file;
    // Paths come from data and templates; none may leave the asset folder.
    if (key.find("..") == std::string::npos && !key.starts_with('/')) {
        // The order matters: when both files exist, the .wav is taken.
        for (const char* ext : {".wav", ".ogg"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(root_ + "/" + key + ext, ec)) {
                file = root_ + "/" + key + ext;
                break;
            }
        }
    }
    if (file.empty()) {
        Log::Warning("audio", "clip " + key + " not found under " + root_);
    } else {
        std::ifstream in(file, std::ios::binary);
        // Only the first 4096 bytes are examined, so a data chunk whose header lies beyond them
        // leaves the duration at 0.
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        clips_.push_back({key, file, WavDuration(head)});
        // Taken after the push, so ids start at 1 and clip 1 sits at index 0.
        clip.id = static_cast<uint32_t>(clips_.size());
        // A clip that fails here keeps its id and is cached, so later loads return it without
        // trying again.
        if (!device_->Load(clip, clips_.back())) {
            Log::Warning("audio", "clip " + key + " (" + file + ") cannot be decoded");
        }
    }
    byPath_.emplace(key, clip);
    return clip;
}

const AudioClipInfo* Audio::GetInfo(AudioClip clip) const {
    if (!clip || clip.id > clips_.size()) return nullptr;
    return &clips_[clip.id - 1];
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<RecordingAudioDevice>(now_);
    for (size_t i = 0; i < clips_.size(); ++i)
        device_->Load({static_cast<uint32_t>(i + 1)}, clips_[i]);
}

}  // namespace engine
