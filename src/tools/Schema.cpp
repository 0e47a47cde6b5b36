/*
 * Builds one JSON Schema for level files from the registered kinds and writes it out as text.
 * Small helpers make the recurring shapes (bounded numbers, lists, paths), fieldSchema picks one
 * for each field type, and kindFields gathers a kind's fields into one definition. levelDataSchema
 * puts these under "$defs" beside the object, component and override shapes, which point at each
 * other through "$ref", so objects can nest to any depth. The "$ref" strings and the "$defs" keys
 * must therefore be changed together.
 */
#include "tools/Schema.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/data/FieldValue.h"

namespace dustup {

namespace {

using nlohmann::json;

// Both bounds are inclusive. They are doubles even for an integer, so a range of 0 to 100 prints
// as 0.0 and 100.0; a double holds the limits of a 32-bit int exactly.
json numberSchema(const char* type, double min, double max) {
    return {{"type", type}, {"minimum", min}, {"maximum", max}};
}

// Numbers: the field's own range, else its type's.
json rangedNumber(const FieldInfo& f, bool whole) {
    if (f.ranged) return numberSchema(whole ? "integer" : "number", f.min, f.max);
    if (whole) return numberSchema("integer", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return numberSchema("number", -kLevelNumberLimit, kLevelNumberLimit);
}

// Sets no length limits, so an empty list passes.
json listOf(json item) { return {{"type", "array"}, {"items", std::move(item)}}; }

json pathOrNull() { return {{"type", {"string", "null"}}}; }

// Null passes as well, through pathOrNull. "kind" may be left out of the object form, and its name
// is not checked against targetKind here: that name only reaches the description.
json componentReference(const FieldInfo& f) {
    json named = {{"type", "object"},
                  {"properties", {{"object", {{"type", "string"}}}, {"kind", {{"type", "string"}}}}},
                  {"required", {"object"}},
                  {"additionalProperties", false}};
    return {{"description", "a " + f.targetKind + ": an object path, or {\"object\", \"kind\"}"},
            {"anyOf", {pathOrNull(), named}}};
}

// Schema patterns are not anchored by themselves: "\\.json$" tests only the ending, so folders
// before the file name pass.
json assetPath(const char* pattern, const char* what) {
    return {{"type", "string"}, {"pattern", pattern}, {"description", what}};
}

// The shapes of the two structured values; their inner names are checked by the loader.
json pressActions() {
    json action = {
        {"type", "object"},
        {"properties",
         {{"object", {{"type", "string"}}}, {"kind", {{"type", "string"}}}, {"operation", {{"type", "string"}}}}},
        {"required", {"object", "kind", "operation"}},
        {"additionalProperties", false}};
    return listOf(action);
}

// Only "states" is required, and within a state only "name". A frameRate of 0 fails because its
// minimum is exclusive, while an event's frame may be 0.
json animatorController() {
    json state = {
        {"type", "object"},
        {"properties",
         {{"name", {{"type", "string"}}},
          {"frames", listOf({{"type", "string"}})},
          {"sprite", {{"type", "string"}}},
          {"frameRate", {{"type", "number"}, {"exclusiveMinimum", 0}}},
          {"loop", {{"type", "boolean"}}},
          {"events", listOf({{"type", "object"},
                             {"properties",
                              {{"frame", {{"type", "integer"}, {"minimum", 0}}}, {"operation", {{"type", "string"}}}}},
                             {"required", {"frame", "operation"}},
                             {"additionalProperties", false}})}}},
        {"required", {"name"}},
        {"additionalProperties", false}};
    // "is" may be left out; the other three keys may not.
    json transition = {{"type", "object"},
                       {"properties",
                        {{"from", {{"type", "string"}}},
                         {"to", {{"type", "string"}}},
                         {"when", {{"type", "string"}}},
                         {"is", {{"type", "boolean"}}}}},
                       {"required", {"from", "to", "when"}},
                       {"additionalProperties", false}};
    return {{"type", "object"},
            {"properties",
             {{"entry", {{"type", "string"}}}, {"states", listOf(state)}, {"transitions", listOf(transition)}}},
            {"required", {"states"}},
            {"additionalProperties", false}};
}

// The range holds for each element alike, and both counts are inclusive: with 2 and 3, [1, 2] and
// [1, 2, 3] pass but [1] does not.
json vectorOf(double min, double max, int least, int most) {
    return {{"type", "array"}, {"items", numberSchema("number", min, max)}, {"minItems", least}, {"maxItems", most}};
}

json fieldSchema(const FieldInfo& f) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a newly added field type.
    switch (f.type) {
        case FieldType::Bool:
            return {{"type", "boolean"}};
        case FieldType::Int:
            return rangedNumber(f, true);
        case FieldType::Float:
            return rangedNumber(f, false);
        case FieldType::String:
            return {{"type", "string"}};
        case FieldType::Vec3:
            return vectorOf(f.ranged ? f.min : -kLevelNumberLimit, f.ranged ? f.max : kLevelNumberLimit, 2, 3);
        // Three or four numbers from 0 to 1, or "#" with six or eight hex digits: "#ff8800"
        // passes, "#f80" does not.
        case FieldType::Color:
            return {{"anyOf",
                     {vectorOf(0, 1, 3, 4), {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}}}};
        case FieldType::Enum:
            return {{"enum", f.enumNames}};
        case FieldType::ObjectRef:
            return pathOrNull();
        case FieldType::ComponentRef:
            return componentReference(f);
        // Entries must be strings, whereas a ComponentList also takes null entries, since
        // componentReference allows them.
        case FieldType::ObjectList:
            return listOf({{"type", "string"}});
        case FieldType::ComponentList:
            return listOf(componentReference(f));
        case FieldType::Template:
            return assetPath("\\.json$", "a template file under content/");
        case FieldType::TemplateList:
            return listOf(assetPath("\\.json$", "a template file under content/"));
        // The optional suffix picks a frame: both "crate.png" and "crate.png:2" match.
        case FieldType::Sprite:
            return assetPath("\\.(sprite|png)(:[0-9]+)?$", "a sprite file (text or PNG) under content/, :frame");
        case FieldType::AudioClip:
            return assetPath("\\.(sound|wav|ogg)$", "a sound file (synthesised, WAV or Ogg) under content/");
        case FieldType::Font:
            return {{"type", "string"}};
        case FieldType::PressActions:
            return pressActions();
        case FieldType::AnimatorController:
            return animatorController();
        case FieldType::Count:
            break;
    }
    // An empty schema accepts any value.
    return json::object();
}

// No field is required, so level data may leave any out, but a misspelt field name is rejected.
json kindFields(const Kind& kind) {
    json properties = json::object();
    for (const FieldInfo& f : kind.fields) properties[f.name] = fieldSchema(f);
    return {{"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
}

// For a component or an override: its "fields" are those of the kind it names.
json fieldsByKind() {
    // Each kind adds an if/then pair. The "if" must require "kind", because "properties" alone
    // also holds when the key is absent: an override that only adds children would then match
    // every kind at once, and its "fields" would be held to all of them. With the key present,
    // only the pair whose name equals it applies its "then".
    json cases = json::array();
    for (const Kind* k : Kind::all())
        cases.push_back({{"if", {{"properties", {{"kind", {{"const", k->name}}}}}, {"required", {"kind"}}}},
                         {"then", {{"properties", {{"fields", {{"$ref", "#/$defs/kind." + k->name}}}}}}}});
    return cases;
}

json kindNames() {
    json names = json::array();
    for (const Kind* k : Kind::all()) names.push_back(k->name);
    return names;
}

// "fields" is declared here as a bare object although fieldsByKind describes it in full:
// "additionalProperties" looks only at the "properties" beside it, not inside "allOf", so without
// this entry every "fields" key would be refused.
json componentSchema() {
    return {{"type", "object"},
            {"properties",
             {{"kind", {{"enum", kindNames()}}}, {"enabled", {{"type", "boolean"}}}, {"fields", {{"type", "object"}}}}},
            {"required", {"kind"}},
            {"additionalProperties", false},
            {"allOf", fieldsByKind()}};
}

// An override must have exactly one of "kind", "components" and "children"; giving two of them
// fails the "oneOf", as does giving none.
json overrideSchema() {
    return {{"type", "object"},
            {"properties",
             {{"object", {{"type", "string"}}},
              {"kind", {{"enum", kindNames()}}},
              {"fields", {{"type", "object"}}},
              {"enabled", {{"type", "boolean"}}},
              {"components", listOf({{"$ref", "#/$defs/component"}})},
              {"children", listOf({{"$ref", "#/$defs/object"}})},
              {"before", {{"type", "string"}}}}},
            {"oneOf", {{{"required", {"kind"}}}, {{"required", {"components"}}}, {{"required", {"children"}}}}},
            {"additionalProperties", false},
            {"allOf", fieldsByKind()}};
}

json objectSchema() {
    // The name of a default-constructed tag and the main camera's are put in first, then those in
    // tags::all; any other tag in level data is rejected.
    json tags = {Tag().name(), mainCameraTag().name()};
    for (const Tag* t : tags::all) tags.push_back(t->name());
    json vector = vectorOf(-kLevelNumberLimit, kLevelNumberLimit, 2, 3);
    // An object needs a "name", an "instance" or both. The name pattern refuses an empty name and
    // one with a slash.
    return {{"type", "object"},
            {"properties",
             {{"name", {{"type", "string"}, {"pattern", "^[^/]+$"}}},
              {"tag", {{"enum", tags}}},
              {"active", {{"type", "boolean"}}},
              {"position", vector},
              {"rotation", numberSchema("number", -kLevelNumberLimit, kLevelNumberLimit)},
              {"scale", vector},
              {"components", listOf({{"$ref", "#/$defs/component"}})},
              {"children", listOf({{"$ref", "#/$defs/object"}})},
              {"instance", assetPath("\\.json$", "a template file under content/")},
              {"overrides", listOf({{"$ref", "#/$defs/override"}})}}},
            {"anyOf", {{{"required", {"name"}}}, {{"required", {"instance"}}}}},
            {"additionalProperties", false}};
}

}  // namespace

json levelDataSchema() {
    json defs = {{"object", objectSchema()}, {"component", componentSchema()}, {"override", overrideSchema()}};
    // The "kind." prefix must match the reference built in fieldsByKind, and it keeps a kind's
    // name from colliding with "object", "component" or "override".
    for (const Kind* k : Kind::all()) defs["kind." + k->name] = kindFields(*k);
    // A scene holds a list under "objects", a template file a single "object". Each shape requires
    // its own key and refuses others, so no document can match both, as the "oneOf" below demands.
    json scene = {{"type", "object"},
                  {"properties", {{"objects", listOf({{"$ref", "#/$defs/object"}})}}},
                  {"required", {"objects"}},
                  {"additionalProperties", false}};
    json templateFile = {{"type", "object"},
                         {"properties", {{"object", {{"$ref", "#/$defs/object"}}}}},
                         {"required", {"object"}},
                         {"additionalProperties", false}};
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Dustup level data: a scene or a template file"},
            {"oneOf", {scene, templateFile}},
            {"$defs", defs}};
}

int runSchema(std::ostream& out) {
    out << levelDataSchema().dump(1) << "\n";
    return 0;
}

}  // namespace dustup
