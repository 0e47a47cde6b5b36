/*
 * Moves values between JSON and the fields of components, guided by each field's FieldInfo.
 * writeField checks a JsonValue, looks up the objects, templates and assets it names through the
 * ValueScope, and stores the result; it returns an empty text on success and otherwise a message
 * for the level's author. readField turns a field back into JSON, and fieldIsEmpty tells whether a
 * reference or list is unset. All three switch on the field's type and reach its memory by an
 * unchecked cast, so they must agree on the C++ type behind each FieldType. Lists are gathered in
 * full before the field is changed, so a bad item leaves the old list in place.
 */
#include "platform/data/FieldValue.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/data/AssetStore.h"
#include "platform/media/Animator.h"
#include "platform/ui/Widget.h"

namespace dustup {

std::string numberText(double x) {
    char buf[32];
    if (x == std::floor(x) && std::fabs(x) < 1e15) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(x));
    else std::snprintf(buf, sizeof buf, "%.9g", x);
    return buf;
}

namespace {

// An animation clip's frames per second.
constexpr double kMinFrameRate = 0.01, kMaxFrameRate = 1000;

// The cast is unchecked: T must be exactly the type the field was declared with. Enum fields are
// read and written as int.
template <class T>
T& at(const FieldInfo& f, Component& c) {
    return *static_cast<T*>(f.address(c));
}
template <class T>
const T& at(const FieldInfo& f, const Component& c) {
    return *static_cast<const T*>(f.at(c));
}

// ", got 2.5": small values as written, others by what they are.
std::string got(const JsonValue& v) {
    if (v.isNumber()) return ", got " + numberText(v.number);
    if (v.isString() && v.text.size() <= 40) return ", got \"" + v.text + "\"";
    return std::string(", got ") + v.describe();
}

std::string range(double min, double max) { return " from " + numberText(min) + " to " + numberText(max); }

// The numbers of a short list, each within [lo, hi]. "" when taken; otherwise the problem,
// `shape` saying what was expected.
std::string numbers(const JsonValue& v, std::size_t min, std::size_t max, double lo, double hi, const char* shape,
                    float* out) {
    if (!v.isArray() || v.items.size() < min || v.items.size() > max) return std::string("expected ") + shape + got(v);
    for (std::size_t i = 0; i < v.items.size(); ++i) {
        const JsonValue& x = v.items[i];
        if (!x.isNumber()) return std::string("expected ") + shape + got(x);
        // Written as "not within" so that NaN is refused as well.
        if (!(x.number >= lo && x.number <= hi))
            return std::string("expected ") + shape + " with each number" + range(lo, hi) + got(x);
    }
    // Copied only after every number has passed, so on failure out is untouched. A short list
    // leaves the rest of out as the caller set it: [3, 4] into {0, 0, 0} gives 3, 4, 0. out needs
    // room for max floats.
    for (std::size_t i = 0; i < v.items.size(); ++i) out[i] = static_cast<float>(v.items[i].number);
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool hexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha stays 1 when only six digits are given. The length test above leaves an even number of
    // digits, so reading s[i + 1] stays in range. "#ff8000" gives 1, about 0.502, 0 and 1.
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, p = 0; i < s.size(); i += 2, ++p) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// Turns a path into an object through the scope, which decides what the path is relative to. An
// empty return means that out is set and not null.
std::string objectAt(const JsonValue& v, ValueScope& scope, Object*& out) {
    if (!v.isString()) return "expected an object path" + got(v);
    out = scope.object(v.text);
    if (!out) return "no object '" + v.text + "' in " + scope.where();
    return {};
}

// A component reference: "path" (a component of the field's kind on that object) or
// {"object": "path", "kind": "Kind"}.
std::string componentAt(const FieldInfo& f, const JsonValue& v, ValueScope& scope, std::shared_ptr<Component>& out) {
    const JsonValue* path = &v;
    const JsonValue* kind = nullptr;
    if (v.isObject()) {
        // Unknown keys are refused because a misspelt "kind" would otherwise be ignored and the
        // first fitting component taken instead.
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
    if (kind) {
        // Only the first component of the named kind is considered. If the field cannot hold that
        // one, the reference fails rather than trying the next.
        Component* c = componentOfKind(*o, kind->text);
        if (!c) return "'" + path->text + "' has no " + kind->text;
        if (!f.accepts(*c)) return kind->text + " is not a " + f.targetKind;
        out = c->shared_from_this();
        return {};
    }
    // Without a kind: the first component the field can hold (a collider field takes a box).
    for (const auto& candidate : o->components())
        if (f.accepts(*candidate)) {
            out = candidate;
            return {};
        }
    return "'" + path->text + "' has no " + f.targetKind;
}

// Builds a whole controller or returns null with error set. States are read first because the
// entry and the transitions name them and are stored as indexes into the list. The owner is the
// component whose field is being written; its object must already have the components that the
// clips' events call.
std::shared_ptr<AnimatorController> controllerFrom(const JsonValue& v, Component& owner, ValueScope& scope,
                                                   std::string& error) {
    auto fail = [&](std::string e) {
        error = std::move(e);
        return nullptr;
    };
    if (!v.isObject()) return fail("expected a controller object" + got(v));
    for (const auto& m : v.members)
        if (m.key != "states" && m.key != "transitions" && m.key != "entry")
            return fail("a controller has no key '" + m.key + "'");
    const JsonValue* states = v.get("states");
    if (!states || !states->isArray() || states->items.empty()) return fail("a controller needs a list of states");
    auto c = std::make_shared<AnimatorController>();
    // Gives -1 for an unknown name. A state is added only after its own name has been looked up,
    // which is how duplicates are found.
    auto stateIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < c->states.size(); ++i)
            if (c->states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    for (const JsonValue& s : states->items) {
        if (!s.isObject()) return fail("a state must be an object" + got(s));
        AnimatorState st;
        // Keys are handled in the order written. A message can therefore quote the state's name
        // only if "name" came earlier, and "sprite" and "frames" in one state add to the same list
        // in that order.
        for (const auto& m : s.members) {
            const JsonValue& x = m.value;
            if (m.key == "name") {
                if (!x.isString() || x.text.empty()) return fail("a state's name must be a text");
                st.name = x.text;
            } else if (m.key == "frameRate") {
                if (!x.isNumber() || !(x.number >= kMinFrameRate && x.number <= kMaxFrameRate))
                    return fail("state '" + st.name + "': frameRate must be a number" + range(kMinFrameRate, kMaxFrameRate));
                st.frameRate = static_cast<float>(x.number);
            } else if (m.key == "loop") {
                if (!x.isBool()) return fail("state '" + st.name + "': loop must be true or false");
                st.loop = x.boolean;
            } else if (m.key == "sprite") {
                // Every frame of one sprite file.
                if (!x.isString()) return fail("state '" + st.name + "': sprite must be a sprite path");
                std::string e;
                int n = scope.assets().spriteFrameCount(x.text, e);
                // Asks for "file:0", "file:1" and so on, stopping at the first error. When the
                // file itself fails, n is 0 and e already holds the reason.
                for (int i = 0; i < n && e.empty(); ++i)
                    st.frames.push_back(scope.assets().sprite(x.text + ":" + std::to_string(i), e));
                if (!e.empty()) return fail("state '" + st.name + "': " + e);
            } else if (m.key == "frames") {
                if (!x.isArray()) return fail("state '" + st.name + "': frames must be a list of sprite paths");
                for (const JsonValue& p : x.items) {
                    if (!p.isString()) return fail("state '" + st.name + "': frames must be a list of sprite paths");
                    std::string e;
                    SpriteRef sprite = scope.assets().sprite(p.text, e);
                    if (!sprite) return fail("state '" + st.name + "': " + e);
                    st.frames.push_back(std::move(sprite));
                }
            } else if (m.key == "events") {
                if (!x.isArray()) return fail("state '" + st.name + "': events must be a list");
                for (const JsonValue& ev : x.items) {
                    const JsonValue* frame = ev.get("frame");
                    const JsonValue* op = ev.get("operation");
                    // Exactly two members with both keys present rules out any other key. The size
                    // limit makes the cast to int below well defined; whether the frame exists is
                    // checked once the state is complete.
                    if (!ev.isObject() || ev.members.size() != 2 || !frame || !op || !frame->isNumber() ||
                        !frame->integral || std::fabs(frame->number) > std::numeric_limits<int>::max() || !op->isString())
                        return fail("state '" + st.name + "': an event is {\"frame\": N, \"operation\": \"Name\"}");
                    // Any component on the owner's object may supply the operation, not just the
                    // owner. A wrong name is thus reported when the value is written rather than
                    // when the frame plays.
                    bool found = false;
                    for (const auto& comp : owner.object().components())
                        if (comp->kind() && comp->kind()->operation(op->text)) found = true;
                    if (!found)
                        return fail("state '" + st.name + "': no component on '" + owner.object().path() +
                                    "' has an operation '" + op->text + "'");
                    st.events.push_back({static_cast<int>(frame->number), op->text});
                }
            } else {
                return fail("a state has no key '" + m.key + "'");
            }
        }
        if (st.name.empty()) return fail("every state needs a name");
        if (stateIndex(st.name) >= 0) return fail("two states are named '" + st.name + "'");
        if (st.frames.empty()) return fail("state '" + st.name + "' has no frames");
        // Done after all the keys because "events" may be written before "frames". A clip of 4
        // frames takes events at 0 to 3.
        for (const auto& ev : st.events)
            if (ev.frame < 0 || ev.frame >= static_cast<int>(st.frames.size()))
                return fail("state '" + st.name + "': an event at frame " + std::to_string(ev.frame) +
                            " of a clip of " + std::to_string(st.frames.size()) + " frames");
        c->states.push_back(std::move(st));
    }
    // Without an entry, the controller keeps its own default for entryState.
    if (const JsonValue* entry = v.get("entry")) {
        if (!entry->isString() || stateIndex(entry->text) < 0) return fail("entry must name one of the states");
        c->entryState = stateIndex(entry->text);
    }
    if (const JsonValue* transitions = v.get("transitions")) {
        if (!transitions->isArray()) return fail("transitions must be a list");
        for (const JsonValue& t : transitions->items) {
            const JsonValue* from = t.get("from");
            const JsonValue* to = t.get("to");
            const JsonValue* when = t.get("when");
            const JsonValue* is = t.get("is");
            // "is" may be left out, so the member count must be 3 without it and 4 with it; any
            // other key upsets the count.
            if (!t.isObject() || !from || !to || !when || !from->isString() || !to->isString() || !when->isString() ||
                (is && !is->isBool()) || t.members.size() != (is ? 4u : 3u))
                return fail("a transition is {\"from\": state or \"any\", \"to\": state, \"when\": parameter, \"is\": true or false}");
            AnimatorTransition tr;
            // Both "any" and an unknown name give -1, so the test below compares the text again to
            // tell them apart. The word is taken: a state named "any" cannot be singled out as a
            // source.
            tr.from = from->text == "any" ? -1 : stateIndex(from->text);
            tr.to = stateIndex(to->text);
            if (from->text != "any" && tr.from < 0) return fail("a transition from an unknown state '" + from->text + "'");
            if (tr.to < 0) return fail("a transition to an unknown state '" + to->text + "'");
            tr.parameter = AnimatorParam(when->text);
            // Without "is", the transition waits for the parameter to be true.
            tr.value = is ? is->boolean : true;
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

}  // namespace

// Opens the private list check to other files. The shape text goes into the messages after
// "expected", and out must have room for maxCount floats.
std::string numbersWithin(const JsonValue& v, std::size_t minCount, std::size_t maxCount, double min, double max,
                          const char* shape, float* out) {
    return numbers(v, minCount, maxCount, min, max, shape, out);
}

// Both ends are allowed and NaN is refused. For 2.5 against 0 to 1 the message reads "expected a
// number from 0 to 1, got 2.5".
std::string numberWithin(const JsonValue& v, double min, double max) {
    if (!v.isNumber()) return "expected a number" + got(v);
    if (!(v.number >= min && v.number <= max)) return "expected a number" + range(min, max) + got(v);
    return {};
}

// A component matches by its own kind's name or by being of the named kind in the wider sense of
// isKindOf, so a general kind can find a more special component. The first match in the object's
// component order wins, even if a later one has the exact name. The pointer does not keep the
// component alive, and is null when nothing matches.
Component* componentOfKind(const Object& object, std::string_view kind) {
    const Kind* k = Kind::find(kind);
    for (const auto& c : object.components())
        if ((c->kind() && c->kind()->name == kind) || (k && k->isKindOf(*c))) return c.get();
    return nullptr;
}

// Each case checks the shape of the value first and assigns last, so a value refused by those
// checks leaves the field as it was. For single references, null clears the field; plain values
// and list items do not accept null.
std::string writeField(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    switch (f.type) {
        case FieldType::Bool:
            if (!v.isBool()) return "expected true or false" + got(v);
            at<bool>(f, c) = v.boolean;
            return {};
        case FieldType::Int: {
            // A double holds every int exactly, so these limits compare without rounding. The
            // range test must stay ahead of the cast, which is undefined for a number that does
            // not fit.
            double lo = f.ranged ? f.min : std::numeric_limits<int>::min();
            double hi = f.ranged ? f.max : std::numeric_limits<int>::max();
            if (!v.isNumber() || !v.integral) return "expected a whole number" + got(v);
            if (!(v.number >= lo && v.number <= hi)) return "expected a whole number" + range(lo, hi) + got(v);
            at<int>(f, c) = static_cast<int>(v.number);
            return {};
        }
        case FieldType::Float: {
            // A field without its own range is still held to the general level limit, so infinity
            // and absurdly large numbers do not get in.
            std::string e = f.ranged ? numberWithin(v, f.min, f.max) : numberWithin(v, -kLevelNumberLimit, kLevelNumberLimit);
            if (!e.empty()) return e;
            at<float>(f, c) = static_cast<float>(v.number);
            return {};
        }
        case FieldType::String:
            if (!v.isString()) return "expected a text" + got(v);
            at<std::string>(f, c) = v.text;
            return {};
        case FieldType::Vec3: {
            // Two numbers leave z at 0, so [3, 4] stores (3, 4, 0).
            float p[3] = {0, 0, 0};
            std::string e = f.ranged ? numbers(v, 2, 3, f.min, f.max, "[x, y] or [x, y, z]", p)
                                     : numbers(v, 2, 3, -kLevelNumberLimit, kLevelNumberLimit, "[x, y] or [x, y, z]", p);
            if (!e.empty()) return e;
            at<Vec3>(f, c) = {p[0], p[1], p[2]};
            return {};
        }
        case FieldType::Color: {
            float p[4] = {1, 1, 1, 1};
            Color col;
            // A text that is not a good hex colour falls through to the array test, whose message
            // lists all the accepted forms.
            if (v.isString() && hexColor(v.text, col)) {
                at<Color>(f, c) = col;
                return {};
            }
            if (!v.isArray()) return "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"" + got(v);
            // Components must lie from 0 to 1, whatever range the field declares. With three
            // numbers alpha stays 1.
            if (std::string e = numbers(v, 3, 4, 0, 1, "[r, g, b] or [r, g, b, a]", p); !e.empty()) return e;
            at<Color>(f, c) = {p[0], p[1], p[2], p[3]};
            return {};
        }
        case FieldType::Enum: {
            // Collected while searching, so that when no name matches it lists them all for the
            // message. What is stored is the position in enumNames, so the order of that list must
            // follow the enum's values.
            std::string names;
            for (std::size_t i = 0; i < f.enumNames.size(); ++i) {
                if (v.isString() && v.text == f.enumNames[i]) {
                    at<int>(f, c) = static_cast<int>(i);
                    return {};
                }
                names += (i ? ", " : "") + f.enumNames[i];
            }
            return "expected one of " + names + (v.isString() ? ", got '" + v.text + "'" : got(v));
        }
        case FieldType::ObjectRef: {
            if (v.isNull()) {
                at<Ref<Object>>(f, c) = nullptr;
                return {};
            }
            Object* o = nullptr;
            if (std::string e = objectAt(v, scope, o); !e.empty()) return e;
            at<Ref<Object>>(f, c) = o->ref();
            return {};
        }
        case FieldType::ObjectList: {
            if (!v.isArray()) return "expected a list of object paths" + got(v);
            // Filled aside and moved in at the end, so one bad path leaves the old list whole.
            std::vector<Ref<Object>> list;
            for (const JsonValue& item : v.items) {
                Object* o = nullptr;
                if (std::string e = objectAt(item, scope, o); !e.empty()) return e;
                list.push_back(o->ref());
            }
            at<std::vector<Ref<Object>>>(f, c) = std::move(list);
            return {};
        }
        case FieldType::ComponentRef: {
            std::shared_ptr<Component> target;
            if (!v.isNull())
                if (std::string e = componentAt(f, v, scope, target); !e.empty()) return e;
            // The field's exact component class is not known here, so the store goes through the
            // function that FieldInfo carries, which reports whether the component was taken.
            if (!f.setComponent(f.address(c), target)) return "'" + target->object().path() + "' has no " + f.targetKind;
            return {};
        }
        case FieldType::ComponentList: {
            if (!v.isArray()) return "expected a list of component references" + got(v);
            std::vector<std::shared_ptr<Component>> targets;
            for (const JsonValue& item : v.items) {
                std::shared_ptr<Component> t;
                if (std::string e = componentAt(f, item, scope, t); !e.empty()) return e;
                targets.push_back(std::move(t));
            }
            // Cleared only once every reference has been found. componentAt has already asked
            // f.accepts about each target, so a refusal in the loop below is not expected.
            f.listClear(f.address(c));
            for (auto& t : targets)
                if (!f.appendComponent(f.address(c), t)) return "'" + t->object().path() + "' has no " + f.targetKind;
            return {};
        }
        case FieldType::Template: {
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
        case FieldType::TemplateList: {
            if (!v.isArray()) return "expected a list of template file paths" + got(v);
            std::vector<TemplateRef> list;
            for (const JsonValue& item : v.items) {
                if (!item.isString()) return "expected a template file path" + got(item);
                std::string e;
                TemplateRef t = scope.templateAt(item.text, e);
                if (!t) return e;
                list.push_back(std::move(t));
            }
            at<std::vector<TemplateRef>>(f, c) = std::move(list);
            return {};
        }
        case FieldType::Sprite:
        case FieldType::AudioClip:
        case FieldType::Font: {
            // One branch per type because each asset has its own reference type, and the cast in
            // at must match it.
            if (v.isNull()) {
                if (f.type == FieldType::Sprite) at<SpriteRef>(f, c) = nullptr;
                if (f.type == FieldType::AudioClip) at<AudioClipRef>(f, c) = nullptr;
                if (f.type == FieldType::Font) at<FontRef>(f, c) = nullptr;
                return {};
            }
            if (!v.isString()) return "expected a path under content/" + got(v);
            std::string e;
            if (f.type == FieldType::Sprite) {
                SpriteRef s = scope.assets().sprite(v.text, e);
                if (s) at<SpriteRef>(f, c) = std::move(s);
            } else if (f.type == FieldType::AudioClip) {
                AudioClipRef a = scope.assets().clip(v.text, e);
                if (a) at<AudioClipRef>(f, c) = std::move(a);
            } else {
                FontRef fo = scope.assets().font(v.text, e);
                if (fo) at<FontRef>(f, c) = std::move(fo);
            }
            // Empty after a successful load. After a failed one it holds the store's reason, and
            // the field keeps the asset it had.
            return e;
        }
        case FieldType::PressActions: {
            if (!v.isArray()) return "expected a list of press actions" + got(v);
            std::vector<Button::PressAction> actions;
            for (const JsonValue& a : v.items) {
                const JsonValue* path = a.get("object");
                const JsonValue* kind = a.get("kind");
                const JsonValue* op = a.get("operation");
                // All three keys are required and no others, hence the exact count.
                if (!a.isObject() || a.members.size() != 3 || !path || !kind || !op || !kind->isString() ||
                    !op->isString())
                    return "a press action is {\"object\": path, \"kind\": kind, \"operation\": name}";
                Object* o = nullptr;
                if (std::string e = objectAt(*path, scope, o); !e.empty()) return e;
                Component* target = componentOfKind(*o, kind->text);
                if (!target) return "'" + path->text + "' has no " + kind->text;
                // The operation is looked up on the component that was found, not on the kind that
                // was named, so naming a general kind can still reach an operation of a more
                // special component.
                if (!target->kind()->operation(op->text))
                    return kind->text + " has no operation '" + op->text + "'";
                Button::PressAction action;
                action.target = Ref<Component>(target->shared_from_this());
                action.operation = op->text;
                actions.push_back(std::move(action));
            }
            at<std::vector<Button::PressAction>>(f, c) = std::move(actions);
            return {};
        }
        case FieldType::AnimatorController: {
            if (v.isNull()) {
                at<AnimatorControllerRef>(f, c) = nullptr;
                return {};
            }
            std::string e;
            // The component being written goes in as the owner, so that clip events are checked
            // against the operations on its own object.
            auto controller = controllerFrom(v, c, scope, e);
            if (!controller) return e;
            at<AnimatorControllerRef>(f, c) = std::move(controller);
            return {};
        }
    }
    // Reached only when the type matches no case above. There is no default case, so a compiler
    // that warns about unhandled enum values can point out a new FieldType.
    return "a field of an unknown type";
}

namespace {

nlohmann::json objectPath(const Ref<Object>& o) { return o.empty() ? nlohmann::json(nullptr) : nlohmann::json(o->path()); }

// Writes the {"object", "kind"} form that componentAt reads. In nlohmann's library a braced list
// of pairs that each begin with a text becomes an object, not an array.
nlohmann::json componentJson(const std::shared_ptr<Component>& c) {
    if (!c) return nullptr;
    return {{"object", c->object().path()}, {"kind", c->kind() ? c->kind()->name : "?"}};
}

}  // namespace

// Gives the value in the form writeField takes where it can, but it is not a full copy: an
// animator controller gives only its state names, and a press bound in code has no data form.
nlohmann::json readField(const FieldInfo& f, const Component& c) {
    switch (f.type) {
        case FieldType::Bool: return at<bool>(f, c);
        case FieldType::Int: return at<int>(f, c);
        case FieldType::Float: return at<float>(f, c);
        case FieldType::String: return at<std::string>(f, c);
        case FieldType::Vec3: {
            const Vec3& v = at<Vec3>(f, c);
            return {v.x, v.y, v.z};
        }
        case FieldType::Color: {
            const Color& v = at<Color>(f, c);
            // Always four numbers, even when the level gave three or a hex text.
            return {v.r, v.g, v.b, v.a};
        }
        case FieldType::Enum: {
            int i = at<int>(f, c);
            // A stored number outside the list of names is given as the number itself, so the
            // lookup never runs past the end.
            if (i >= 0 && i < static_cast<int>(f.enumNames.size())) return f.enumNames[static_cast<std::size_t>(i)];
            return i;
        }
        case FieldType::ObjectRef: return objectPath(at<Ref<Object>>(f, c));
        case FieldType::ObjectList: {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& o : at<std::vector<Ref<Object>>>(f, c)) a.push_back(objectPath(o));
            return a;
        }
        case FieldType::ComponentRef: return componentJson(f.getComponent(f.at(c)));
        case FieldType::ComponentList: {
            nlohmann::json a = nlohmann::json::array();
            for (std::size_t i = 0, n = f.listSize(f.at(c)); i < n; ++i) a.push_back(componentJson(f.listAt(f.at(c), i)));
            return a;
        }
        case FieldType::Template: {
            const auto& t = at<TemplateRef>(f, c);
            return t ? nlohmann::json(t->name) : nlohmann::json(nullptr);
        }
        case FieldType::TemplateList: {
            nlohmann::json a = nlohmann::json::array();
            // Empty entries stay in the list as null, so positions match the field's.
            for (const auto& t : at<std::vector<TemplateRef>>(f, c)) a.push_back(t ? nlohmann::json(t->name) : nlohmann::json(nullptr));
            return a;
        }
        case FieldType::Sprite: {
            const auto& s = at<SpriteRef>(f, c);
            // The path includes the frame ending, so the third frame of a file reads back as
            // "file:2" and finds the same frame again.
            return s ? nlohmann::json(s->path) : nlohmann::json(nullptr);
        }
        case FieldType::AudioClip: {
            const auto& a = at<AudioClipRef>(f, c);
            return a ? nlohmann::json(a->path) : nlohmann::json(nullptr);
        }
        case FieldType::Font: {
            // A font found in a fonts folder reads back as the full path of its file, not as the
            // short name the level used; a pixel font keeps its sprite path.
            const auto& fo = at<FontRef>(f, c);
            return fo ? nlohmann::json(fo->path) : nlohmann::json(nullptr);
        }
        case FieldType::PressActions: {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& action : at<std::vector<Button::PressAction>>(f, c)) {
                if (action.call) {
                    a.push_back("code");
                } else {
                    nlohmann::json j = componentJson(action.target.shared());
                    // An action whose target is gone gives null. Without this test, indexing the
                    // null value would turn it into an object holding only the operation.
                    if (j.is_object()) j["operation"] = action.operation;
                    a.push_back(j);
                }
            }
            return a;
        }
        case FieldType::AnimatorController: {
            const auto& ctl = at<AnimatorControllerRef>(f, c);
            if (!ctl) return nullptr;
            nlohmann::json states = nlohmann::json::array();
            // Only the names are listed; frames, events and transitions are left out.
            for (const auto& s : ctl->states) states.push_back(s.name);
            return {{"states", states}};
        }
    }
    return nullptr;
}

// Only references and lists can be empty. A list counts as empty when it has no items, so one that
// holds unset references does not. Numbers, colours and texts fall to the default and are never
// empty, not even a text of no characters.
bool fieldIsEmpty(const FieldInfo& f, const Component& c) {
    switch (f.type) {
        case FieldType::ObjectRef: return at<Ref<Object>>(f, c).empty();
        case FieldType::ObjectList: return at<std::vector<Ref<Object>>>(f, c).empty();
        case FieldType::ComponentRef: return f.getComponent(f.at(c)) == nullptr;
        case FieldType::ComponentList: return f.listSize(f.at(c)) == 0;
        case FieldType::Template: return at<TemplateRef>(f, c) == nullptr;
        case FieldType::TemplateList: return at<std::vector<TemplateRef>>(f, c).empty();
        case FieldType::Sprite: return at<SpriteRef>(f, c) == nullptr;
        case FieldType::AudioClip: return at<AudioClipRef>(f, c) == nullptr;
        case FieldType::Font: return at<FontRef>(f, c) == nullptr;
        case FieldType::AnimatorController: return at<AnimatorControllerRef>(f, c) == nullptr;
        case FieldType::PressActions: return at<std::vector<Button::PressAction>>(f, c).empty();
        default: return false;
    }
}

}  // namespace dustup
