/*
 * Lists an object's components and fields as lines of text and turns typed input into a
 * FieldChange. show builds the rows, choose moves among them, and enter first opens a field for
 * typing, then closes it with a change. The list never writes to the object; applyFieldChange
 * does, finding the component again by kind and position. Rows keep bare pointers to components,
 * so show must be called again before the list is used once those components are gone.
 */
#include "session/ObjectFieldList.h"

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/data/FieldValue.h"
#include "session/SceneFileEdit.h"

namespace dustup {

namespace {

constexpr std::size_t kShownValue = 36;  // letters of a value shown that cannot be edited

// Writes a JSON array, so that the text shown for a vector or colour can be edited and parsed
// again.
std::string numbers(std::initializer_list<float> values) {
    std::string text = "[";
    for (float v : values) text += (text.size() > 1 ? ", " : "") + shortestNumber(v);
    return text + "]";
}

// Types whose value is typed as plain text and written as a JSON string.
bool typedAsText(FieldType type) {
    switch (type) {
        case FieldType::String:
        case FieldType::Enum:
        case FieldType::ObjectRef:
        case FieldType::ComponentRef:
        case FieldType::Template:
        case FieldType::Sprite:
        case FieldType::AudioClip:
        case FieldType::Font:
            return true;
        default:
            return false;
    }
}

bool isReference(FieldType type) { return type == FieldType::ObjectRef || type == FieldType::ComponentRef; }

}  // namespace

// Floats do not go through JSON here: 0.1 as a float, widened to double, would print as
// 0.10000000149011612.
std::string fieldValueText(const FieldInfo& f, const Component& c) {
    if (f.type == FieldType::Float) return shortestNumber(*static_cast<const float*>(f.at(c)));
    if (f.type == FieldType::Vec3) {
        const Vec3& v = *static_cast<const Vec3*>(f.at(c));
        return numbers({v.x, v.y, v.z});
    }
    if (f.type == FieldType::Color) {
        const Color& v = *static_cast<const Color*>(f.at(c));
        return numbers({v.r, v.g, v.b, v.a});
    }
    // The replace handler puts a substitute for bytes that are not UTF-8, on which dump would
    // otherwise throw.
    return readField(f, c).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool editableField(FieldType type) {
    return typedAsText(type) || type == FieldType::Bool || type == FieldType::Int || type == FieldType::Float ||
           type == FieldType::Vec3 || type == FieldType::Color;
}

// Counts among components of the same kind only, from 0: with kinds A, B, A, the change for A with
// nth 1 finds the third component.
Component* changedComponent(const Object& object, const FieldChange& change) {
    int nth = change.nth;
    for (const auto& c : object.components())
        if (c->kind() && c->kind()->name == change.kind && nth-- == 0) return c.get();
    return nullptr;
}

// The caller has to pass the object that change.path names, as the path serves just the message
// here. The value is parsed before the field is touched, so malformed text leaves it as it was.
std::string applyFieldChange(Object& object, const FieldChange& change, ValueScope& scope) {
    Component* c = changedComponent(object, change);
    const FieldInfo* f = c ? c->kind()->field(change.field) : nullptr;
    if (!f) return "no " + change.kind + "." + change.field + " on " + change.path;
    JsonValue value;
    JsonError error;
    if (!parseJson(change.value, value, error)) return "not a value: " + error.message;
    return writeField(*f, *c, value, scope);
}

void ObjectFieldList::show(Object* object, const std::string& path) {
    object_ = object;
    path_ = path;
    rows_.clear();
    typing_ = false;
    chosen_ = -1;
    if (object) {
        std::vector<std::pair<const Kind*, int>> seen;
        for (const auto& c : object->components()) {
            const Kind* k = c->kind();
            if (!k) continue;
            int nth = 0;
            // Numbers components of one kind in the order changedComponent counts them: kinds A,
            // B, A get 0, 0, 1.
            for (auto& [kind, count] : seen)
                if (kind == k) nth = ++count;
            if (nth == 0) seen.emplace_back(k, 0);
            // A row without a field is the component's heading, which choose steps over.
            rows_.push_back({c.get(), nullptr, nth});
            for (const FieldInfo& f : k->fields) rows_.push_back({c.get(), &f, nth});
        }
    }
    // From -1 this lands on the first field. If there is none, chosen_ stays -1 and enter does
    // nothing.
    choose(1);
    refresh();
}

void ObjectFieldList::refresh() {
    lines_.clear();
    for (const Row& row : rows_) lines_.push_back(line(row));
}

std::string ObjectFieldList::line(const Row& row) const {
    if (!row.field) return row.component->kind()->name + (row.component->enabled() ? "" : " (off)");
    std::string value = fieldValueText(*row.field, *row.component);
    if (!editableField(row.field->type) && value.size() > kShownValue) value = value.substr(0, kShownValue) + "...";
    return "  " + row.field->name + ": " + value;
}

void ObjectFieldList::choose(int by) {
    if (typing_) return;
    const int count = static_cast<int>(rows_.size());
    // Jumps by the given amount, then goes on one row at a time in the same direction past
    // headings. With a heading at row 3, a step of 1 from row 2 ends on row 4. Running off either
    // end leaves the choice where it was.
    for (int at = chosen_ + by; at >= 0 && at<count; at += by> 0 ? 1 : -1) {
        if (rows_[static_cast<std::size_t>(at)].field) {
            chosen_ = at;
            return;
        }
    }
}

FieldChange ObjectFieldList::change(const Row& row, std::string value) const {
    return {path_, row.component->kind()->name, row.nth, row.field->name, std::move(value)};
}

std::string ObjectFieldList::typedValue(const Row& row) const {
    // Text is quoted here, so the player types it without quotes. A bare null in a reference field
    // stays JSON null, while in a string field it becomes the word.
    if (typedAsText(row.field->type) && !(isReference(row.field->type) && typed_ == "null"))
        return nlohmann::json(typed_).dump();
    JsonValue value;
    JsonError error;
    // Empty means the text is not valid JSON. Text fields cannot give it, since even an empty
    // string is written as two quotes.
    return parseJson(typed_, value, error) ? typed_ : "";
}

std::optional<FieldChange> ObjectFieldList::enter() {
    if (chosen_ < 0) return std::nullopt;
    const Row& row = rows_[static_cast<std::size_t>(chosen_)];
    if (!editableField(row.field->type)) return std::nullopt;
    // A bool has two values, so it flips at once and never opens for typing.
    if (row.field->type == FieldType::Bool)
        return change(row, *static_cast<const bool*>(row.field->at(*row.component)) ? "false" : "true");
    if (!typing_) {
        typing_ = true;
        fresh_ = true;
        nlohmann::json now = readField(*row.field, *row.component);
        // A reference that reads as null is not a string and is shown as null, which typedValue
        // accepts again.
        typed_ = typedAsText(row.field->type) && now.is_string() ? now.get<std::string>()
                                                                 : fieldValueText(*row.field, *row.component);
        return std::nullopt;
    }
    std::string value = typedValue(row);
    // A value that does not parse keeps the field open, so that the text can be corrected.
    if (value.empty()) return std::nullopt;
    typing_ = false;
    return change(row, value);
}

void ObjectFieldList::type(std::string_view text) {
    if (!typing_) return;
    // The first input after opening replaces the old value as a whole; later input is added to it.
    if (fresh_) typed_.clear();
    fresh_ = false;
    typed_ += text;
}

void ObjectFieldList::erase() {
    // Erasing first means the old value is to be edited, so input after it no longer clears the
    // text.
    fresh_ = false;
    if (!typing_ || typed_.empty()) return;
    std::size_t cut = typed_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(typed_[cut]) & 0xC0) == 0x80) --cut;  // a whole letter
    typed_.erase(cut);
}

// Nothing has reached the object yet, and the next enter fills typed_ again, so the flag is all
// there is to reset.
void ObjectFieldList::cancel() { typing_ = false; }

}  // namespace dustup
