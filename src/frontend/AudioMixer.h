#pragma once
// Sound for the window build: a sound file is synthesised when it first plays (once for its path),
// and each audio source plays on a channel of its own, so that play() restarts a cue while
// different cues sound together.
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
    AudioMixer();
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool opened() const { return opened_; }
    const std::string& error() const { return error_; }
    // The sound files synthesised so far.
    int loadedSounds() const { return static_cast<int>(byPath_.size()); }

    void play(const AudioSource& source) override;
    void stop(const AudioSource& source) override;
    // At a frame's start: makes and starts the tunes asked for before the last frame was shown.
    void startWaitingTunes();

    // The player's volumes, 0 to 1: music (the tunes) and effects (every other sound). Sounds
    // already playing take them at once.
    void setVolumes(float music, float effects);
    // The content was read again: every sound stops and is made anew from the files.
    void reload();
    // Silences every channel (the window lost its focus) and resumes them.
    void setMuted(bool muted);

private:
    static constexpr int kChannels = 24;

    struct Sound {
        Mix_Chunk* chunk = nullptr;
        bool music = false;  // a tune
    };
    Sound soundFor(const AudioClip& clip);
    bool isUnmadeTune(const AudioClip& clip) const;
    void start(const AudioSource& source);
    float volumeOf(const Sound& sound) const { return sound.music ? musicVolume_ : effectsVolume_; }
    Sound makeSound(const std::string& text, const std::string& path);
    Sound loadRecording(const AudioClip& clip);
    int channelFor(const AudioSource& source);

    bool opened_ = false;
    std::string error_;
    std::vector<Mix_Chunk*> owned_;
    std::map<std::string, Sound> byPath_;
    struct WaitingTune {
        const AudioSource* source;
        bool aFrameShown;  // a frame has begun since it was asked for
    };
    std::vector<WaitingTune> waitingTunes_;  // asked to play before they were made
    std::unordered_map<const AudioClip*, Sound> byClip_;
    const AudioSource* channelOwner_[kChannels] = {};
    float channelVolume_[kChannels] = {};  // the source's own volume of what each channel plays
    bool channelMusic_[kChannels] = {};
    float musicVolume_ = 1, effectsVolume_ = 1;
    int nextChannel_ = 0;
};

}  // namespace dustup
