/*
 * Looks names up in the live world and session; when a template does not load, the caller gets one
 * error with its path, not the separate problems.
 */
#include "session/RunningScope.h"

#include "session/GameSession.h"

namespace dustup {

Object* RunningScope::object(std::string_view path) { return session_.world().find(path); }

TemplateRef RunningScope::templateAt(std::string_view path, std::string& error) {
    std::vector<LevelProblem> problems;
    TemplateRef t = session_.levels().templateFile(std::string(path), problems);
    if (!t) error = "template '" + std::string(path) + "' does not load";
    return t;
}

AssetStore& RunningScope::assets() { return session_.assets(); }

}  // namespace dustup
