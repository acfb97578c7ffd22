#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// ALSA prints its own complaints straight to stderr (a machine without a sound
// card gets dozens of lines of them). They belong in the log file, so its
// error handler is pointed at the log before SDL opens the library; SDL then
// loads the same, already-open copy. While the device opens they are held:
// when it cannot open, one line saying so is all that is worth keeping.
std::mutex alsaMutex;                          // SDL's device watcher may complain from its thread
std::vector<std::string>* alsaHeld = nullptr;  // where complaints go while the device opens

extern "C" void LogAlsaError(const char* file, int line, const char* function, int err,
                             const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::string message = std::string(function ? function : "?") + ": " + text;
    {
        std::lock_guard lock(alsaMutex);
        if (alsaHeld) return alsaHeld->push_back(std::move(message));
    }
    Log::Info("alsa", message);
}

// Holds ALSA's complaints for as long as it lives.
class HeldAlsaComplaints {
public:
    HeldAlsaComplaints() {
        std::lock_guard lock(alsaMutex);
        alsaHeld = &lines_;
    }
    ~HeldAlsaComplaints() { Take(); }
    std::vector<std::string> Take() {
        std::lock_guard lock(alsaMutex);
        alsaHeld = nullptr;
        return std::move(lines_);
    }

private:
    std::vector<std::string> lines_;
};

void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;  // no ALSA here: nothing to quiet (kept open on purpose)
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(LogAlsaError);
        }
        return true;
    }();
    (void)done;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(std::function<double()> now) : silent_(std::move(now), "silent") {}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_) {
            if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (open_) return true;
    QuietAlsa();
    HeldAlsaComplaints complaints;
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
    } else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        // While SDL's audio is up it looks for new devices every few seconds,
        // and ALSA complains at every look: with no device, give it up.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        audioInit_ = true;
        for (const std::string& line : complaints.Take()) Log::Info("alsa", line);
        Mix_AllocateChannels(kChannels);
        channelVoice_.assign(kChannels, 0);
        open_ = true;
        return true;
    }
    std::vector<std::string> lines = complaints.Take();
    Log::Warning("sdl", "audio: no audio output (" + why + "); playing silently");
    if (!lines.empty()) {
        Log::Info("alsa", std::to_string(lines.size()) +
                              " complaints while looking for a device, the first: " + lines[0]);
    }
    return false;
}

bool SdlAudioDevice::Load(AudioClip clip, const AudioClipInfo& info) {
    silent_.Load(clip, info);
    if (!open_) return true;
    if (chunks_.size() < clip.id) chunks_.resize(clip.id, nullptr);
    if (chunks_[clip.id - 1]) return true;
    chunks_[clip.id - 1] = Mix_LoadWAV(info.file.c_str());
    return chunks_[clip.id - 1] != nullptr;
}

int SdlAudioDevice::Play(AudioClip clip, float volume, bool loop) {
    if (!open_) return silent_.Play(clip, volume, loop);
    if (!clip || clip.id > chunks_.size() || !chunks_[clip.id - 1]) return 0;
    int channel = Mix_PlayChannel(-1, chunks_[clip.id - 1], loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the sound is dropped
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    int voice = nextVoice_++;
    channelVoice_[channel] = voice;
    return voice;
}

int SdlAudioDevice::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int c = 0; c < static_cast<int>(channelVoice_.size()); ++c) {
        if (channelVoice_[c] == voice) return Mix_Playing(c) ? c : -1;
    }
    return -1;
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
    if (!open_) return silent_.SetVolume(voice, volume);
    int c = ChannelOf(voice);
    if (c >= 0)
        Mix_Volume(c, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudioDevice::Stop(int voice) {
    if (!open_) return silent_.Stop(voice);
    int c = ChannelOf(voice);
    if (c >= 0) Mix_HaltChannel(c);
}

bool SdlAudioDevice::IsPlaying(int voice) {
    if (!open_) return silent_.IsPlaying(voice);
    return ChannelOf(voice) >= 0;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (!open_) return silent_.SetPaused(paused);
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine
