// Rope: the soft-body rope, its pinned ends, the line it draws and its colour override.
#include "platform/physics/Rope.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/SoftRest.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace loom {

namespace {
// Runs a rope as a Bullet soft body and hands its points to a line for drawing. The physics world
// drives it: Build makes the body, then around each step BeforeStep steers the pinned nodes and
// AfterStep copies the nodes out. Sleep takes the body out of the world but keeps it, Wake lays it
// straight again, and Release drops it. All of these but Build and Release need an existing Sim or
// check for one.
constexpr int kMaxSegments = 256;
constexpr int kIterations = 8;  // position solver passes per step: enough to keep a long rope from stretching
const char* const kColorProperty = "_Color";
}  // namespace

// Owns the soft body, which must be out of the Bullet world before this is destroyed. Bullet keeps
// a pointer to the header, so a Sim must stay at one address.
struct Rope::Sim {
    ~Sim() { delete body; }
    btSoftBody* body = nullptr;
    ProxyHeader header;
    // Node indices of the pinned ends; anchorLocal holds the object-space point for the same
    // position k.
    std::vector<int> anchored;
    std::vector<Vector3> anchorLocal;
    SoftRest rest;
};

Rope::Rope() = default;

Rope::~Rope() {
    if (world_) world_->Unregister(this);
}

void Rope::Awake() {
    // The rope draws itself: without a line of its own it brings one, as wide as the rope.
    if (!GetComponent<LineRenderer>()) {
        // Only a line added here takes the rope's width (radius 0.03 gives 0.06); an existing one
        // keeps its own.
        LineRenderer* line = gameObject()->AddComponent<LineRenderer>();
        line->startWidth = line->endWidth = 2 * radius;
    }
}

void Rope::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
    if (useColorOverride) ApplyColor();
}

void Rope::OnDisable() {
    if (world_) world_->Sleep(this);
}

void Rope::SetColor(Color c) {
    useColorOverride = true;
    overrideColor = c;
    ApplyColor();
}

void Rope::ApplyColor() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    MaterialPropertyBlock block;
    // Starts from the renderer's current block so that its other properties survive the write
    // back.
    r->GetPropertyBlock(block);
    block.SetColor(kColorProperty, overrideColor);
    r->SetPropertyBlock(block);
    // Not reached without a renderer, so AfterStep tries again on later steps.
    colorApplied_ = true;
    appliedColor_ = overrideColor;
}

float Rope::currentLength() const {
    float len = 0;
    for (std::size_t i = 1; i < worldPoints_.size(); ++i) len += Vector3::Distance(worldPoints_[i - 1], worldPoints_[i]);
    return len;
}

// The collision filter compares body pointers, so one left behind could match a later body at the
// same address.
void Rope::ForgetBody(const BodyProxy* body) {
    if (sim_ && sim_->header.body == body) sim_->header.body = nullptr;
}

void Rope::Build(BulletWorld& world, const BodyProxy* hangsFrom) {
    sim_ = std::make_unique<Sim>();
    Sim& s = *sim_;
    int links = std::clamp(segments, 1, kMaxSegments);
    const Transform* t = transform();
    // CreateRope makes two nodes more than the count it is given: 16 segments pass 15 and get 17
    // nodes, so last is 16.
    btSoftBody* sb = btSoftBodyHelpers::CreateRope(world.softInfo(), ToBt(t->TransformPoint(startPoint)),
                                                   ToBt(t->TransformPoint(endPoint)), links - 1, 0);
    s.body = sb;
    int last = sb->m_nodes.size() - 1;
    if (pinStart) s.anchored.push_back(0);
    if (pinEnd) s.anchored.push_back(last);
    for (int i : s.anchored) s.anchorLocal.push_back(i == 0 ? startPoint : endPoint);

    sb->setTotalMass(std::max(mass, 1e-4f));
    // Zero mass makes a node immovable by forces. It comes after setTotalMass, which shares the
    // mass over all the nodes, pinned ones too.
    for (int i : s.anchored) sb->setMass(i, 0);
    sb->m_materials[0]->m_kLST = std::clamp(stiffness, 0.0f, 1.0f);
    sb->m_cfg.piterations = kIterations;
    sb->m_cfg.kDF = 0.5f;
    sb->getCollisionShape()->setMargin(std::max(radius, 1e-3f));
    sb->setActivationState(DISABLE_DEACTIVATION);
    s.header.kind = ProxyHeader::Kind::Soft;
    // The filter rejects pairs in which neither side is dynamic or a trigger; this lets the rope
    // meet static colliders.
    s.header.dynamic = true;
    s.header.gameObject = gameObject();
    s.header.body = hangsFrom;
    s.header.owner = this;
    sb->setUserPointer(&s.header);
    s.rest.Reserve(*sb);
    world.AddSoft(sb);

    worldPoints_.resize(static_cast<std::size_t>(sb->m_nodes.size()));
    if (LineRenderer* line = GetComponent<LineRenderer>()) line->setPositionCount(sb->m_nodes.size());
    AfterStep();
}

