#pragma once
// The level world around a playable character: the rig of the player tests plus the coin
// purse, and helpers that build areas, solid blocks, shots and templates in code.
//
// Frames and physics steps are 1/64 s and the camera shows world x and y in [-8, 8].
#include <memory>
#include <string>

#include "game/CurrencyManager.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/CharacterRig.h"

namespace dustup::test {

class WorldRig : public CharacterRig {
public:
    static constexpr float kStep = CharacterRig::kStep;

    WorldRig();

    // A box at (x, y) with a static collider of `w` x `hgt` (a trigger unless `solid`), not yet
    // created: add the component under test, then h.create() it.
    Object& area(const std::string& name, float x, float y, float w, float hgt, bool solid = false,
                 Object* parent = nullptr);
    // A small dynamic body with a trigger collider, created at (x, y): stands for a shot or an
    // enemy touching something.
    Object& mover(const std::string& name, const std::string& tag, float x, float y);
    // A template whose root carries a sprite, so that copies of it can be counted by name.
    std::shared_ptr<Template> marker(const std::string& name);
    // Live root objects of the scene with this name.
    int count(const std::string& name) const;
    Object* first(const std::string& name) const;

    // Moves the character at once; contacts follow at the next physics step.
    void place(float x, float y) { player->transform.setPosition({x, y, 0}); }

    CurrencyManager* purse = nullptr;
};

}  // namespace dustup::test
