#include "platform/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "platform/base/Prefetch.h"
#include "platform/base/StableMath.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A Box2D body and the object it moves. Objects with a Rigidbody own one; a collider with no
// rigid body above it gets a static one on its own object.
class PhysicsBody {
public:
    b2Body* body = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for the static body of a lone collider
    std::size_t index = 0;           // position in Impl::bodies
    // The body's angle when the step last wrote the object's rotation from it; NaN once the
    // object has been turned otherwise, so that an unchanged angle is not turned into a
    // rotation again.
    float writtenAngle = std::numeric_limits<float>::quiet_NaN();
    // How many steps the world had run when the body was last set in place from its object.
    std::uint64_t placedAfterStep = std::numeric_limits<std::uint64_t>::max();
};

namespace {

// Where each touching pair of colliders sits in the list of touching pairs: an open-addressing
// table that allocates only when it grows, so that a contact's begin and end cost no heap work.
class PairIndex {
public:
    void set(const Collider* a, const Collider* b, std::uint32_t index) {
        if ((used_ + 1) * 2 > slots_.size()) grow();
        order(a, b);
        std::size_t i = home(a, b);
        while (slots_[i].a && !(slots_[i].a == a && slots_[i].b == b)) i = (i + 1) & mask();
        used_ += slots_[i].a ? 0 : 1;
        slots_[i] = {a, b, index};
    }
    // The pair's index, or -1 when it is not listed.
    long find(const Collider* a, const Collider* b) const {
        if (slots_.empty()) return -1;
        order(a, b);
        for (std::size_t i = home(a, b); slots_[i].a; i = (i + 1) & mask())
            if (slots_[i].a == a && slots_[i].b == b) return slots_[i].index;
        return -1;
    }
    void erase(const Collider* a, const Collider* b) {
        if (slots_.empty()) return;
        order(a, b);
        std::size_t i = home(a, b);
        while (slots_[i].a && !(slots_[i].a == a && slots_[i].b == b)) i = (i + 1) & mask();
        if (!slots_[i].a) return;
        // Backward-shift deletion: later entries of the run move up, so no tombstones pile up.
        for (std::size_t j = (i + 1) & mask(); slots_[j].a; j = (j + 1) & mask()) {
            std::size_t k = home(slots_[j].a, slots_[j].b);
            if (((j - k) & mask()) >= ((j - i) & mask())) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = {};
        --used_;
    }

private:
    struct Slot {
        const Collider* a = nullptr;  // empty when null
        const Collider* b = nullptr;
        std::uint32_t index = 0;
    };
    static void order(const Collider*& a, const Collider*& b) {
        if (b < a) std::swap(a, b);
    }
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t home(const Collider* a, const Collider* b) const {
        auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
        std::uint64_t h = (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full);
        return static_cast<std::size_t>(h >> 32) & mask();
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        used_ = 0;
        for (const Slot& s : old)
            if (s.a) set(s.a, s.b, s.index);
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

std::unique_ptr<WorldPart> makePhysics(World& world) { return std::make_unique<Physics>(world); }
[[maybe_unused]] const bool joined = addWorldPart(&makePhysics);

// Half-widths and radii of shapes, world units.
constexpr float kMinExtent = 0.005f, kMaxExtent = 1e5f;

b2BodyType toBox2d(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace

struct Physics::Impl : b2ContactListener, b2ContactFilter {
    // Colliders named here stay in memory until their reports are delivered: the records of
    // destroyed colliders are held in `held` until the next report is over.
    struct Event {
        Collider* a;
        Collider* b;
        bool begin;
        Vec3 bRelativeToA;  // velocities as the contact began, before the solver parted them
    };
    struct Touching {
        Collider* a;
        Collider* b;
        bool fresh;  // began in the reports being delivered now
    };
    struct Ignored {
        const Collider* a;
        const Collider* b;
    };

    World& world;
    b2World box2d{b2Vec2(0.0f, -9.81f)};
    std::uint64_t steps = 0;  // Box2D steps run
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<Event> events;
    std::vector<Touching> touching;
    // Where each touching pair sits in `touching`: ends are found at once however many touch.
    PairIndex touchingAt;
    // Destroyed colliders whose ends are still to be reported.
    std::vector<std::shared_ptr<Component>> held;
    std::vector<Ignored> ignored;

    // What a component is to the physics, worked out once for each kind: objects' lives walk
    // every component, and most are neither bodies nor colliders.
    enum Role : std::uint8_t { kNeither = 1, kRigidbody = 2, kCollider = 4 };
    std::vector<std::uint8_t> roles;  // by kind index; 0 not yet known

    std::uint8_t roleOf(const Component& c) {
        const Kind* k = c.kind();
        if (!k) return roleByCast(c);
        const auto i = static_cast<std::size_t>(k->index);
        if (i >= roles.size()) roles.resize(i + 1, 0);
        if (!roles[i]) roles[i] = roleByCast(c);
        return roles[i];
    }
    static std::uint8_t roleByCast(const Component& c) {
        const auto role = (isA<Rigidbody>(c) ? kRigidbody : 0) | (isA<Collider>(c) ? kCollider : 0);
        return static_cast<std::uint8_t>(role ? role : kNeither);
    }

    explicit Impl(World& w) : world(w) {
        box2d.SetContactListener(this);
        box2d.SetContactFilter(this);
    }

    ~Impl() override { box2d.SetContactListener(nullptr); }

    void BeginContact(b2Contact* c) override { queue(c, true); }
    void EndContact(b2Contact* c) override { queue(c, false); }

    void queue(b2Contact* c, bool begin) {
        Collider* a = colliderOf(c->GetFixtureA());
        Collider* b = colliderOf(c->GetFixtureB());
        b2Vec2 v = c->GetFixtureB()->GetBody()->GetLinearVelocity() - c->GetFixtureA()->GetBody()->GetLinearVelocity();
        events.push_back({a, b, begin, {v.x, v.y, 0}});
    }

    static Vec3 velocityOf(const Collider& c) {
        return c.attachedRigidbody() ? c.attachedRigidbody()->velocity() : Vec3{};
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider* a = colliderOf(fa);
        const Collider* b = colliderOf(fb);
        for (const auto& i : ignored)
            if ((i.a == a && i.b == b) || (i.a == b && i.b == a)) return false;
        return true;
    }

    PhysicsBody* addBody(Object& o, Rigidbody* rb) {
        b2BodyDef def;
        Vec3 p = o.transform.position();
        def.position.Set(p.x, p.y);
        def.angle = o.transform.rotation().angleZ() * kDegToRad;
        if (rb) {
            def.type = toBox2d(rb->bodyType);
            def.gravityScale = rb->gravityScale;
            def.linearDamping = rb->linearDrag;
            def.angularDamping = rb->angularDrag;
            def.fixedRotation = rb->freezeRotation;
            def.linearVelocity.Set(rb->pendingVelocity_.x, rb->pendingVelocity_.y);
            def.angularVelocity = rb->pendingAngularVelocity_ * kDegToRad;
        } else {
            def.type = b2_staticBody;
        }
        def.enabled = o.activeInScene();
        auto pb = std::make_unique<PhysicsBody>();
        pb->object = &o;
        pb->rigidbody = rb;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(pb.get());
        pb->body = box2d.CreateBody(&def);
        pb->index = bodies.size();
        if (rb) rb->body_ = pb->body;
        o.body_ = pb.get();
        bodies.push_back(std::move(pb));
        return o.body_;
    }

    void removeBody(PhysicsBody* pb) {
        if (pb->rigidbody) pb->rigidbody->body_ = nullptr;
        pb->object->body_ = nullptr;
        box2d.DestroyBody(pb->body);  // ends its contacts
        std::size_t i = pb->index;
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
        bodies.pop_back();
    }

    // The body a collider on `o` moves with: the nearest rigid body at or above it.
    static PhysicsBody* bodyAbove(Object& o) {
        for (Object* at = &o; at; at = at->parent())
            if (at->body() && at->body()->rigidbody) return at->body();
        return nullptr;
    }

    void addFixture(Collider& c) {
        if (c.fixture_ || !c.activeAndEnabled()) return;
        Object& o = c.object();
        PhysicsBody* pb = bodyAbove(o);
        if (!pb) pb = o.body() ? o.body() : addBody(o, nullptr);
        c.attached_ = pb->rigidbody;

        // Shape in the body's frame: the collider's object relative to the body's object.
        Affine2 toBody = pb->object->transform.localToWorld().inverse() * o.transform.localToWorld();
        Vec3 centre = toBody.apply(c.offset);
        Vec3 scale = o.transform.lossyScale();
        float angle = stableAtan2(toBody.ay, toBody.ax);

        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef def;
        // Shapes are kept within sizes that Box2D's float sums handle (NaN falls to the least).
        auto extent = [](float e) { return std::clamp(std::isnan(e) ? 0.0f : e, kMinExtent, kMaxExtent); };
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) centre = {};
        if (!std::isfinite(angle)) angle = 0;
        if (auto* bc = asA<BoxCollider>(&c)) {
            float hx = extent(std::fabs(bc->size.x * scale.x) * 0.5f);
            float hy = extent(std::fabs(bc->size.y * scale.y) * 0.5f);
            box.SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), angle);
            def.shape = &box;
        } else if (auto* cc = asA<CircleCollider>(&c)) {
            circle.m_p.Set(centre.x, centre.y);
            circle.m_radius = extent(cc->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
            def.shape = &circle;
        } else {
            return;
        }
        def.isSensor = c.isTrigger;
        def.density = 1;
        def.friction = 0.4f;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        c.fixture_ = pb->body->CreateFixture(&def);
        applyMass(*pb);
    }

    void removeFixture(Collider& c) {
        if (!c.fixture_) return;
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);  // ends its contacts
        c.fixture_ = nullptr;
        auto* pb = reinterpret_cast<PhysicsBody*>(body->GetUserData().pointer);
        applyMass(*pb);
    }

    static void applyMass(PhysicsBody& pb) {
        if (!pb.rigidbody || pb.body->GetType() != b2_dynamicBody) return;
        b2MassData md;
        pb.body->GetMassData(&md);
        md.mass = pb.rigidbody->mass > 0 ? pb.rigidbody->mass : 1.0f;
        // Keep the rotational inertia proportional to the shape; a body without shapes gets a
        // small disc's.
        float area = 0;
        for (b2Fixture* f = pb.body->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData fm;
            f->GetShape()->ComputeMass(&fm, 1.0f);
            area += fm.mass;
        }
        md.I = area > 0 ? md.I / area * md.mass : 0.5f * md.mass * 0.25f;
        if (!std::isfinite(md.mass) || md.mass <= 0) md.mass = 1;
        if (!std::isfinite(md.I) || md.I <= 0) md.I = 0.5f * md.mass * 0.25f;
        md.center.SetZero();
        pb.body->SetMassData(&md);
    }

    // `relative`: the other side's velocity minus this side's (collisions only). Components
    // whose kind leaves the moment out are passed over without a call.
    void deliver(Collider& self, Collider& other, bool trigger, int moment, Vec3 relative = {}) {
        Object& o = self.object();
        if (!o.activeInScene() || (!trigger && moment == 2)) return;
        static constexpr std::uint8_t kSkips[2][3] = {
            {Component::kSkipCollisionBegin, Component::kSkipCollisionStay, 0},
            {Component::kSkipTriggerBegin, Component::kSkipTriggerStay, Component::kSkipTriggerEnd}};
        const std::uint8_t skip = kSkips[trigger ? 1 : 0][moment];
        if (o.contactSkips_ & skip) return;
        Collision collision;
        const auto& comps = o.components();
        bool allSkip = true;
        for (std::size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c->skipped_ & skip) continue;
            if (!c->activeAndEnabled()) {
                allSkip = false;
                continue;
            }
            if (trigger) {
                if (moment == 0)
                    c->onTriggerBegin(other);
                else if (moment == 1)
                    c->onTriggerStay(other);
                else
                    c->onTriggerEnd(other);
            } else {
                if (!collision.collider) {
                    collision.collider = &other;
                    collision.rigidbody = other.attachedRigidbody();
                    collision.relativeVelocity = relative;
                    collision.point = other.transform().position();
                }
                if (moment == 0)
                    c->onCollisionBegin(collision);
                else
                    c->onCollisionStay(collision);
            }
            allSkip &= (c->skipped_ & skip) != 0;
        }
        // The object's components (those added by the calls too) all leave this moment out.
        if (allSkip) o.contactSkips_ |= skip;
    }

