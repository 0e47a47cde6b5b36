/*
 * Kinds are owned by name in a map and listed again in the order they were added, which is also
 * their index. Looking up a name that was not added gives null.
 */
#include "platform/core/Kind.h"

#include <map>

namespace dustup {

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<Kind>, std::less<>> byName;
    std::vector<const Kind*> inOrder;
};
// Built on first use, since DUSTUP_KIND calls add() while static objects are still being
// initialized.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Kind& Kind::add(std::string name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    if (it != r.byName.end()) fatal("component kind registered twice: " + name);
    auto k = std::make_unique<Kind>();
    k->name = name;
    k->index = static_cast<int>(r.inOrder.size());
    // Stays valid after the move: only the owning pointer moves, not the Kind.
    Kind& ref = *k;
    r.byName.emplace(std::move(name), std::move(k));
    r.inOrder.push_back(&ref);
    return ref;
}

const Kind* Kind::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const std::vector<const Kind*>& Kind::all() { return registry().inOrder; }

void Kind::addField(FieldInfo f) {
    // Taken before the push: with two fields present, the new one is recorded as 2.
    if (f.clear) referenceFields.push_back(fields.size());
    fields.push_back(std::move(f));
}

const FieldInfo* Kind::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const std::function<void(Component&)>* Kind::operation(std::string_view n) const {
    for (const auto& [name, op] : operations)
        if (name == n) return &op;
    return nullptr;
}

}  // namespace dustup
