/*
 * Outlines the colliders of the given objects, then lets their active components draw guides over
 * them. Shapes are reduced to a world-space centre with two half-edge vectors or a radius, which
 * worldBox and worldCircle break into segments for worldLine to project to the window. worldLine
 * draws in whatever colour the renderer holds, so callers set the colour first. One OverlayGuides
 * serves the whole second pass, so a colour or transform set by one component stays until it is
 * set again.
 */
#include "frontend/OverlayDrawing.h"

#include <algorithm>
#include <cmath>

#include "frontend/Painter.h"
#include "platform/base/Guides.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace dustup {

namespace {

// The guides a component draws, seen along the view axis.
class OverlayGuides : public Guides {
public:
    explicit OverlayGuides(OverlayDrawing& overlay) : overlay_(overlay) {}
    void setColor(Color c) override { color_ = c; }
    Color color() const override { return color_; }
    void setTransform(Vec3 position, Quat rotation) override { position_ = position, rotation_ = rotation; }
    void transform(Vec3& position, Quat& rotation) const override { position = position_, rotation = rotation_; }
    void wireBox(Vec3 centre, Vec3 size) override {
        // Seen along the view axis, a box is its x-y rectangle.
        overlay_.painter().setDrawColour(color_);
        overlay_.worldBox(position_ + rotation_.rotate(centre), rotation_.rotate({size.x * 0.5f, 0, 0}),
                          rotation_.rotate({0, size.y * 0.5f, 0}));
    }
    void frustum(Vec3 centre, float fieldOfView, float maxRange, float, float aspect) override {
        // Its far face, which is what a view along the axis shows.
        overlay_.painter().setDrawColour(color_);
        // The field of view is the full vertical angle: 60 degrees at range 10 gives tan(30) * 10,
        // about 5.8, and an aspect of 2 makes the half-width about 11.5.
        float halfH = std::tan(fieldOfView * 0.5f * kDegToRad) * maxRange;
        overlay_.worldBox(position_ + rotation_.rotate(centre), rotation_.rotate({halfH * aspect, 0, 0}),
                          rotation_.rotate({0, halfH, 0}));
    }

private:
    OverlayDrawing& overlay_;
    Color color_{};
    Vec3 position_{};
    Quat rotation_{};
};

}  // namespace

void OverlayDrawing::worldLine(Vec3 a, Vec3 b) {
    Vec2 p = painter_.worldToWindow(a), q = painter_.worldToWindow(b);
    SDL_RenderDrawLineF(painter_.target(), p.x, p.y, q.x, q.y);
}

void OverlayDrawing::worldBox(Vec3 c, Vec3 hx, Vec3 hy) {
    // The corners go round the edge in order; any other order would draw diagonals.
    Vec3 corners[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
    for (int i = 0; i < 4; ++i) worldLine(corners[i], corners[(i + 1) % 4]);
}

void OverlayDrawing::worldCircle(Vec3 c, float radius) {
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        // Each step is 15 degrees, and the last segment ends at the full turn, which closes the
        // circle.
        float a = 6.2831853f * static_cast<float>(i) / kSegments,
              b = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        worldLine(c + Vec3{std::cos(a), std::sin(a), 0} * radius, c + Vec3{std::cos(b), std::sin(b), 0} * radius);
    }
}

void OverlayDrawing::drawColliders(Object& o) {
    Affine2 m = o.transform.localToWorld();
    Vec3 scale = o.transform.lossyScale();
    float angle = std::atan2(m.ay, m.ax);
    // These axes have unit length and carry only rotation; scale comes in with the half-sizes
    // below, so a size of 2 at scale 3 reaches 3 each way.
    Vec3 axisX{std::cos(angle), std::sin(angle), 0}, axisY{-std::sin(angle), std::cos(angle), 0};
    SDL_Renderer* target = painter_.target();
    for (const auto& c : o.components()) {
        const auto* col = asA<Collider>(c.get());
        if (!col || !col->activeAndEnabled()) continue;
        if (col->isTrigger)
            SDL_SetRenderDrawColor(target, 250, 220, 60, 255);
        else
            SDL_SetRenderDrawColor(target, 80, 240, 110, 255);
        Vec3 centre = m.apply(col->offset);
        if (const auto* box = asA<BoxCollider>(c.get())) {
            worldBox(centre, axisX * std::fabs(box->size.x * scale.x * 0.5f),
                     axisY * std::fabs(box->size.y * scale.y * 0.5f));
        } else if (const auto* circle = asA<CircleCollider>(c.get())) {
            // The larger scale keeps the circle round: radius 1 at scale (2, -3) is drawn with
            // radius 3.
            worldCircle(centre, circle->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        }
    }
}

void OverlayDrawing::draw(const std::vector<Object*>& shown) {
    OverlayGuides guides(*this);
    for (Object* o : shown) drawColliders(*o);
    for (Object* o : shown)
        for (const auto& c : o->components())
            if (c->activeAndEnabled()) c->onDrawGuides(guides);
}

}  // namespace dustup
