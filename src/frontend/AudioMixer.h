#pragma once
// Sound for the window build: every sound file under content/sounds is synthesised when the
// mixer opens, and each audio source plays on a channel of its own, so that play() restarts a
// cue while different cues sound together.
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/media/AudioSource.h"

struct Mix_Chunk;

namespace dustup {

class AudioMixer : public AudioOutput {
public:
    // Opens the sound device; `opened()` is false (and `error()` says why) when there is none.
    explicit AudioMixer(const std::filesystem::path& contentRoot);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool opened() const { return opened_; }
    const std::string& error() const { return error_; }
    int loadedSounds() const { return static_cast<int>(byPath_.size()); }

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;

private:
    static constexpr int kChannels = 24;

    Mix_Chunk* chunkFor(const AudioClip& clip);
    Mix_Chunk* makeChunk(const std::string& text, const std::string& path);
    int channelFor(const AudioSource& source);

    bool opened_ = false;
    std::string error_;
    std::vector<Mix_Chunk*> owned_;
    std::map<std::string, Mix_Chunk*> byPath_;
    std::unordered_map<const AudioClip*, Mix_Chunk*> byClip_;
    const AudioSource* channelOwner_[kChannels] = {};
    int nextChannel_ = 0;
};

}  // namespace dustup
