// Cloth: the soft-body patch, its anchors, wind and plane floors, and the mesh it draws.
#include "platform/physics/Cloth.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/physics/ClothPlaneCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/BulletWorld.h"
#include "platform/physics/internal/SoftRest.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace loom {

namespace {
// Runs a Bullet soft-body grid and copies its nodes into a mesh. Build makes the body, the anchors
// and the mesh; around each physics step BeforeStep steers the anchors and adds forces, then
// AfterStep applies the plane floors and passes the points through worldPoints_ to WriteMesh.
// These use sim_ unchecked, so they may run only between Build and Release. Node indices run row
// by row along z, and body, anchors, UVs and triangles all rely on that order.
constexpr int kMaxResolution = 64;
constexpr float kMargin = 0.02f;     // thickness against rigid colliders, world units
constexpr int kIterations = 4;       // position solver passes per step
}  // namespace

struct Cloth::Sim {
    ~Sim() { delete body; }
    btSoftBody* body = nullptr;
    ProxyHeader header;
    int nx = 0, nz = 0;
    std::vector<int> anchored;           // node indices the transform holds
    std::vector<Vector3> anchorLocal;    // their places in the object's space
    std::unique_ptr<Mesh> mesh;          // front face then back face, so it shows from both sides
    std::vector<Vector3> localPoints;    // as last written to the mesh
    std::vector<Vector3> scratch;        // this step's, compared with the last written
    Ref<MeshFilter> filter;
    Mesh* filterMesh = nullptr;          // what the filter drew before the cloth took it over
    SoftRest rest;
    btVector3 accel{0, 0, 0};            // this step's acceleration on the free nodes
    btVector3 steady{0, 0, 0};           // what it is drawn from: the steady part (see SoftRest)
    btScalar reach = 0;                  // and how far from it the step's draw may be
    btVector3 floors{0, 0, 0};           // this step's plane colliders, summed (see SoftRest)
};

// Defined here rather than in the header because sim_ points to a type that is complete only in
// this file.
Cloth::Cloth() = default;

Cloth::~Cloth() {
    if (world_) world_->Unregister(this);
}

void Cloth::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(scene())) w->Register(this);
}

void Cloth::OnDisable() {
    if (world_) world_->Sleep(this);
}

Mesh* Cloth::mesh() const { return sim_ ? sim_->mesh.get() : nullptr; }

// Clears the link only if it names this body, so the header keeps no pointer to a body that is
// going away.
void Cloth::ForgetBody(const BodyProxy* body) {
    if (sim_ && sim_->header.body == body) sim_->header.body = nullptr;
}

void Cloth::Build(BulletWorld& world, const BodyProxy* hangsFrom) {
    sim_ = std::make_unique<Sim>();
    Sim& s = *sim_;
    int cells = std::clamp(resolution, 1, kMaxResolution);
    s.nx = s.nz = cells + 1;
    auto local = [&](int ix, int iz) { return GridPoint(ix, iz); };
    const Transform* t = transform();
    auto corner = [&](int ix, int iz) { return ToBt(t->TransformPoint(local(ix, iz))); };
    btSoftBody* sb = btSoftBodyHelpers::CreatePatch(world.softInfo(), corner(0, 0), corner(cells, 0), corner(0, cells),
                                                    corner(cells, cells), s.nx, s.nz, 0, true);
    s.body = sb;

    if (anchor == ClothAnchor::Edge) {
        for (int ix = 0; ix < s.nx; ++ix) s.anchored.push_back(ix);
    } else if (anchor == ClothAnchor::Corners) {
        s.anchored = {0, s.nx - 1, (s.nz - 1) * s.nx, s.nz * s.nx - 1};
    }
    for (int i : s.anchored) s.anchorLocal.push_back(local(i % s.nx, i / s.nx));

    sb->setTotalMass(std::max(mass, 1e-4f));
    for (int i : s.anchored) sb->setMass(i, 0);
    sb->m_materials[0]->m_kLST = std::clamp(stretchingStiffness, 0.0f, 1.0f);
    if (bendingStiffness > 0) {
        btSoftBody::Material* bend = sb->appendMaterial();
        bend->m_kLST = std::clamp(bendingStiffness, 0.0f, 1.0f);
        sb->generateBendingConstraints(2, bend);
    }
    sb->m_cfg.kDP = std::clamp(damping, 0.0f, 1.0f);
    sb->m_cfg.kDF = std::clamp(friction, 0.0f, 1.0f);
    sb->m_cfg.piterations = kIterations;
    sb->getCollisionShape()->setMargin(kMargin);
    sb->setActivationState(DISABLE_DEACTIVATION);
    s.header.kind = ProxyHeader::Kind::Soft;
    s.header.dynamic = true;
    s.header.gameObject = gameObject();
    s.header.body = hangsFrom;
    s.header.owner = this;
    sb->setUserPointer(&s.header);
    s.rest.Reserve(*sb);
    world.AddSoft(sb);

    // The mesh: the grid twice, the back copy wound the other way.
    int n = s.nx * s.nz;
    std::vector<Vector2> uv(static_cast<std::size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
        Vector2 u(static_cast<float>(i % s.nx) / cells, static_cast<float>(i / s.nx) / cells);
        uv[static_cast<std::size_t>(i)] = uv[static_cast<std::size_t>(i + n)] = u;
    }
    std::vector<int> tris;
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            int a = iz * s.nx + ix, b = a + 1, c = a + s.nx, d = c + 1;
            tris.insert(tris.end(), {a, c, b, b, c, d});
            tris.insert(tris.end(), {a + n, b + n, c + n, b + n, d + n, c + n});
        }
    }
    s.mesh = std::make_unique<Mesh>(gameObject()->name() + " Cloth");
    s.localPoints.resize(static_cast<std::size_t>(2 * n));
    s.scratch.resize(s.localPoints.size());
    s.mesh->setVertices(s.localPoints);
    s.mesh->setUV(std::move(uv));
    s.mesh->setTriangles(std::move(tris));
    if (MeshFilter* f = GetComponent<MeshFilter>()) {
        s.filter = f;
        s.filterMesh = f->sharedMesh;
        f->sharedMesh = s.mesh.get();
    }
    worldPoints_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) worldPoints_[static_cast<std::size_t>(i)] = FromBt(sb->m_nodes[i].m_x);
    WriteMesh(true);
}

