// Physics against the 60 Hz frame budget (16.67 ms): one physics step of a level-sized world (2,000
// static colliders, the character's moving trigger, 50 thrown pieces), one step with the game's own
// thrown cloth and yarn pieces (soft bodies) in the air or lying on the track, and 1,000 stair-probe
// raycasts.
// Each figure is given per step (or per 1,000 rays) in µs and as a share of the frame budget, with the
// heap blocks a steady step takes (ours and Bullet's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "game/player/PlayerController.h"
#include "platform/core/Time.h"
#include "platform/data/AssetDatabase.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace loom {
namespace {

constexpr double kFrameBudgetUs = 16666.7;
constexpr int kProps = 2000;
constexpr int kPieces = 50;
constexpr float kStep = 0.02f;
constexpr float kTrackLength = 1000.0f;

// A long level: per two units of track a platform slab, a stair piece, a ball of yarn and an obstacle
// post (2,000 colliders, half of them triggers), the character's contact (a kinematic body with a
// trigger box) walking down the track, and 50 cloth pieces thrown up around it again and again.
class Level {
public:
    explicit Level(bool keepThrowing) : keepThrowing_(keepThrowing) {
        Time::Reset();
        LayerMask::Define(8, "StairClimb");
        for (int i = 0; i < kProps / 4; ++i) {
            float z = 2.0f * static_cast<float>(i);
            Static<BoxCollider>({0, -0.5f, z}, false)->size = {10, 1, 2};
            auto* stair = Static<BoxCollider>({-3, 0.1f, z}, false);
            stair->size = {2, 0.2f, 1};
            stair->gameObject()->setLayer(8);
            Static<SphereCollider>({static_cast<float>(i % 3 - 1) * 3, 0.75f, z + 1}, true)->radius = 0.4f;
            auto* post = Static<CapsuleCollider>({3, 1, z + 0.5f}, i % 2 == 0);
            post->radius = 0.3f;
            post->height = 2;
        }
        GameObject* contact = scene_.CreateGameObject("Contact");
        contact->transform()->setPosition({0, 0.8f, 0});
        auto* box = contact->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {0.6f, 1.6f, 0.4f};
        contact->AddComponent<Rigidbody>()->isKinematic = true;
        contact_ = contact->transform();
        for (int i = 0; i < kPieces; ++i) {
            GameObject* go = scene_.CreateGameObject("Piece");
            go->AddComponent<BoxCollider>()->size = {0.2f, 0.05f, 0.4f};
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = 0.05f;
            pieces_.push_back(rb);
            Throw(i);
        }
        for (int i = 0; i < 200; ++i) Step();  // past the start-up: everything built, pieces in the air
    }

    void Step() {
        Vector3 p = contact_->position();
        p.z = p.z + 0.08f > kTrackLength ? 0.0f : p.z + 0.08f;  // 4 units a second along the track
        contact_->setPosition(p);
        if (keepThrowing_) Throw(step_ % kPieces);  // each piece thrown again once a second
        ++step_;
        world_.Step(kStep);
    }

    PhysicsWorld& world() { return world_; }

private:
    template <typename C>
    C* Static(Vector3 position, bool trigger) {
        GameObject* go = scene_.CreateGameObject("Prop");
        go->transform()->setPosition(position);
        auto* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }

    void Throw(int i) {
        Rigidbody* rb = pieces_[static_cast<std::size_t>(i)];
        Vector3 at = contact_->position();
        rb->transform()->setPosition({at.x + 0.04f * static_cast<float>(i % 10 - 5), 1.2f, at.z});
        rb->setVelocity(Vector3::zero());
        rb->AddForce({0.02f * static_cast<float>(i % 7 - 3), 20, -0.5f}, ForceKind::Force);
    }

    bool keepThrowing_;
    Scene scene_;
    Engine engine_{scene_};
    PhysicsWorld world_{engine_};
    Transform* contact_ = nullptr;
    std::vector<Rigidbody*> pieces_;
    int step_ = 0;
};

void Report(benchmark::State& state, double us, long long ours, long long bullet, double per) {
    double n = static_cast<double>(state.iterations());
    state.counters["us"] = us / n;
    state.counters["frame_budget_fraction"] = us / n / kFrameBudgetUs;
    state.counters["allocs"] = static_cast<double>(ours) / n / per;
    state.counters["bullet_allocs"] = static_cast<double>(bullet) / n / per;
}

void PhysicsStep(benchmark::State& state) {
    Level level(state.range(0) != 0);
    long long ours = bench::gAllocations.load(), bullet = PhysicsWorld::bulletAllocations();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) level.Step();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Report(state, us, bench::gAllocations.load() - ours, PhysicsWorld::bulletAllocations() - bullet, 1);
}
// 1: pieces thrown again and again, so all 50 are awake; 0: they have landed and sleep.
BENCHMARK(PhysicsStep)->Arg(1)->Arg(0)->ArgName("throwing")->Unit(benchmark::kMicrosecond);

