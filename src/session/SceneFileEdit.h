#pragma once
// The editor's writing of a scene file: the objects moved get their new "position" and every
// other byte of the file stays as it was.
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/data/JsonText.h"

namespace dustup {

// An object of the file by the names on its path ("Entrance/Crate"), and where it now stands,
// local to its parent.
struct PositionEdit {
    std::string path;
    Vec3 position;
};

// The object of a parsed scene file at `path`, or null: top-level objects by name, then their
// "children"; an object placed from a template has no children of its own in the file.
const JsonValue* objectInFile(const JsonValue& scene, const std::string& path);

// The longest start of `path` that names an object of the file: what an editor may change of a
// runtime object ("Good/GunHand/Pistol" comes from the template placed as "Good").
std::string editablePath(const JsonValue& scene, const std::string& path);

// `text` (a scene file) with each edit's "position" written in place of the old one, or, where
// the object has none, added after its first member; its z is kept when the file gave one.
// False, with `error`, when the text does not parse or an edit names no object of it.
bool rewritePositions(const std::string& text, const std::vector<PositionEdit>& edits, std::string& out,
                      std::string& error);

}  // namespace dustup
