#include "platform/media/SoundParams.h"

#include <cmath>
#include <sstream>

namespace dustup {

namespace {

// "C4", "F#5", "Bb3" to Hz (A4 = 440); "r" or "-" is a rest (0). False for anything else.
bool noteFrequency(const std::string& name, float& hz) {
    if (name == "r" || name == "-") {
        hz = 0;
        return true;
    }
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return false;
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        semitone += 1, ++i;
    else if (name[i] == 'b')
        semitone -= 1, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    int octave = name[i] - '0';
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    hz = 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
    return true;
}

constexpr float kMaxSoundSeconds = 60;

bool readFloat(std::istringstream& in, float& v) { return static_cast<bool>(in >> v); }

// A comment starts a line or follows a space; "C#5" is a note.
void dropComment(std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.resize(i);
            return;
        }
}

// Each reader below takes the rest of its line: "" when taken, otherwise the problem.

std::string readWave(std::istringstream& in, SoundParams& p) {
    std::string w;
    in >> w;
    if (w == "square")
        p.wave = Waveform::Square;
    else if (w == "sine")
        p.wave = Waveform::Sine;
    else if (w == "triangle")
        p.wave = Waveform::Triangle;
    else if (w == "saw")
        p.wave = Waveform::Saw;
    else if (w == "noise")
        p.wave = Waveform::Noise;
    else
        return "unknown wave '" + w + "' (square, sine, triangle, saw, noise)";
    return {};
}

// "frequency 880" or "frequency 880 220" for a sweep.
std::string readFrequency(std::istringstream& in, SoundParams& p) {
    if (!readFloat(in, p.startFrequency)) return "frequency needs a number";
    if (!readFloat(in, p.endFrequency)) p.endFrequency = p.startFrequency;
    if (p.startFrequency <= 0 || p.endFrequency <= 0) return "frequencies must be positive";
    return {};
}

// "notes C5:1 E5:0.5 r:0.5"; a note without ":beats" lasts one beat.
std::string readNotes(std::istringstream& in, SoundParams& p) {
    std::string token;
    while (in >> token) {
        SoundNote n;
        std::string name = token;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            name = token.substr(0, colon);
            try {
                n.beats = std::stof(token.substr(colon + 1));
            } catch (...) {
                return "bad beats in note '" + token + "'";
            }
            if (n.beats <= 0) return "beats must be positive in note '" + token + "'";
        }
        if (!noteFrequency(name, n.frequency)) return "bad note '" + name + "'";
        p.notes.push_back(n);
    }
    return {};
}

// A setting of one number that must not be negative.
std::string readNumber(const std::string& key, std::istringstream& in, SoundParams& p) {
    float* target = key == "attack"    ? &p.attack
                    : key == "sustain" ? &p.sustain
                    : key == "decay"   ? &p.decay
                    : key == "volume"  ? &p.volume
                    : key == "noise"   ? &p.noise
                    : key == "duty"    ? &p.duty
                    : key == "tempo"   ? &p.tempo
                                       : nullptr;
    if (!target) return "unknown setting '" + key + "'";
    if (!readFloat(in, *target)) return key + " needs a number";
    if (*target < 0) return key + " must not be negative";
    return {};
}

std::string readSetting(const std::string& key, std::istringstream& in, SoundParams& p) {
    if (key == "wave") return readWave(in, p);
    if (key == "frequency") return readFrequency(in, p);
    if (key == "vibrato") {
        if (!readFloat(in, p.vibratoDepth) || !readFloat(in, p.vibratoRate))
            return "vibrato needs a depth in semitones and a rate in Hz";
        return {};
    }
    if (key == "notes") return readNotes(in, p);
    return readNumber(key, in, p);
}

// What the settings must make together.
std::string checkSound(const SoundParams& p) {
    if (p.tempo <= 0) return "tempo must be positive";
    if (p.volume > 1 || p.noise > 1 || p.duty > 1) return "volume, noise and duty lie within 0..1";
    if (p.duration() <= 0) return "the sound has no length";
    // Sounds are synthesised whole when loaded: a longer one would take memory by the minute.
    if (!(p.duration() <= kMaxSoundSeconds)) return "the sound lasts longer than 60 s";
    return {};
}

}  // namespace

float SoundParams::duration() const {
    // Without notes the length is that of the envelope alone; with notes, attack and sustain do
    // not count towards it. Three beats at tempo 120 last 1.5 s, plus the decay.
    if (notes.empty()) return attack + sustain + decay;
    float beats = 0;
    for (const SoundNote& n : notes) beats += n.beats;
    // The last note's decay rings on after its beats.
    return beats * 60.0f / tempo + decay;
}

bool parseSoundParams(const std::string& text, SoundParams& out, std::string& error) {
    SoundParams p;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        error = "line " + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        dropComment(line);
        std::istringstream in(line);
        std::string key;
        if (!(in >> key)) continue;
        if (std::string e = readSetting(key, in, p); !e.empty()) return fail(e);
        std::string extra;
        if (key != "notes" && in >> extra) return fail("unexpected '" + extra + "' after " + key);
    }
    if (std::string e = checkSound(p); !e.empty()) return fail(e);
    out = std::move(p);
    return true;
}

}  // namespace dustup
