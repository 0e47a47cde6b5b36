#pragma once
// Values written into a running game (a scenario's `set`, the scene editor's field list) name
// the objects of the running scene and the session's templates and assets.
#include "platform/data/FieldValue.h"

namespace dustup {

class GameSession;

class RunningScope : public ValueScope {
public:
    explicit RunningScope(GameSession& s) : session_(s) {}
    Object* object(std::string_view path) override;
    const char* where() const override { return "the scene"; }
    TemplateRef templateAt(std::string_view path, std::string& error) override;
    AssetStore& assets() override;

private:
    GameSession& session_;
};

}  // namespace dustup