// A grid point of the flat patch in the object's space.
Vector3 Cloth::GridPoint(int ix, int iz) const {
    const float cells = static_cast<float>(sim_->nx - 1);
    return {size.x * (static_cast<float>(ix) / cells - 0.5f), 0.0f, size.y * (static_cast<float>(iz) / cells - 0.5f)};
}

void Cloth::Wake(BulletWorld& world, const BodyProxy* hangsFrom) {
    waking_ = false;
    btSoftBody* sb = sim_->body;
    sim_->rest.Wake(*sb);
    const Transform* t = transform();
    for (int i = 0; i < sb->m_nodes.size(); ++i) sb->m_nodes[i].m_x = ToBt(t->TransformPoint(GridPoint(i % sim_->nx, i / sim_->nx)));
    world.PutBackSoft(sb);
    sim_->header.body = hangsFrom;
    if (MeshFilter* f = sim_->filter.get()) {
        sim_->filterMesh = f->sharedMesh;
        f->sharedMesh = sim_->mesh.get();
    }
    for (int i = 0; i < sb->m_nodes.size(); ++i) worldPoints_[static_cast<std::size_t>(i)] = FromBt(sb->m_nodes[i].m_x);
    WriteMesh(true);
}

void Cloth::Sleep(BulletWorld& world) {
    if (asleep_) return;
    if (sim_ && !waking_) {
        world.TakeOutSoft(sim_->body);
        // A disabled cloth shows what its filter drew before; the object asleep shows nothing anyway.
        if (MeshFilter* f = sim_->filter.get(); f && f->sharedMesh == sim_->mesh.get()) f->sharedMesh = sim_->filterMesh;
    }
    asleep_ = true;
    waking_ = false;
}

void Cloth::Release(BulletWorld& world) {
    if (!sim_) return;
    if (!asleep_ && !waking_) world.Remove(sim_->body);
    waking_ = false;
    if (MeshFilter* f = sim_->filter.get(); f && f->sharedMesh == sim_->mesh.get()) f->sharedMesh = sim_->filterMesh;
    sim_.reset();
    worldPoints_.clear();
}

bool Cloth::resting() const { return sim_ && sim_->rest.resting; }

void Cloth::WakeIn(Vector3 lo, Vector3 hi) {
    if (resting() && SoftRest::Touches(*sim_->body, ToBt(lo), ToBt(hi))) sim_->rest.Wake(*sim_->body);
}

