#include "frontend/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace dustup {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A small fixed generator, so that the same file always gives the same noise.
struct NoiseSource {
    std::uint32_t state = 0x2545F491u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// One period's value at phase in [0, 1).
float oscillator(Waveform wave, float phase, float duty, NoiseSource& noise) {
    switch (wave) {
        case Waveform::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
        case Waveform::Noise:
            return noise.next();
    }
    return 0;
}

// Attack, hold, decay: 0..1 at time t of a voice held for `hold` seconds.
float envelope(const SoundParams& p, float hold, float t) {
    if (t < p.attack) return p.attack > 0 ? t / p.attack : 1.0f;
    t -= p.attack;
    if (t < hold) return 1.0f;
    t -= hold;
    if (t < p.decay) return 1.0f - t / p.decay;
    return 0.0f;
}

// Adds one voice, `hold` seconds at full volume, starting at sample `start`.
void addVoice(const SoundParams& p, float startHz, float endHz, float hold, std::size_t start, std::vector<float>& mix,
              int sampleRate, NoiseSource& noise) {
    float length = p.attack + hold + p.decay;
    std::size_t count = static_cast<std::size_t>(length * static_cast<float>(sampleRate));
    float phase = 0;
    // Noise waves step at the tone's frequency, which gives them a pitch.
    float held = noise.next();
    for (std::size_t i = 0; i < count && start + i < mix.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float along = length > 0 ? t / length : 0;
        float hz = startHz + (endHz - startHz) * along;
        if (p.vibratoDepth > 0) hz *= std::pow(2.0f, p.vibratoDepth * std::sin(kTwoPi * p.vibratoRate * t) / 12.0f);
        float before = phase;
        phase += hz / static_cast<float>(sampleRate);
        phase -= std::floor(phase);
        float tone;
        if (p.wave == Waveform::Noise) {
            if (phase < before) held = noise.next();
            tone = held;
        } else {
            tone = oscillator(p.wave, phase, p.duty, noise);
        }
        float sample = tone * (1.0f - p.noise) + noise.next() * p.noise;
        mix[start + i] += sample * envelope(p, hold, t) * p.volume;
    }
}

}  // namespace

std::vector<std::int16_t> synthesise(const SoundParams& p, int sampleRate) {
    std::vector<float> mix(static_cast<std::size_t>(p.duration() * static_cast<float>(sampleRate)) + 1, 0.0f);
    NoiseSource noise;
    if (p.notes.empty()) {
        addVoice(p, p.startFrequency, p.endFrequency, p.sustain, 0, mix, sampleRate, noise);
    } else {
        // Each note sweeps by the same ratio as the voice's own sweep.
        float sweep = p.endFrequency / p.startFrequency;
        float beat = 60.0f / p.tempo;
        float at = 0;
        for (const SoundNote& n : p.notes) {
            float seconds = n.beats * beat;
            if (n.frequency > 0) {
                float hold = std::max(0.0f, seconds - p.attack);
                addVoice(p, n.frequency, n.frequency * sweep, hold,
                         static_cast<std::size_t>(at * static_cast<float>(sampleRate)), mix, sampleRate, noise);
            }
            at += seconds;
        }
    }
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 32000.0f);
    return out;
}

}  // namespace dustup