    void report() {
        for (auto& t : touching) t.fresh = false;
        // Begin and end, in the order Box2D found them; handlers may add more.
        for (std::size_t i = 0; i < events.size(); ++i) {
            const Event e = events[i];
            bool trigger = e.a->isTrigger || e.b->isTrigger;
            if (e.begin) {
                touchingAt.set(e.a, e.b, static_cast<std::uint32_t>(touching.size()));
                touching.push_back({e.a, e.b, true});
                deliver(*e.a, *e.b, trigger, 0, e.bRelativeToA);
                deliver(*e.b, *e.a, trigger, 0, -e.bRelativeToA);
            } else {
                long found = touchingAt.find(e.a, e.b);
                if (found < 0) continue;
                auto at = static_cast<std::size_t>(found);
                touchingAt.erase(e.a, e.b);
                if (at + 1 != touching.size()) {
                    touching[at] = touching.back();
                    touchingAt.set(touching[at].a, touching[at].b, static_cast<std::uint32_t>(at));
                }
                touching.pop_back();
                if (trigger) {
                    deliver(*e.a, *e.b, true, 2);
                    deliver(*e.b, *e.a, true, 2);
                }
            }
        }
        events.clear();
        // Stay, for every pair that was already touching.
        for (std::size_t i = 0; i < touching.size(); ++i) {
            if (touching[i].fresh) continue;
            Collider* a = touching[i].a;
            Collider* b = touching[i].b;
            bool trigger = a->isTrigger || b->isTrigger;
            const std::uint8_t stay = trigger ? Component::kSkipTriggerStay : Component::kSkipCollisionStay;
            if (a->object().contactSkips_ & b->object().contactSkips_ & stay) continue;
            Vec3 bRelativeToA = trigger ? Vec3{} : velocityOf(*b) - velocityOf(*a);
            deliver(*a, *b, trigger, 1, bRelativeToA);
            deliver(*b, *a, trigger, 1, -bRelativeToA);
        }
        // Every end of a collider destroyed before this report has now been delivered.
        held.clear();
    }

