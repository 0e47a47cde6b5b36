#pragma once
// The editor's writing of a scene file: the objects changed get their new members written in
// place, the objects removed lose their entries, and every other byte of the file stays as it was.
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

// One change to an object of the file: the member `key` ("rotation", "position") given the
// JSON text `value`, or, with no key, the object's entry taken out of its list.
struct ObjectEdit {
    std::string path;
    std::string key;
    std::string value;
};

// One field of a component written: the `nth` component of kind `kind` on the object at `path`
// (counting from 0) gets `value` (JSON text) in its "fields"; on an object placed from a template
// the value goes into the instance's override of that kind, made when there is none.
struct FieldEdit {
    std::string path;
    std::string kind;
    int nth = 0;
    std::string field;
    std::string value;
};

// The object of a parsed scene file at `path`, or null: top-level objects by name, then their
// "children"; an object placed from a template has no children of its own in the file.
const JsonValue* objectInFile(const JsonValue& scene, const std::string& path);

// The longest start of `path` that names an object of the file: what an editor may change of a
// runtime object ("Good/GunHand/Pistol" comes from the template placed as "Good").
std::string editablePath(const JsonValue& scene, const std::string& path);

// The shortest text that reads back as the same float ("2.4", not "2.4000000953674316").
std::string shortestNumber(float v);

// The edit's "position" as the file would have it: [x, y], or [x, y, z] where it gave a z.
std::string positionValue(const JsonValue& scene, const PositionEdit& edit);

// `text` (a scene file) with each edit's "position" written in place of the old one, or, where
// the object has none, added after its first member; its z is kept when the file gave one.
// False, with `error`, when the text does not parse or an edit names no object of it.
bool rewritePositions(const std::string& text, const std::vector<PositionEdit>& edits, std::string& out,
                      std::string& error);

// `text` with each edit made: a member written over the old value or added after the object's
// first member; an entry taken out with the comma that joined it to its neighbour; a field
// written over its value or added to the component's "fields". Edits of objects inside one taken
// out are passed over. False, with `error`, as rewritePositions, or when a field edit names a
// component the file does not give there.
bool rewriteObjects(const std::string& text, const std::vector<ObjectEdit>& edits, std::string& out, std::string& error,
                    const std::vector<FieldEdit>& fields = {});

// `text` with `entries` (each an object's JSON text) added at the end of the file's "objects",
// each on a line of its own indented as the last one there. False, with `error`, when the
// text does not parse or has no list of objects.
bool appendObjects(const std::string& text, const std::vector<std::string>& entries, std::string& out,
                   std::string& error);

}  // namespace dustup