void Rope::Wake(BulletWorld& world, const BodyProxy* hangsFrom) {
    waking_ = false;
    btSoftBody* sb = sim_->body;
    sim_->rest.Wake(*sb);
    const Transform* t = transform();
    const int last = sb->m_nodes.size() - 1;
    for (int i = 0; i <= last; ++i) {
        const float f = last > 0 ? static_cast<float>(i) / static_cast<float>(last) : 0.0f;
        // Nodes are spaced evenly: of 17, node 4 has f = 0.25. They must be placed before
        // PutBackSoft, which takes the new spacing as the links' rest lengths.
        sb->m_nodes[i].m_x = ToBt(t->TransformPoint(Vector3::Lerp(startPoint, endPoint, f)));
    }
    world.PutBackSoft(sb);
    sim_->header.body = hangsFrom;
    AfterStep();
}

void Rope::Sleep(BulletWorld& world) {
    if (asleep_) return;
    // While waking_ is set the body is still out of the world, so it must not be taken out twice.
    if (sim_ && !waking_) world.TakeOutSoft(sim_->body);
    asleep_ = true;
    waking_ = false;
}

void Rope::Release(BulletWorld& world) {
    if (!sim_) return;
    if (!asleep_ && !waking_) world.Remove(sim_->body);
    waking_ = false;
    sim_.reset();
    worldPoints_.clear();
}

bool Rope::resting() const { return sim_ && sim_->rest.resting; }

void Rope::WakeIn(Vector3 lo, Vector3 hi) {
    if (resting() && SoftRest::Touches(*sim_->body, ToBt(lo), ToBt(hi))) sim_->rest.Wake(*sim_->body);
}

void Rope::BeforeStep(float dt) {
    btSoftBody* sb = sim_->body;
    const Transform* t = transform();
    if (sim_->rest.resting) {
        bool moved = false;
        // Compares squared lengths. A rope with no pins never wakes here, however its object
        // moves.
        for (std::size_t k = 0; k < sim_->anchored.size() && !moved; ++k)
            moved = (ToBt(t->TransformPoint(sim_->anchorLocal[k])) - sb->m_nodes[sim_->anchored[k]].m_x).length2() > SoftRest::kAnchorSlack * SoftRest::kAnchorSlack;
        if (!moved) return;
        sim_->rest.Wake(*sb);
    }
    for (std::size_t k = 0; k < sim_->anchored.size(); ++k) {
        btSoftBody::Node& node = sb->m_nodes[sim_->anchored[k]];
        // The velocity that lands the node on its target in one step: 0.1 units away with dt 0.02
        // gives 5 units per second. dt must not be zero.
        node.m_v = (ToBt(t->TransformPoint(sim_->anchorLocal[k])) - node.m_x) / dt;
    }
}

void Rope::AfterStep() {
    if (sim_->rest.resting) return;
    btSoftBody* sb = sim_->body;
    for (int i = 0; i < sb->m_nodes.size(); ++i) worldPoints_[static_cast<std::size_t>(i)] = FromBt(sb->m_nodes[i].m_x);
    if (LineRenderer* line = GetComponent<LineRenderer>()) {
        if (line->positionCount() != sb->m_nodes.size()) line->setPositionCount(sb->m_nodes.size());
        Matrix4x4 toLocal = transform()->worldToLocalMatrix();
        for (std::size_t i = 0; i < worldPoints_.size(); ++i)
            line->positions[i] = line->useWorldSpace ? worldPoints_[i] : toLocal.MultiplyPoint3x4(worldPoints_[i]);
    }
    if (useColorOverride && (!colorApplied_ || appliedColor_ != overrideColor)) ApplyColor();
    // Runs after the copy, so a rope that settles here has already given out its last points.
    sim_->rest.AfterStep(*sb, btVector3(0, 0, 0), 0, btVector3(0, 0, 0));
}

}  // namespace loom

// Registers the public data fields only; simulation state stays out.
LOOM_COMPONENT(loom::Rope) {
    r.Field("startPoint", &loom::Rope::startPoint);
    r.Field("endPoint", &loom::Rope::endPoint);
    r.Field("segments", &loom::Rope::segments);
    r.Field("mass", &loom::Rope::mass);
    r.Field("stiffness", &loom::Rope::stiffness);
    r.Field("radius", &loom::Rope::radius);
    r.Field("pinStart", &loom::Rope::pinStart);
    r.Field("pinEnd", &loom::Rope::pinEnd);
    r.Field("useColorOverride", &loom::Rope::useColorOverride);
    r.Field("overrideColor", &loom::Rope::overrideColor);
}
