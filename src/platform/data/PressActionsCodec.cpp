// The level codec of a button's press actions (ui/Widget.h): each names a component on an
// object of the file and one of its operations.
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/data/LevelCodec.h"
#include "platform/ui/Widget.h"

namespace dustup {

namespace {

using Actions = std::vector<Button::PressAction>;

// {"object": path, "kind": kind, "operation": name}; "" when taken into `out`.
std::string pressAction(const JsonValue& a, ValueScope& scope, Button::PressAction& out) {
    const JsonValue* path = a.get("object");
    const JsonValue* kind = a.get("kind");
    const JsonValue* op = a.get("operation");
    if (!a.isObject() || a.members.size() != 3 || !path || !kind || !op || !kind->isString() || !op->isString())
        return "a press action is {\"object\": path, \"kind\": kind, \"operation\": name}";
    Object* o = nullptr;
    if (std::string e = codec::objectAt(*path, scope, o); !e.empty()) return e;
    Component* target = componentOfKind(*o, kind->text);
    if (!target) return "'" + path->text + "' has no " + kind->text;
    if (!target->kind()->operation(op->text)) return kind->text + " has no operation '" + op->text + "'";
    out.target = Ref<Component>(target->shared_from_this());
    out.operation = op->text;
    return {};
}

std::string write(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    if (!v.isArray()) return "expected a list of press actions" + codec::got(v);
    Actions actions;
    for (const JsonValue& a : v.items) {
        Button::PressAction action;
        if (std::string e = pressAction(a, scope, action); !e.empty()) return e;
        actions.push_back(std::move(action));
    }
    codec::at<Actions>(f, c) = std::move(actions);
    return {};
}

// Level data's actions as they were written; those attached in code as "code".
nlohmann::json read(const FieldInfo& f, const Component& c) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& action : codec::at<Actions>(f, c)) {
        if (action.call) {
            a.push_back("code");
            continue;
        }
        nlohmann::json j = codec::componentJson(action.target.shared());
        if (j.is_object()) j["operation"] = action.operation;
        a.push_back(j);
    }
    return a;
}

bool isEmpty(const FieldInfo& f, const Component& c) { return codec::at<Actions>(f, c).empty(); }

constexpr LevelCodec kCodec{FieldType::PressActions, write, read, isEmpty};

}  // namespace

const LevelCodec& pressActionsCodec() { return kCodec; }

}  // namespace dustup
