#pragma once
// A sound source. play() starts its clip from the beginning, cutting off the same clip if it is
// still sounding; different sources sound together.
#include "platform/base/Assets.h"
#include "platform/core/Component.h"

namespace dustup {

class AudioSource;

// Where sound goes: the window build plays it, headless runs have none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(const AudioSource& source) = 0;
    virtual void stop(const AudioSource& source) = 0;
};

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool playOnCreate = false;

    void play();
    void stop();
    bool isPlaying() const;
    // How many times play() was called: the tests' ear.
    int playCount() const { return playCount_; }

protected:
    void onEnterScene() override;
    void onLeaveScene() override;

private:
    int playCount_ = 0;
    bool playing_ = false;
    float startedAt_ = 0;
};

}  // namespace dustup
