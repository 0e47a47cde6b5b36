#pragma once
// Templates, the object trees that level data names.
#include <memory>
#include <string>

namespace dustup {

class Object;

// A stored object description from which copies are spawned. The root object and its
// descendants live outside every scene: they are never created, stepped or drawn.
struct Template {
    std::string name;
    std::shared_ptr<Object> root;

    Template() = default;
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;
    ~Template();  // releases the tree: references inside it may form loops
};
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace dustup