    void syncBodyFromObject(PhysicsBody& pb) {
        Vec3 p = pb.object->transform.position();
        const float angle = pb.object->transform.rotation().angleZ() * kDegToRad;
        if (pb.placedAfterStep != steps || !standsAt(*pb.body, p, angle)) {
            pb.body->SetTransform(b2Vec2(p.x, p.y), angle);
            pb.placedAfterStep = steps;
        }
        pb.body->SetAwake(true);
        pb.writtenAngle = std::numeric_limits<float>::quiet_NaN();
    }

    // Whether setting the body in place again, with no step since it was last set, would leave
    // Box2D as it is: the same position and angle bits give the same transform and sweep; the
    // broad phase keeps a proxy whose box has not moved (only a box worked out from NaN fails
    // its test and is put in again); the new pairs are already due, since only a step clears
    // that mark.
    static bool standsAt(const b2Body& body, Vec3 p, float angle) {
        const b2Vec2& at = body.GetPosition();
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle) &&
               std::bit_cast<std::uint32_t>(at.x) == std::bit_cast<std::uint32_t>(p.x) &&
               std::bit_cast<std::uint32_t>(at.y) == std::bit_cast<std::uint32_t>(p.y) &&
               std::bit_cast<std::uint32_t>(body.GetAngle()) == std::bit_cast<std::uint32_t>(angle);
    }

