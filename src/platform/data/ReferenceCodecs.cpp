// Level codecs of the values that name something: objects and components of the file,
// templates and the content's assets.
#include <array>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelCodec.h"

namespace dustup {

namespace {

using codec::at;
using codec::got;
using codec::objectAt;

// The field is assigned only once the path has resolved, so an error leaves its former value.
std::string writeObject(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    if (v.isNull()) {
        at<Ref<Object>>(f, c) = nullptr;
        return {};
    }
    Object* o = nullptr;
    if (std::string e = objectAt(v, scope, o); !e.empty()) return e;
    at<Ref<Object>>(f, c) = o->ref();
    return {};
}

// Unlike a single object field, the list gives null no meaning of its own: each item goes straight
// to objectAt. The first item that fails ends the read with its error.
std::string writeObjectList(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    if (!v.isArray()) return "expected a list of object paths" + got(v);
    std::vector<Ref<Object>> list;
    for (const JsonValue& item : v.items) {
        Object* o = nullptr;
        if (std::string e = objectAt(item, scope, o); !e.empty()) return e;
        list.push_back(o->ref());
    }
    // Replaces the whole list at once, after the last item has resolved; a bad item further up
    // leaves the old list as it was.
    at<std::vector<Ref<Object>>>(f, c) = std::move(list);
    return {};
}

// The first component on `o` that field `f` can hold (a collider field takes a box).
std::string firstAccepted(const FieldInfo& f, const Object& o, const std::string& path,
                          std::shared_ptr<Component>& out) {
    // Components are tried in the object's own order, so with two that fit, the earlier one is
    // taken. To reach another kind the level data has to use the form with "kind".
    for (const auto& candidate : o.components())
        if (f.accepts(*candidate)) {
            out = candidate;
            return {};
        }
    return "'" + path + "' has no " + f.targetKind;
}

// A component reference: "path" (a component of the field's kind on that object) or
// {"object": "path", "kind": "Kind"}.
std::string componentAt(const FieldInfo& f, const JsonValue& v, ValueScope& scope, std::shared_ptr<Component>& out) {
    // For the plain string form the value itself is the path. The object form points `path` at its
    // "object" member instead, so both share the lookup below.
    const JsonValue* path = &v;
    const JsonValue* kind = nullptr;
    if (v.isObject()) {
        // Keys are checked before "object" is looked for, so a misspelt key is named in the error:
        // {"object": "Door", "knd": "Button"} reports 'knd' instead of quietly falling back to the
        // first component that fits.
        for (const auto& m : v.members)
            if (m.key != "object" && m.key != "kind") return "a component reference has no key '" + m.key + "'";
        path = v.get("object");
        kind = v.get("kind");
        if (!path) return "a component reference needs \"object\"";
        if (kind && !kind->isString()) return "\"kind\" must be a kind name" + got(*kind);
    } else if (!v.isString()) {
        return "expected an object path or {\"object\", \"kind\"}" + got(v);
    }
    Object* o = nullptr;
    if (std::string e = objectAt(*path, scope, o); !e.empty()) return e;
    // Without a kind the field decides which component is meant; with one, the named kind is
    // looked up and must then also pass the field's own test.
    if (!kind) return firstAccepted(f, *o, path->text, out);
    Component* c = componentOfKind(*o, kind->text);
    if (!c) return "'" + path->text + "' has no " + kind->text;
    // The object does have this component, but the field cannot hold it, which is a different
    // mistake from the missing kind reported above.
    if (!f.accepts(*c)) return kind->text + " is not a " + f.targetKind;
    out = c->shared_from_this();
    return {};
}

// The field's concrete pointer type is not known here, so the value goes in through the field's
// setComponent with a raw address instead of through at<T>. Null skips the lookup and hands over
// an empty pointer.
std::string writeComponent(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    std::shared_ptr<Component> target;
    if (!v.isNull())
        if (std::string e = componentAt(f, v, scope, target); !e.empty()) return e;
    if (!f.setComponent(f.address(c), target)) return "'" + target->object().path() + "' has no " + f.targetKind;
    return {};
}

// Works in two passes: each reference is resolved into `targets` first, and only then is the field
// touched. A null item is an error, since componentAt takes only a string or an object.
std::string writeComponentList(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    if (!v.isArray()) return "expected a list of component references" + got(v);
    std::vector<std::shared_ptr<Component>> targets;
    for (const JsonValue& item : v.items) {
        std::shared_ptr<Component> t;
        if (std::string e = componentAt(f, item, scope, t); !e.empty()) return e;
        targets.push_back(std::move(t));
    }
    // Clearing comes after the lookups, so a reference that does not resolve leaves the previous
    // list in place. Without it the new entries would be added behind the old ones.
    f.listClear(f.address(c));
    for (auto& t : targets)
        if (!f.appendComponent(f.address(c), t)) return "'" + t->object().path() + "' has no " + f.targetKind;
    return {};
}

// The template comes from the scope, which also supplies the error text; a template that does not
// load leaves the field unchanged.
std::string writeTemplate(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    if (v.isNull()) {
        at<TemplateRef>(f, c) = nullptr;
        return {};
    }
    if (!v.isString()) return "expected a template file path" + got(v);
    std::string e;
    TemplateRef t = scope.templateAt(v.text, e);
    if (!t) return e;
    at<TemplateRef>(f, c) = std::move(t);
    return {};
}

// Takes file paths only: null is accepted for a single template field but not as an item here.
std::string writeTemplateList(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    if (!v.isArray()) return "expected a list of template file paths" + got(v);
    std::vector<TemplateRef> list;
    for (const JsonValue& item : v.items) {
        if (!item.isString()) return "expected a template file path" + got(item);
        std::string e;
        TemplateRef t = scope.templateAt(item.text, e);
        if (!t) return e;
        list.push_back(std::move(t));
    }
    // Reached only when each template has loaded, so the field gets the complete list or keeps its
    // old one.
    at<std::vector<TemplateRef>>(f, c) = std::move(list);
    return {};
}

// A sprite, sound clip or font by its path under content/, loaded by `load`.
template <class Asset, std::shared_ptr<const Asset> (AssetStore::*load)(std::string_view, std::string&)>
std::string writeAsset(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    // The asset type and the AssetStore method are template arguments, so one body serves sprites,
    // clips and fonts, and each instance is a plain function that fits the codec table.
    auto& field = at<std::shared_ptr<const Asset>>(f, c);
    if (v.isNull()) {
        field = nullptr;
        return {};
    }
    if (!v.isString()) return "expected a path under content/" + got(v);
    std::string e;
    // The text returned is whatever the loader left in `e`, so success relies on it staying empty.
    // When no asset comes back the field keeps its former value.
    if (auto asset = (scope.assets().*load)(v.text, e)) field = std::move(asset);
    return e;
}

// An empty reference becomes null, the same value writeObject takes to clear a field.
nlohmann::json objectPath(const Ref<Object>& o) {
    return o.empty() ? nlohmann::json(nullptr) : nlohmann::json(o->path());
}

nlohmann::json readObject(const FieldInfo& f, const Component& c) { return objectPath(at<Ref<Object>>(f, c)); }

// Empty references keep their place as null, so positions in the output match those in the field.
nlohmann::json readObjectList(const FieldInfo& f, const Component& c) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& o : at<std::vector<Ref<Object>>>(f, c)) a.push_back(objectPath(o));
    return a;
}

