#pragma once
// The parameter text of a synthesised sound (see docs/sounds.md): an effect (waveform, frequency
// sweep, envelope, noise, vibrato) or a tune (a note list played with such an effect voice).
// The audio output turns it into samples; the asset store reads its length from it.
#include <string>
#include <vector>

namespace dustup {

enum class Waveform { Square, Sine, Triangle, Saw, Noise };

struct SoundNote {
    float frequency = 0;  // Hz; 0 is a rest
    float beats = 1;
};

struct SoundParams {
    Waveform wave = Waveform::Square;
    float startFrequency = 440;  // Hz at the start of the sound (of each note, in a tune)
    float endFrequency = 440;    // Hz at its end: a linear sweep in between
    float attack = 0.01f;        // seconds rising to full volume
    float sustain = 0.1f;        // seconds held at full volume
    float decay = 0.1f;          // seconds falling to silence
    float volume = 0.5f;         // 0..1
    float noise = 0;             // 0..1 share of white noise mixed into the tone
    float duty = 0.5f;           // share of a square wave's period spent high
    float vibratoDepth = 0;      // semitones
    float vibratoRate = 0;       // Hz
    // A tune: when notes are given, each note plays the voice above for its beats, and the
    // envelope's hold stretches to fill the note.
    float tempo = 120;  // beats per minute
    std::vector<SoundNote> notes;

    // Seconds from the first sample to the last.
    float duration() const;
};

// Reads parameter text; on failure returns false and sets `error` to "line N: message".
bool parseSoundParams(const std::string& text, SoundParams& out, std::string& error);

}  // namespace dustup