    void writeBack() {
        if (bodies.size() >= kPrefetchFrom)
            writeBack<true>();
        else
            writeBack<false>();
    }

    template <bool kAskAhead>
    void writeBack() {
        // A body's records (this one, Box2D's, the object's placement, the rigid body) are
        // asked for ahead (platform/base/Prefetch.h): this one eight bodies on, the rest four.
        constexpr std::size_t kAhead = 4;
        const std::size_t n = bodies.size();
        for (std::size_t i = 0; i < n; ++i) {
            if constexpr (kAskAhead) {
                if (i + 2 * kAhead < n) __builtin_prefetch(bodies[i + 2 * kAhead].get());
                if (i + kAhead < n) {
                    const PhysicsBody& next = *bodies[i + kAhead];
                    __builtin_prefetch(next.body);
                    prefetchBlock<sizeof(Transform)>(&next.object->transform);
                    __builtin_prefetch(next.rigidbody);
                }
            }
            PhysicsBody& pb = *bodies[i];
            b2Body* b = pb.body;
            if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
            Transform& t = pb.object->transform;
            const b2Vec2& p = b->GetPosition();
            const bool turns = !pb.rigidbody->freezeRotation;
            if (Object* parent = pb.object->parent()) {
                Vec3 local = parent->transform.localToWorld().inverse().apply({p.x, p.y, 0});
                t.localPosition_ = {local.x, local.y, t.localPosition_.z};
                if (turns)
                    t.localRotation_ = parent->transform.rotation().inverse() * Quat::aboutZ(b->GetAngle() * kRadToDeg);
                pb.writtenAngle = std::numeric_limits<float>::quiet_NaN();
            } else {
                t.localPosition_ = {p.x, p.y, t.localPosition_.z};
                if (turns && b->GetAngle() != pb.writtenAngle) {
                    t.localRotation_ = Quat::aboutZ(b->GetAngle() * kRadToDeg);
                    pb.writtenAngle = b->GetAngle();
                }
            }
            t.markStale();
        }
    }
};

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {
    world.physics_ = this;
    world.followObjects(*this);
    world.hooks().inStep.emplace_back([this](float seconds) {
        step(seconds);
        reportContacts();
    });
}
Physics::~Physics() = default;

