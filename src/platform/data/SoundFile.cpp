/*
 * Checks a WAV or Ogg Vorbis sound held in memory and measures its length. The bytes reach
 * libsndfile through five callbacks over a read position, so no file on disk is needed. The
 * header's format, channels, rate and length are tested first, and only a sound that passes is
 * decoded to its end. Without DUSTUP_ARTIST_FILES every sound is refused with a message.
 */
#include "platform/data/SoundFile.h"

#include <algorithm>
#include <vector>

#ifdef DUSTUP_ARTIST_FILES
#include <sndfile.h>
#endif

namespace dustup {

#ifdef DUSTUP_ARTIST_FILES

namespace {

// The file's bytes as the library's virtual file.
struct MemoryFile {
    // A reference, not a copy: the string must outlive the open sound handle.
    const std::string& bytes;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// Moving to the very end is allowed, past it is not, and a refused move leaves the position alone.
// With 100 bytes, -4 from SEEK_END gives 96, while +1 gives -1.
sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? memoryLength(user) : 0;
    sf_count_t to = base + offset;
    if (to < 0 || to > memoryLength(user)) return -1;
    return m->at = to;
}

// Gives what is left when less remains than was asked: at 96 of 100 bytes, a request for 10 copies
// 4 and the next returns 0.
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    auto* m = static_cast<MemoryFile*>(user);
    sf_count_t n = std::min(count, memoryLength(user) - m->at);
    if (n <= 0) return 0;
    std::copy_n(m->bytes.data() + m->at, n, static_cast<char*>(out));
    m->at += n;
    return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

bool wantedFormat(int format) {
    int major = format & SF_FORMAT_TYPEMASK, sub = format & SF_FORMAT_SUBMASK;
    if (major == SF_FORMAT_OGG) return sub == SF_FORMAT_VORBIS;
    return major == SF_FORMAT_WAV && (sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 ||
                                      sub == SF_FORMAT_PCM_32 || sub == SF_FORMAT_FLOAT);
}

// Every frame decoded; false when the file ends before the frames its header promised.
bool decodesWhole(SNDFILE* file, const SF_INFO& info) {
    // A frame holds one sample for each channel, so stereo needs 8192 floats for 4096 frames.
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t total = 0;
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;) total += got;
    // The loop stops at 0 both at the end and on a decoding error, so both the error and the count
    // are tested.
    return sf_error(file) == SF_ERR_NO_ERROR && total == info.frames;
}

}  // namespace

bool measureSoundFile(const std::string& bytes, float& seconds, std::string& error) {
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile memory{bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        // There is no handle to ask yet; a null one gives the error of the failed open.
        error = std::string("not a WAV or Ogg Vorbis sound (") + sf_strerror(nullptr) + ")";
        return false;
    }
    // For refusals once the file is open: closes the handle, which each way out must do exactly
    // once.
    auto refuse = [&](std::string why) {
        sf_close(file);
        error = std::move(why);
        return false;
    };
    if (!wantedFormat(info.format)) return refuse("a sound file must be WAV (PCM or float) or Ogg Vorbis");
    if (info.channels < 1 || info.channels > kMaxSoundChannels) return refuse("a sound has one or two channels");
    if (info.samplerate < kMinSoundRate || info.samplerate > kMaxSoundRate)
        return refuse("sample rate " + std::to_string(info.samplerate) + " Hz; from " + std::to_string(kMinSoundRate) +
                      " to " + std::to_string(kMaxSoundRate));
    // The rate is already known to be at least kMinSoundRate, so this never divides by zero: 44100
    // frames at 22050 Hz last 2 seconds.
    double length = static_cast<double>(info.frames) / info.samplerate;
    if (info.frames <= 0 || length > kMaxSoundSeconds)
        return refuse("a sound lasts more than 0 and at most " + std::to_string(static_cast<int>(kMaxSoundSeconds)) +
                      " seconds");
    // Comes last because it costs most; the limits above bound how much is decoded.
    if (!decodesWhole(file, info)) return refuse("broken sound: it ends before its last sample");
    sf_close(file);
    seconds = static_cast<float>(length);
    return true;
}

#else

bool measureSoundFile(const std::string&, float&, std::string& error) {
    error = "WAV and Ogg sounds are read by the desktop builds only";
    return false;
}

#endif

}  // namespace dustup