// Goes through the field's own getter, because the stored pointer type differs between component
// fields.
nlohmann::json readComponent(const FieldInfo& f, const Component& c) {
    return codec::componentJson(f.getComponent(f.at(c)));
}

// The list is reached by index through the field, as its element type is not known here. The size
// is taken once, before the loop.
nlohmann::json readComponentList(const FieldInfo& f, const Component& c) {
    nlohmann::json a = nlohmann::json::array();
    for (std::size_t i = 0, n = f.listSize(f.at(c)); i < n; ++i)
        a.push_back(codec::componentJson(f.listAt(f.at(c), i)));
    return a;
}

// Writes the template's name, not its contents; no template gives null.
nlohmann::json templateName(const TemplateRef& t) { return t ? nlohmann::json(t->name) : nlohmann::json(nullptr); }

nlohmann::json readTemplate(const FieldInfo& f, const Component& c) { return templateName(at<TemplateRef>(f, c)); }

nlohmann::json readTemplateList(const FieldInfo& f, const Component& c) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& t : at<std::vector<TemplateRef>>(f, c)) a.push_back(templateName(t));
    return a;
}

// Writes the path held by the asset itself, so the asset has to carry the path it was loaded by
// for the result to be readable again.
template <class Asset>
nlohmann::json readAsset(const FieldInfo& f, const Component& c) {
    const auto& asset = at<std::shared_ptr<const Asset>>(f, c);
    return asset ? nlohmann::json(asset->path) : nlohmann::json(nullptr);
}

// Component fields need their own emptiness tests: isEmpty<T> would have to name the stored type,
// which only the field knows.
bool noComponent(const FieldInfo& f, const Component& c) { return f.getComponent(f.at(c)) == nullptr; }
bool noComponents(const FieldInfo& f, const Component& c) { return f.listSize(f.at(c)) == 0; }

// Whether a pointer or a list of them, as level data left it, is empty.
template <class T>
bool isEmpty(const FieldInfo& f, const Component& c) {
    // Lists and Ref have empty() and use it; a shared pointer such as SpriteRef has none and is
    // compared with nullptr. The choice is made at compile time, so the branch that would not
    // compile for T is dropped.
    if constexpr (requires(const T& v) { v.empty(); })
        return at<T>(f, c).empty();
    else
        return at<T>(f, c) == nullptr;
}

// One row for each field type: how to write it from level data, how to read it back and how to
// tell that it is empty. The array's size follows from its rows, so a new type needs only a new
// row.
constexpr std::array kCodecs{
    LevelCodec{FieldType::ObjectRef, writeObject, readObject, isEmpty<Ref<Object>>},
    LevelCodec{FieldType::ObjectList, writeObjectList, readObjectList, isEmpty<std::vector<Ref<Object>>>},
    LevelCodec{FieldType::ComponentRef, writeComponent, readComponent, noComponent},
    LevelCodec{FieldType::ComponentList, writeComponentList, readComponentList, noComponents},
    LevelCodec{FieldType::Template, writeTemplate, readTemplate, isEmpty<TemplateRef>},
    LevelCodec{FieldType::TemplateList, writeTemplateList, readTemplateList, isEmpty<std::vector<TemplateRef>>},
    LevelCodec{FieldType::Sprite, writeAsset<Sprite, &AssetStore::sprite>, readAsset<Sprite>, isEmpty<SpriteRef>},
    LevelCodec{FieldType::AudioClip, writeAsset<AudioClip, &AssetStore::clip>, readAsset<AudioClip>,
               isEmpty<AudioClipRef>},
    LevelCodec{FieldType::Font, writeAsset<Font, &AssetStore::font>, readAsset<Font>, isEmpty<FontRef>},
};

}  // namespace

// The span points into a constant with static lifetime, so callers may keep it.
std::span<const LevelCodec> referenceCodecs() { return kCodecs; }

}  // namespace dustup
