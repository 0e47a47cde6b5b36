#include "session/SceneFileEdit.h"

#include <algorithm>
#include <charconv>

namespace dustup {

namespace {

const JsonValue* namedIn(const JsonValue* list, std::string_view name) {
    if (!list || !list->isArray()) return nullptr;
    for (const JsonValue& o : list->items) {
        const JsonValue* n = o.get("name");
        if (o.isObject() && n && n->isString() && n->text == name) return &o;
    }
    return nullptr;
}

// The shortest text that reads back as the same float ("2.4", not "2.4000000953674316").
std::string number(float v) {
    if (v == 0) v = 0;  // no "-0"
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

struct Splice {
    std::size_t begin, end;
    std::string text;
};

}  // namespace

const JsonValue* objectInFile(const JsonValue& scene, const std::string& path) {
    const JsonValue* list = scene.get("objects");
    const JsonValue* found = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = std::min(path.find('/', start), path.size());
        found = namedIn(list, std::string_view(path).substr(start, slash - start));
        if (!found) return nullptr;
        list = found->get("children");
        start = slash + 1;
    }
    return found;
}

std::string editablePath(const JsonValue& scene, const std::string& path) {
    std::string best;
    for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
        std::string start = path.substr(0, end);
        if (!objectInFile(scene, start)) break;
        best = start;
        if (end == std::string::npos) break;
    }
    return best;
}

bool rewritePositions(const std::string& text, const std::vector<PositionEdit>& edits, std::string& out,
                      std::string& error) {
    JsonValue scene;
    JsonError parseError;
    if (!parseJson(text, scene, parseError)) {
        error = "line " + std::to_string(parseError.line) + ": " + parseError.message;
        return false;
    }
    std::vector<Splice> splices;
    for (const PositionEdit& e : edits) {
        const JsonValue* object = objectInFile(scene, e.path);
        if (!object || object->members.empty()) {
            error = "no object '" + e.path + "' in the file";
            return false;
        }
        const JsonValue* old = object->get("position");
        bool withZ = old && old->isArray() && old->items.size() == 3;
        std::string value =
            "[" + number(e.position.x) + ", " + number(e.position.y) + (withZ ? ", " + number(e.position.z) : "") + "]";
        if (old)
            splices.push_back({old->begin, old->end, value});
        else
            splices.push_back(
                {object->members.front().value.end, object->members.front().value.end, ", \"position\": " + value});
    }
    // From the end of the file back, so that each splice leaves the places of the others.
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.begin > b.begin; });
    out = text;
    for (const Splice& s : splices) out.replace(s.begin, s.end - s.begin, s.text);
    return true;
}

}  // namespace dustup
