#include "platform/base/TextFile.h"

#include <fstream>
#include <sstream>

namespace dustup {

bool readTextFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace dustup