// The game's thrown pieces as a busy stretch of a level leaves them: `kEach` of each cloth piece and of
// the yarn piece the character's template names, over a platform, thrown up as the character throws them. With range(0) = 1 each piece is
// thrown again every second, so all are in the air; with 0 they have come down and lie on the track.
class ThrownPieces {
public:
    static constexpr int kEach = 6;
    explicit ThrownPieces(bool keepThrowing) : keepThrowing_(keepThrowing) {
        Time::Reset();
        Log::SetConsole(Log::ConsoleMode::Silent);
        AssetDatabase::SetMain(std::make_unique<AssetDatabase>(std::string(LOOM_SOURCE_DIR) + "/assets"));
        Scene::SetActive(&scene_);
        GameObject* floor = scene_.CreateGameObject("Platform");
        floor->transform()->setPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {10, 1, 40};
        // The pieces the character throws, as her template names them.
        const GameObject* character = AssetDatabase::Main().LoadTemplate("prefabs/player/Character.json");
        const auto* player = character->GetComponentInChildren<loomline::PlayerController>(true);
        std::vector<const GameObject*> originals;
        for (const Ref<GameObject>& piece : player->clothPieceTemplates) originals.push_back(piece.get());
        originals.push_back(player->ropePieceTemplate.get());
        for (const GameObject* original : originals)
            for (int i = 0; original && i < kEach; ++i) pieces_.push_back(scene_.Instantiate(*original));
        for (std::size_t i = 0; i < pieces_.size(); ++i) Throw(i);
        for (int i = 0; i < 300; ++i) Step();  // built, and (not throwing) down on the track
    }
    ~ThrownPieces() { Scene::SetActive(nullptr); }

    void Step() {
        if (keepThrowing_ && step_ % 3 == 0) Throw(static_cast<std::size_t>(step_ / 3) % pieces_.size());
        ++step_;
        world_.Step(kStep);
    }
    std::size_t count() const { return pieces_.size(); }

private:
    void Throw(std::size_t i) {
        Transform* t = pieces_[i]->transform();
        t->setPosition({0.3f * static_cast<float>(i % 5) - 0.6f, 1.0f, 0.5f * static_cast<float>(i)});
        t->setLocalScale({1.5f, 1.5f, 1.5f + 0.15f * static_cast<float>(i % 10)});
        if (Rigidbody* body = pieces_[i]->GetComponentInChildren<Rigidbody>()) {
            body->setVelocity(Vector3::zero());
            body->AddForce({0, 20, -0.5f}, ForceKind::Force);
        }
    }

    bool keepThrowing_;
    Scene scene_;
    Engine engine_{scene_};
    PhysicsWorld world_{engine_};
    std::vector<GameObject*> pieces_;
    int step_ = 0;
};

void ThrownPiecesStep(benchmark::State& state) {
    ThrownPieces pieces(state.range(0) != 0);
    long long ours = bench::gAllocations.load(), bullet = PhysicsWorld::bulletAllocations();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) pieces.Step();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    Report(state, us, bench::gAllocations.load() - ours, PhysicsWorld::bulletAllocations() - bullet, 1);
    state.counters["pieces"] = static_cast<double>(pieces.count());
}
BENCHMARK(ThrownPiecesStep)->Arg(1)->Arg(0)->ArgName("throwing")->Unit(benchmark::kMicrosecond);

void Raycasts1000(benchmark::State& state) {
    Level level(false);
    std::vector<Vector3> origins;
    for (int i = 0; i < 1000; ++i)
        origins.push_back({static_cast<float>(i % 7) - 3.0f, 1.0f, kTrackLength * static_cast<float>(i) / 1000.0f});
    const uint32_t stairs = LayerMask::GetMask({"StairClimb"});
    long long ours = bench::gAllocations.load(), bullet = PhysicsWorld::bulletAllocations();
    int hits = 0;
    RaycastHit hit;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (Vector3 o : origins) hits += Physics::Raycast(o, Vector3::down(), hit, 1.3f, stairs) ? 1 : 0;
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = static_cast<double>(hits) / 1000.0 / static_cast<double>(state.iterations());
    Report(state, us, bench::gAllocations.load() - ours, PhysicsWorld::bulletAllocations() - bullet, 1000);
}
BENCHMARK(Raycasts1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loom
