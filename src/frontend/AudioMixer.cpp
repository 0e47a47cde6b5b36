#include "frontend/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "frontend/SoundSynth.h"
#include "platform/base/Logger.h"

namespace dustup {

namespace {

void putU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    // Lowest byte first, as WAV requires: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A mono 16-bit WAV image, which the mixer converts to the device's own format.
std::vector<std::uint8_t> wavImage(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> b;
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header make 36.
    putU32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(b, 16);
    putU16(b, 1);  // PCM
    putU16(b, 1);  // mono
    putU32(b, kSampleRate);
    // Bytes per second: one channel of 2-byte samples.
    putU32(b, kSampleRate * 2);
    putU16(b, 2);
    putU16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    putU32(b, dataBytes);
    for (std::int16_t s : samples) putU16(b, static_cast<std::uint16_t>(s));
    return b;
}

}  // namespace

AudioMixer::AudioMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    opened_ = true;
    Mix_AllocateChannels(kChannels);
}

void AudioMixer::reload() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : owned_) Mix_FreeChunk(chunk);
    owned_.clear();
    byPath_.clear();
    byClip_.clear();
    for (auto& owner : channelOwner_) owner = nullptr;
    waitingTunes_.clear();
}

AudioMixer::~AudioMixer() {
    if (!opened_) return;
    // Channels must fall silent before the chunks they read from are freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : owned_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioMixer::Sound AudioMixer::makeSound(const std::string& text, const std::string& path) {
    SoundParams params;
    std::string err;
    if (!parseSoundParams(text, params, err)) {
        logWarning(path + ": " + err);
        return {};
    }
    std::vector<std::uint8_t> wav = wavImage(synthesise(params));
    // The mixer converts the image into a buffer of its own, so wav may go at return; the final 1
    // also frees the SDL_RWops.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk) owned_.push_back(chunk);
    return {chunk, !params.notes.empty()};
}

// A WAV or Ogg file as it is; a file whose name begins "music" is a tune.
AudioMixer::Sound AudioMixer::loadRecording(const AudioClip& clip) {
    const std::string& bytes = clip.recording;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        logWarning(clip.path + ": " + Mix_GetError());
        return {};
    }
    owned_.push_back(chunk);
    return {chunk, std::filesystem::path(clip.path).filename().string().starts_with("music")};
}

AudioMixer::Sound AudioMixer::soundFor(const AudioClip& clip) {
    if (auto it = byClip_.find(&clip); it != byClip_.end()) return it->second;
    // A clip seen for the first time: a recording as it is; a sound file synthesised once for
    // its path (when it first plays, so that the start waits for no tune of a later level).
    Sound sound;
    if (!clip.recording.empty()) {
        sound = loadRecording(clip);
    } else if (auto it = byPath_.find(clip.path); it != byPath_.end()) {
        sound = it->second;
    } else {
        sound = makeSound(clip.source, clip.path);
        if (!clip.path.empty()) byPath_[clip.path] = sound;
    }
    byClip_[&clip] = sound;
    return sound;
}

int AudioMixer::channelFor(const AudioSource& source) {
    for (int c = 0; c < kChannels; ++c)
        if (channelOwner_[c] == &source) return c;
    // A free channel if there is one, otherwise the one taken longest ago.
    int chosen = -1;
    // The search starts at nextChannel_ and wraps: with 8 channels and a start of 6 it tries 6, 7,
    // 0 and so on.
    for (int i = 0; i < kChannels && chosen < 0; ++i) {
        int c = (nextChannel_ + i) % kChannels;
        if (!Mix_Playing(c)) chosen = c;
    }
    if (chosen < 0) chosen = nextChannel_;
    nextChannel_ = (chosen + 1) % kChannels;
    channelOwner_[chosen] = &source;
    return chosen;
}

bool AudioMixer::isUnmadeTune(const AudioClip& clip) const {
    if (!clip.recording.empty() || byClip_.contains(&clip) || byPath_.contains(clip.path)) return false;
    SoundParams params;
    std::string err;
    return parseSoundParams(clip.source, params, err) && !params.notes.empty();
}

void AudioMixer::play(const AudioSource& source) {
    if (!opened_ || !source.clip) return;
    // A tune not yet made waits until a frame has been shown since it was asked for: the frame
    // that asked for it is shown first (the menu's first frame does not wait for its tune).
    if (isUnmadeTune(*source.clip)) {
        auto asked = [&](const WaitingTune& w) { return w.source == &source; };
        if (std::find_if(waitingTunes_.begin(), waitingTunes_.end(), asked) == waitingTunes_.end())
            waitingTunes_.push_back({&source, false});
        return;
    }
    start(source);
}

void AudioMixer::startWaitingTunes() {
    std::vector<const AudioSource*> due;
    std::erase_if(waitingTunes_, [&](WaitingTune& w) {
        if (!w.aFrameShown) {
            w.aFrameShown = true;  // the frame starting now is shown before the next start
            return false;
        }
        due.push_back(w.source);
        return true;
    });
    for (const AudioSource* source : due) start(*source);
}

void AudioMixer::start(const AudioSource& source) {
    Sound sound = soundFor(*source.clip);
    if (!sound.chunk) return;
    int channel = channelFor(source);
    Mix_HaltChannel(channel);
    channelVolume_[channel] = source.volume;
    channelMusic_[channel] = sound.music;
    Mix_Volume(channel, static_cast<int>(source.volume * volumeOf(sound) * MIX_MAX_VOLUME));
    Mix_PlayChannel(channel, sound.chunk, source.loop ? -1 : 0);
}

void AudioMixer::setVolumes(float music, float effects) {
    // Stored even without a device; only the channel updates need one.
    musicVolume_ = std::clamp(music, 0.0f, 1.0f);
    effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
    if (!opened_) return;
    // A source at 0.5 with its group at 0.5 gets 0.25 of MIX_MAX_VOLUME, 32 of 128.
    for (int c = 0; c < kChannels; ++c)
        Mix_Volume(c, static_cast<int>(channelVolume_[c] * (channelMusic_[c] ? musicVolume_ : effectsVolume_) *
                                       MIX_MAX_VOLUME));
}

void AudioMixer::setMuted(bool muted) {
    if (!opened_) return;
    if (muted)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void AudioMixer::stop(const AudioSource& source) {
    if (!opened_) return;
    std::erase_if(waitingTunes_, [&](const WaitingTune& w) { return w.source == &source; });
    for (int c = 0; c < kChannels; ++c)
        if (channelOwner_[c] == &source) {
            Mix_HaltChannel(c);
            channelOwner_[c] = nullptr;
        }
}

}  // namespace dustup
