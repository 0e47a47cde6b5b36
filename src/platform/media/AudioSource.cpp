/*
 * Keeps a source's playing state by the game clock and passes play and stop on to the world's
 * audio output if there is one, so isPlaying() answers the same without sound.
 */
#include "platform/media/AudioSource.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(AudioSource) {
    kind.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnCreate", &AudioSource::playOnCreate);
}

void AudioSource::play() {
    ++playCount_;
    playing_ = true;
    startedAt_ = world().time().clock();
    if (AudioOutput* out = world().audioOutput()) out->play(*this);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    if (AudioOutput* out = world().audioOutput()) out->stop(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // A loop, or a source without a clip, has no end of its own and counts as playing until
    // stop().
    if (loop || !clip) return true;
    return world().time().clock() - startedAt_ < clip->length;
}

void AudioSource::onEnterScene() {
    if (playOnCreate) play();
}

void AudioSource::onLeaveScene() { stop(); }

}  // namespace dustup