void Cloth::BeforeStep(float dt, const Air& air, Vector3 random) {
    btSoftBody* sb = sim_->body;
    const Transform* t = transform();
    Vector3 accel = externalAcceleration + Vector3::Scale(randomAcceleration, random) + air.wind;
    Vector3 steady = externalAcceleration + air.steady;
    if (!useGravity) {
        accel -= Physics::gravity();
        steady -= Physics::gravity();
    }
    sim_->accel = ToBt(accel);
    sim_->steady = ToBt(steady);
    sim_->reach = air.gustReach + randomAcceleration.magnitude();
    sim_->floors.setZero();
    for (const Ref<ClothPlaneCollider>& ref : planeColliders)
        if (const ClothPlaneCollider* plane = ref.get(); plane && plane->isActiveAndEnabled())
            sim_->floors += ToBt(plane->worldPoint()) + ToBt(plane->worldNormal());
    if (sim_->rest.resting) {
        // A resting cloth stays so while its anchors stay where the transform holds them, and the air
        // and its floors are as they were.
        bool moved = !sim_->rest.Same(sim_->steady, sim_->reach, sim_->floors);
        for (std::size_t k = 0; k < sim_->anchored.size() && !moved; ++k)
            moved = (ToBt(t->TransformPoint(sim_->anchorLocal[k])) - sb->m_nodes[sim_->anchored[k]].m_x).length2() > SoftRest::kAnchorSlack * SoftRest::kAnchorSlack;
        if (!moved) return;
        sim_->rest.Wake(*sb);
    }
    // Anchors get the speed that takes them to the transform within this step.
    for (std::size_t k = 0; k < sim_->anchored.size(); ++k) {
        btSoftBody::Node& node = sb->m_nodes[sim_->anchored[k]];
        node.m_v = (ToBt(t->TransformPoint(sim_->anchorLocal[k])) - node.m_x) / dt;
    }
    if (accel == Vector3::zero()) return;
    btVector3 a = ToBt(accel);
    for (int i = 0; i < sb->m_nodes.size(); ++i) {
        btSoftBody::Node& node = sb->m_nodes[i];
        if (node.m_im > 0) node.m_f += a / node.m_im;
    }
}

void Cloth::AfterStep() {
    if (sim_->rest.resting) return;
    btSoftBody* sb = sim_->body;
    for (const Ref<ClothPlaneCollider>& ref : planeColliders) {
        const ClothPlaneCollider* plane = ref.get();
        if (!plane || !plane->isActiveAndEnabled()) continue;
        btVector3 p = ToBt(plane->worldPoint());
        btVector3 n = ToBt(plane->worldNormal()).normalized();
        for (int i = 0; i < sb->m_nodes.size(); ++i) {
            btSoftBody::Node& node = sb->m_nodes[i];
            btScalar depth = (node.m_x - p).dot(n);
            if (node.m_im <= 0 || depth >= 0) continue;
            node.m_x -= n * depth;
            btScalar into = node.m_v.dot(n);
            if (into < 0) node.m_v -= n * into;
        }
    }
    for (int i = 0; i < sb->m_nodes.size(); ++i) worldPoints_[static_cast<std::size_t>(i)] = FromBt(sb->m_nodes[i].m_x);
    WriteMesh(false);
    sim_->rest.AfterStep(*sb, sim_->steady, sim_->reach, sim_->floors);
}

void Cloth::WriteMesh(bool always) {
    // A cloth at rest keeps its mesh: no new vertices to hand over, nothing for the GPU to upload.
    constexpr float kStill = 1e-4f;  // world units
    Sim& s = *sim_;
    Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    std::size_t n = worldPoints_.size();
    float moved = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 p = toLocal.MultiplyPoint3x4(worldPoints_[i]);
        // Compared with the last written points, not the last step's, so slow drift adds up:
        // 0.00003 per step is written on the fourth.
        moved = std::max(moved, (p - s.localPoints[i]).sqrMagnitude());
        s.scratch[i] = s.scratch[i + n] = p;
    }
    if (!always && moved < kStill * kStill) return;
    // Swapping reuses both buffers; the old points left in scratch are overwritten on the next
    // call.
    s.localPoints.swap(s.scratch);
    s.mesh->setVertices(s.localPoints);
    s.mesh->RecalculateNormals();
}

}  // namespace loom

LOOM_ENUM(loom::ClothAnchor, None, Edge, Corners)

LOOM_COMPONENT(loom::Cloth) {
    // The fields from size to friction are read only in Build, so later changes wait for the next
    // one; the rest are read at every step.
    r.Field("size", &loom::Cloth::size);
    r.Field("resolution", &loom::Cloth::resolution);
    r.Field("anchor", &loom::Cloth::anchor);
    r.Field("mass", &loom::Cloth::mass);
    r.Field("stretchingStiffness", &loom::Cloth::stretchingStiffness);
    r.Field("bendingStiffness", &loom::Cloth::bendingStiffness);
    r.Field("damping", &loom::Cloth::damping);
    r.Field("friction", &loom::Cloth::friction);
    r.Field("useGravity", &loom::Cloth::useGravity);
    r.Field("externalAcceleration", &loom::Cloth::externalAcceleration);
    r.Field("randomAcceleration", &loom::Cloth::randomAcceleration);
    r.Field("planeColliders", &loom::Cloth::planeColliders);
}