b2World& Physics::box2d() { return impl_->box2d; }

Vec3 Physics::gravity() const {
    b2Vec2 g = impl_->box2d.GetGravity();
    return {g.x, g.y, 0};
}

void Physics::step(float seconds) {
    impl_->box2d.Step(seconds, 8, 3);
    ++impl_->steps;
    impl_->writeBack();
}

void Physics::reportContacts() { impl_->report(); }

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    auto& list = impl_->ignored;
    auto same = [&](const Impl::Ignored& i) { return (i.a == &a && i.b == &b) || (i.a == &b && i.b == &a); };
    list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
    if (ignore) list.push_back({&a, &b});
    // Box2D checks the filter again for running contacts of a refiltered fixture. A pair let
    // touch again would only be found at the end of the next step; setting the body in place
    // makes Box2D look for new pairs at its start, so Begin comes in that step.
    for (Collider* c : {&a, &b})
        if (c->fixture_) {
            c->fixture_->Refilter();
            b2Body* body = c->fixture_->GetBody();
            if (!ignore) body->SetTransform(body->GetPosition(), body->GetAngle());
        }
}

void Physics::objectCreated(Object& o) {
    bool colliders = false;
    for (auto& c : o.components()) {
        const std::uint8_t role = impl_->roleOf(*c);
        if (role & Impl::kRigidbody) {
            auto* rb = static_cast<Rigidbody*>(c.get());
            if (!rb->body_) impl_->addBody(o, rb);
        }
        colliders |= (role & Impl::kCollider) != 0;
    }
    if (!colliders) return;
    for (auto& c : o.components())
        if (impl_->roleOf(*c) & Impl::kCollider) impl_->addFixture(static_cast<Collider&>(*c));
}

