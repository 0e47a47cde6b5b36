#pragma once
// `dustup replay FILE`: plays a recorded run again, headless (printing its outcome), with its
// state hashes checked, as the picture of one frame, or in a window at real speed; with a
// services server, the scores it submits go there, each with the replay up to its press.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace dustup {

struct ReplayOptions {
    std::string file;
    bool window = false;      // at real speed in a window: P pauses, '.' steps while paused, F 4x
    std::optional<int> shot;  // the picture of this frame (1-based) ...
    std::string out;          // ... into this PNG file
    bool check = false;       // compare the recorded state hashes, name the first second that parts
    bool force = false;       // play a replay of other content or another version all the same
    std::string servicesUrl;  // sign in to this services server and submit the run's scores there
};

// 0 when played (and, with --check, every hash matched); 1 when the replay parts from the
// recording or a picture cannot be made; 2 when the file cannot be used or is refused.
int replayCommand(const std::filesystem::path& content, const ReplayOptions& options, std::ostream& out,
                  std::ostream& err);

}  // namespace dustup
