#pragma once
// Values of registered fields as level data writes them (JSON) and as the tools read them.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/base/Assets.h"
#include "platform/core/Kind.h"
#include "platform/data/JsonText.h"

namespace dustup {

class AssetStore;
class Component;
class Object;

// Where the names inside a value are looked up: the objects of the file (or of the running
// scene), its templates and the content's assets.
class ValueScope {
public:
    virtual ~ValueScope() = default;
    // An object by its path from the top ("Canvas/PausePanel"); null when there is none.
    virtual Object* object(std::string_view path) = 0;
    // "; did you mean 'Canvas/PausePanel'?" for a path that names no object, when one is close.
    virtual std::string objectHint(std::string_view) { return {}; }
    // "the scene" or "the template", for messages.
    virtual const char* where() const = 0;
    // A template file by its path under the content folder; empty with `error` on failure.
    virtual TemplateRef templateAt(std::string_view path, std::string& error) = 0;
    virtual AssetStore& assets() = 0;
};

// Every float that level data gives (field values and transforms) lies within ±this, so that
// sums and products of them stay finite in a float; narrower ranges are set per field.
constexpr double kLevelNumberLimit = 1e6;

// "" when `v` is a number from `min` to `max`; otherwise the problem, as
// "expected a number from MIN to MAX, got V".
std::string numberWithin(const JsonValue& v, double min, double max);
// A number as messages show it: whole numbers in full, others to nine digits.
std::string numberText(double x);
// The same for a list of `minCount` to `maxCount` numbers written as `shape` ("[x, y] or [x, y, z]"),
// read into `out` when all are taken.
std::string numbersWithin(const JsonValue& v, std::size_t minCount, std::size_t maxCount, double min, double max,
                          const char* shape, float* out);

// The component on `object` of the kind named `kind` (that kind or one derived from it).
Component* componentOfKind(const Object& object, std::string_view kind);

// Writes `value` into field `f` of `c`. Returns the problem, or "" when the value was taken.
std::string writeField(const FieldInfo& f, Component& c, const JsonValue& value, ValueScope& scope);

// The field's current value as JSON: references as object paths, assets as their paths.
nlohmann::json readField(const FieldInfo& f, const Component& c);

// Whether a reference field holds nothing (for fields that level data must give).
bool fieldIsEmpty(const FieldInfo& f, const Component& c);

}  // namespace dustup