void Physics::componentAdded(Component& c) {
    if (impl_->roleOf(c) & (Impl::kRigidbody | Impl::kCollider)) objectCreated(c.object());
}

void Physics::objectSwitched(Object& root) {
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->created()) {
            if (o->body_) o->body_->body->SetEnabled(o->activeInScene());
            for (auto& c : o->components())
                if (impl_->roleOf(*c) & Impl::kCollider) {
                    auto& col = static_cast<Collider&>(*c);
                    if (col.activeAndEnabled())
                        impl_->addFixture(col);
                    else
                        impl_->removeFixture(col);
                }
        }
        for (auto& child : o->children()) stack.push_back(child.get());
    }
}

void Physics::objectMoved(Object& root) {
    if (root.body_) impl_->syncBodyFromObject(*root.body_);
    // A child without a body or children of its own has nothing to set.
    for (auto& child : root.children())
        if (child->created() && (child->body_ || !child->children().empty())) objectMoved(*child);
}

void Physics::objectDestroyed(Object& o) {
    for (auto& c : o.components())
        if (impl_->roleOf(*c) & Impl::kCollider) {
            impl_->removeFixture(static_cast<Collider&>(*c));
            impl_->held.push_back(c);
        }
    if (o.body_) {
        // Colliders of other objects riding on this body go with it.
        for (b2Fixture* f = o.body_->body->GetFixtureList(); f; f = f->GetNext()) colliderOf(f)->fixture_ = nullptr;
        impl_->removeBody(o.body_);
    }
    auto& ignored = impl_->ignored;
    ignored.erase(std::remove_if(ignored.begin(), ignored.end(),
                                 [&](const Impl::Ignored& i) { return &i.a->object() == &o || &i.b->object() == &o; }),
                  ignored.end());
}

void Physics::colliderEnabledChanged(Collider& c) {
    if (c.activeAndEnabled())
        impl_->addFixture(c);
    else
        impl_->removeFixture(c);
}

// ---- Rigidbody ----

DUSTUP_KIND(Rigidbody) {
    kind.enumField("bodyType", &Rigidbody::bodyType, {"Dynamic", "Kinematic", "Static"})
        .field("mass", &Rigidbody::mass)
        .range(0.001, 1e6)
        .field("gravityScale", &Rigidbody::gravityScale)
        .field("linearDrag", &Rigidbody::linearDrag)
        .range(0, 1e6)
        .field("angularDrag", &Rigidbody::angularDrag)
        .range(0, 1e6)
        .field("freezeRotation", &Rigidbody::freezeRotation);
}

Vec3 Rigidbody::velocity() const {
    if (!body_) return pendingVelocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y, 0};
}

void Rigidbody::setVelocity(Vec3 v) {
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::setGravityScale(float s) {
    gravityScale = s;
    if (body_) {
        body_->SetGravityScale(s);
        body_->SetAwake(true);
    }
}

void Rigidbody::setBodyType(BodyType t) {
    bodyType = t;
    if (body_) body_->SetType(toBox2d(t));
}

void Rigidbody::addForce(Vec3 f) {
    if (body_) body_->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

void Rigidbody::addTorque(float torque) {
    if (body_) body_->ApplyTorque(torque, true);
}

Vec3 Rigidbody::position() const { return transform().position(); }

// ---- Colliders ----

DUSTUP_KIND(BoxCollider) {
    kind.field("isTrigger", &BoxCollider::isTrigger)
        .field("offset", &BoxCollider::offset)
        .field("size", &BoxCollider::size)
        .range(0, 1e4);
}

DUSTUP_KIND(CircleCollider) {
    kind.field("isTrigger", &CircleCollider::isTrigger)
        .field("offset", &CircleCollider::offset)
        .field("radius", &CircleCollider::radius)
        .range(0, 1e4);
}

void Collider::onEnabledChanged() { world().physics().colliderEnabledChanged(*this); }

}  // namespace dustup
