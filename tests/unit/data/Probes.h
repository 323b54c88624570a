// Components, an enum and a struct registered only for these tests: one of every field kind the loader
// reads, a base class with its own fields, and recorders that write down when they wake.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Tag.h"
#include "platform/data/AssetPointerCodec.h"
#include "platform/data/FieldCodec.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace loom::test {

// The tags the fixture files use (defined in Probes.cpp, so every test program of the data layer declares them).
extern const Tag kPlayerTag;  // "Player"
extern const Tag kFinishTag;  // "Finish"

enum class MoveType { Horizontal, Rotate, Swing, Roll };
enum Lane { LaneLeft = -1, LaneMiddle = 0, LaneRight = 1 };  // a plain enum with chosen values

struct ColorPair {
    Color color;
    Color rim;
    Ref<GameObject> owner;
};

// A typed asset kind, the way render registers materials: read from palettes/*.json.
struct Palette {
    std::vector<Color32> colors;
    static inline int loads = 0;
};

class DataProbe : public Component {
public:
    float speed = 1.0f;
    int count = 0;
    std::int64_t big = 0;
    double precise = 0.0;
    bool flag = false;
    std::string label;
    MoveType moveType = MoveType::Horizontal;
    Lane lane = LaneMiddle;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    Color32 swatch;
    Rect area;
    Bounds box;
    std::vector<ColorPair> pairs;
    std::vector<Vector3> points;
    std::array<int, 3> triple{};
    Ref<GameObject> follow;
    Ref<Transform> target;
    Ref<DataProbe> partner;
    std::vector<Ref<Transform>> stops;
    Ref<GameObject> spawn;  // a template asset
    Palette* palette = nullptr;
    int runtimeOnly = 7;    // not registered: clones start from the default
};

// A base class with fields, and a derived one that includes them.
class DataShape : public Component {
public:
    float radius = 0.5f;
    virtual float Area() const = 0;
};

class DataBall final : public DataShape {
public:
    float bounce = 0.0f;
    float Area() const override { return radius * radius * 3.14159f; }
};

class DataTracker : public Component {
public:
    Ref<DataShape> shape;
    Ref<DataBall> ball;
};

// Both write "<object>.Awake(<partner set?>)" and "<object>.OnEnable" into Wakes().
std::vector<std::string>& Wakes();

class WakeRecorder : public Component {
public:
    Ref<GameObject> partner;
    void Awake() override;
    void OnEnable() override;
};

class EarlyRecorder : public Component {
public:
    static constexpr int kExecutionOrder = -1;
    Ref<GameObject> partner;
    void Awake() override;
    void OnEnable() override;
};

}  // namespace loom::test

template <>
struct loom::FieldCodec<loom::test::Palette*> : loom::AssetPointerCodec<loom::test::Palette> {};
