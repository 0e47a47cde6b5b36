#pragma once
// `dustup schema`: the JSON Schema of scene and template files, made from the kind registry,
// for text editors that complete and check level data.
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>

namespace dustup {

// Every kind with its fields (type, range, enumeration names, the kind a reference names), the
// object and override keys and the tags level data may give.
nlohmann::json levelDataSchema();

// Writes the schema to `out`; returns the exit code.
int runSchema(std::ostream& out);

}  // namespace dustup
