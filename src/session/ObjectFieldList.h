#pragma once
// The scene editor's field list: the selected object's components and their fields, from the kind
// registry, as lines of text, one of them chosen; a field is edited by typing its new value.
// It knows no keys or pictures: the editor passes it what the keyboard gives and draws its lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Field.h"

namespace dustup {

class Component;
class Object;
class ValueScope;

// A field of a component on an object, and a value for it as JSON text.
struct FieldChange {
    std::string path;  // the object's path
    std::string kind;  // the component's kind; the `nth` of that kind on the object (from 0)
    int nth = 0;
    std::string field;
    std::string value;
};

// The field's value as JSON text: numbers in their shortest form, references as paths.
std::string fieldValueText(const FieldInfo& f, const Component& c);
// Whether the field list edits fields of this type (lists, press actions and controllers it only shows).
bool editableField(FieldType type);
// The component `change` names on `object`, or null.
Component* changedComponent(const Object& object, const FieldChange& change);
// Writes the change's value into the running object; the problem, or "" when it was taken.
std::string applyFieldChange(Object& object, const FieldChange& change, ValueScope& scope);

class ObjectFieldList {
public:
    // The rows of `object` (null: none), the first field chosen.
    void show(Object* object, const std::string& path);
    // The values read again, after a change made from outside (an undo).
    void refresh();

    // "Kind" headers and "  field: value" rows; the chosen one marked by `chosen()`.
    const std::vector<std::string>& lines() const { return lines_; }
    int chosen() const { return chosen_; }
    bool typing() const { return typing_; }
    const std::string& typed() const { return typed_; }

    // Up and down through the fields (headers passed over).
    void choose(int by);
    // Enter: starts typing into the chosen field (a switch is turned at once), or, while typing,
    // ends it. Returns the change to make, if any.
    std::optional<FieldChange> enter();
    // Typing starts from the value shown: the first letter typed replaces it, a Backspace
    // first amends it.
    void type(std::string_view text);
    void erase();  // the last letter
    void cancel();

private:
    struct Row {
        Component* component = nullptr;  // null for a header
        const FieldInfo* field = nullptr;
        int nth = 0;
    };
    std::string line(const Row& row) const;
    // The typed text as JSON: texts, names and paths quoted; "" when it is no value.
    std::string typedValue(const Row& row) const;
    FieldChange change(const Row& row, std::string value) const;

    Object* object_ = nullptr;
    std::string path_;
    std::vector<Row> rows_;
    std::vector<std::string> lines_;
    int chosen_ = -1;
    bool typing_ = false;
    std::string typed_;
    bool fresh_ = false;  // nothing typed yet since the value was shown
};

}  // namespace dustup
