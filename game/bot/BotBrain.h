// BotBrain: where the bot wants the character to be. It scores a row of steering positions across the
// track against what lies ahead (obstacles to dodge, fail zones with no ground above them, the door of
// the colour it chose, yarn and diamonds to pick up, a little against moving far) and aims for the best.
// Units: world units; the view's speed in units per second.
#pragma once

#include <array>

#include "platform/math/Vector3.h"

namespace loom {
struct ColliderShape;
}

namespace loomline {

class BotSurvey;
struct BotProp;

struct BotView {
    loom::Vector3 position;  // the character's feet
    float speed = 2;         // forward, as seen from frame to frame
    float maxXMove = 4.9f;   // half-width of the steering range
};

class BotBrain {
public:
    static constexpr int kCandidates = 29;

    // The steering position (world x) to aim for.
    float ChooseTarget(const BotView& view, const BotSurvey& survey);
    // Whether ground below catches a fall from here soon: a short drop needs no glide.
    bool GroundBelow(const BotView& view, const BotSurvey& survey, float depth) const;

private:
    float CandidateX(int i, float maxXMove) const;
    void ScoreProps(const BotView& view, const BotSurvey& survey);
    void ScoreObstacle(const BotView& view, const BotProp& p, float seconds, float weight);
    static loom::ColliderShape PoseAt(const loom::ColliderShape& now, const BotProp& p, float t);
    static bool Touches(const loom::ColliderShape& then, loom::Vector3 at);
    static float Reach(const loom::ColliderShape& s);
    void ScoreDrops(const BotView& view, const BotSurvey& survey);
    void ScoreCrossings(const BotView& view, const BotSurvey& survey);
    void ScoreGates(const BotView& view, const BotSurvey& survey);
    bool Supported(const BotSurvey& survey, float x, float z, float y) const;
    bool OverFailZone(const BotSurvey& survey, float x, float z, float y) const;
    // Whether OverFailZone holds anywhere across the track at z.
    bool FailZoneAcross(const BotSurvey& survey, float z, float y) const;

    std::array<float, kCandidates> cost_{};
};

}  // namespace loomline
