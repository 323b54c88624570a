// LevelValidator: the template rules, and the command that reports them.
#include "game/level/validator/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "game/level/AirBallOfRopesColorSetter.h"
#include "game/level/PrebuiltLevelController.h"
#include "game/level/TopObstacleController.h"
#include "game/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/data/AssetDatabase.h"
#include "platform/core/Scene.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLoader.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace loomline {

namespace {

// Seconds the finish adds after the end marker: the drop onto the finish steps without gliding.
constexpr float kFinishSeconds = 4.5f;
// Sideways step between the lanes in which CheckDrops tries a drop. With a maxXMove of 1.4, for
// instance, it tries x = -1.4, -0.7, 0, 0.7 and 1.4. A smaller step finds narrower gaps but costs
// more walks.
constexpr float kLaneStep = 0.7f;

using P = PlayerController;

// The tags a level template's objects may carry (the finish steps' belong to the finish platform).
bool IsTemplateTag(loom::Tag tag) {
    // The finish tag is left out on purpose: CheckObject tests for it first and gives it its own
    // message.
    for (loom::Tag t : {loom::Tag::Untagged(), P::platformFallTagName, P::onGroundTagName, P::obstacleName,
                        P::ropeCollectibleName, P::diamondName, P::failName})
        if (tag == t) return true;
    return false;
}

// Built from the object upwards, each parent's name put in front, so a ball on a platform reads
// "Level/Platform/Ball". Siblings with the same name get the same path.
std::string PathOf(const loom::GameObject& go) {
    std::string path = go.name();
    for (const loom::Transform* t = go.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// substr cuts the count to the length of the string, so a text shorter than the prefix compares
// unequal instead of throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A stair piece: a step, or a solid part of a road-stairs piece.
bool IsStairPiece(const loom::GameObject& go) {
    // The object's own name counts only for "Step". For "RoadStairs" the search starts at the
    // parent, so the root of such a piece is not a stair piece itself, while its descendants at
    // any depth are. Whether the part is solid is left to the caller.
    if (StartsWith(go.name(), "Step")) return true;
    for (const loom::Transform* t = go.transform()->parent(); t; t = t->parent())
        if (StartsWith(t->gameObject()->name(), "RoadStairs")) return true;
    return false;
}

// Looks at the object itself only. A collider on a child is judged when ForEachObject reaches that
// child.
const loom::Collider* FirstCollider(const loom::GameObject& go) { return go.GetComponent<loom::Collider>(); }

// Visits a parent before its children, so the report lines follow the order of the tree.
void ForEachObject(const loom::GameObject& go, const std::function<void(const loom::GameObject&)>& f) {
    f(go);
    for (loom::Transform* child : go.transform()->children()) ForEachObject(*child->gameObject(), f);
}

// Gathers the problems in the order they are found, so that one check can list them all instead of
// stopping at the first.
class Report {
public:
    // Copied from a view: moving a short string in trips GCC 12's -Warray-bounds at -O3 (a false positive).
    void Add(std::string_view line) { lines_.emplace_back(line); }
    // Moves the lines out, so it is called once, as the last thing a check does with its report.
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

// Sets `marker` to null when the root names no end marker, which later makes CheckTemplate skip
// the run. A marker that is named but is no fall volume is reported and still handed back, so the
// run is tried with it.
void CheckEndMarker(const loom::GameObject& root, const loom::GameObject*& marker, Report& report) {
    marker = nullptr;
    auto* prebuilt = root.GetComponent<PrebuiltLevelController>();
    if (!prebuilt) {
        report.Add("missing end marker: the root has no PrebuiltLevelController");
        return;
    }
    loom::Transform* t = prebuilt->lastFallPlatformTransform.get();
    if (!t) {
        report.Add("missing end marker: PrebuiltLevelController.lastFallPlatformTransform is not set");
        return;
    }
    marker = t->gameObject();
    const loom::Collider* c = FirstCollider(*marker);
    if (!marker->CompareTag(P::platformFallTagName) || !c || !c->isTrigger)
        report.Add(fmt::format("end marker {} is not a fall volume (a trigger tagged \"PlatformFall\")", PathOf(*marker)));
}

void CheckObject(const loom::GameObject& go, const CharacterModel& model, Report& report) {
    const loom::Tag tag = go.tag();
    const std::string path = PathOf(go);
    // Tested before the general tag rule, so a finish step gets this one line and not a second one
    // about its tag.
    if (tag == P::finishName) {
        report.Add(fmt::format("finish step {} inside a template: the finish steps belong to the finish platform", path));
    } else if (!IsTemplateTag(tag)) {
        report.Add(fmt::format("tag \"{}\" on {} does not belong in a level template", tag.name(), path));
    }
    const loom::Collider* collider = FirstCollider(go);
    // An untagged object may go without a collider. A tagged one without any gets this line alone,
    // since the trigger rule below needs a collider to judge.
    if (tag != loom::Tag::Untagged() && !collider)
        report.Add(fmt::format("{} is tagged \"{}\" but has no collider", path, tag.name()));
    // These four kinds must be triggers. Ground and obstacle tags are not in the list, so their
    // colliders may be solid.
    const bool volume =
        tag == P::platformFallTagName || tag == P::failName || tag == P::ropeCollectibleName || tag == P::diamondName;
    if (volume && collider && !collider->isTrigger)
        report.Add(fmt::format("{} is tagged \"{}\" but its collider is not a trigger", path, tag.name()));

    if (tag == P::ropeCollectibleName) {
        if (!go.GetComponent<loom::Renderer>()) report.Add(fmt::format("yarn ball {} has no renderer", path));
        if (!go.GetComponent<AirBallOfRopesColorSetter>())
            report.Add(fmt::format("yarn ball {} has no colour setter (AirBallOfRopesColorSetter)", path));
        if (collider) {
            const loom::Bounds b = collider->bounds();
            // The ball need only touch the band the character's body can cover, not have its
            // centre inside it. With maxXMove 1.4 and halfWidth 0.3 the reach is 1.7: a ball
            // spanning x = 1.6 to 2.0 passes, one spanning 1.8 to 2.2 is reported.
            const float reach = model.maxXMove + model.halfWidth;
            if (b.min().x > reach || b.max().x < -reach)
                report.Add(fmt::format("unreachable yarn ball {} at x = {:.2f}: outside the steering range (±{:.1f})", path,
                                       b.center.x, model.maxXMove));
        }
    }
    // Only solid, untagged parts have to be on the stair layer; triggers and tagged objects among
    // the stairs are left alone.
    if (IsStairPiece(go) && collider && !collider->isTrigger && tag == loom::Tag::Untagged()) {
        const int stairLayer = loom::LayerMask::NameToLayer("StairClimb");
        if (go.layer() != stairLayer) {
            const std::string layer = loom::LayerMask::LayerToName(go.layer());
            report.Add(fmt::format("stairs off their layer: {} is on layer \"{}\", not \"StairClimb\"", path,
                                   layer.empty() ? std::to_string(go.layer()) : layer));
        }
    }
    if (auto* top = go.GetComponent<TopObstacleController>(); top && top->obstacleHeightPercents.size() < 3)
        report.Add(fmt::format("overhead obstacle {} has {} heights in obstacleHeightPercents, needs 3", path,
                               top->obstacleHeightPercents.size()));
}

// Every drop is walked down in every lane, once per place: fall zones that start at the same spot (copies
// stacked on one another) share the walk, so the work grows with the places, not with the copies.
void CheckDrops(const std::vector<TrackWalker::Volume>& volumes, const TrackWalker& walker, const CharacterModel& model,
                Report& report) {
    // The key holds exact floats, so only zones whose bottom and near edge match exactly share a
    // walk. Each such zone still gets its own report line, with its own path.
    std::map<std::tuple<float, float, float>, bool> caughtAt;  // (x, y, z) of a drop: caught in both ways down
    for (const auto& v : volumes) {
        if (v.kind != TrackWalker::Kind::Fall) continue;
        const float y = v.box.min().y;
        // Puts the character's leading edge 0.01 inside the zone, so the fall begins just as it
        // enters. For a zone starting at z = 30 and a halfWidth of 0.3, the walk starts at 29.71
        // and the edge is at 30.01.
        const float z = v.box.min().z - model.halfWidth + 0.01f;
        // The small tolerance keeps the last lane when the repeated float additions end slightly
        // above maxXMove.
        for (float x = -model.maxXMove; x <= model.maxXMove + 1e-3f; x += kLaneStep) {
            // A lane the zone does not cover is skipped, as no fall starts there.
            if (x < v.box.min().x || x > v.box.max().x) continue;
            // A new place starts as caught, and either way down can turn that to false. A known
            // place skips the walks and reuses the stored answer.
            auto [known, fresh] = caughtAt.try_emplace({x, y, z}, true);
            bool& caught = known->second;
            if (fresh) {
                const loom::GameObject* from = walker.GroundAt(x, y, z);
                for (bool gliding : {false, true}) {
                    const auto r = walker.Fall(x, y, z, from, gliding, true);
                    // Only a fall that ends nowhere counts against the drop. One that ends in a
                    // fail zone is accepted here; whether the track can be finished is judged by
                    // the run in CheckTemplate.
                    if (r.outcome == TrackWalker::Outcome::Lost) caught = false;
                }
            }
            if (!caught) {
                report.Add(fmt::format("drop {} at z = {:.1f} has neither landing nor fail zone below it (x = {:.1f})",
                                       PathOf(*v.object), v.box.min().z, x));
                // One line per zone is enough, so the remaining lanes are not tried.
                break;
            }
        }
    }
}

}  // namespace

LevelValidator::LevelValidator(loom::AssetDatabase& assets, CharacterModel character)
    : assets_(assets), character_(character) {}

// Reads the speeds and limits from the character template, so the checks follow its tuning.
// Without a template or a PlayerController the model's defaults stand. halfWidth is not read from
// the template and keeps its default in both cases. A DataError from loading goes on to the
// caller.
CharacterModel LevelValidator::ShippedCharacter(loom::AssetDatabase& assets) {
    CharacterModel model;
    const loom::GameObject* character = assets.LoadTemplate("prefabs/player/Character.json");
    const PlayerController* p = character ? character->GetComponent<PlayerController>() : nullptr;
    if (!p) return model;
    model.forwardSpeed = p->maxForwardSpeed;
    model.minForwardSpeedFalling = p->minForwardSpeedWhenFalling;
    model.forwardAcceleration = p->forwardAcceleration;
    model.stairForwardSpeed = p->stairForwardSpeed;
    model.gravity = p->gravity;
    model.maxFallSpeed = p->maxFallSpeed;
    model.maxFallSpeedGliding = p->maxFallSpeedWhenPlayerTouches;
    model.maxXMove = p->maxXMove;
    return model;
}

std::vector<std::string> LevelValidator::ShippedTemplates(const loom::AssetDatabase& assets) {
    std::vector<std::string> files;
    const auto folder = assets.root() / "levels";
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back("levels/" + entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the report come out the same on each
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

// A file on disk is loaded as it is (its prop templates still come from the assets folder); anything
// else is a path inside the assets folder.
loom::GameObject* LevelValidator::Load(const std::string& file) {
    // A file on disk wins over an asset of the same path. RunLevelValidator follows the same order
    // when it picks the name to show.
    if (std::filesystem::is_regular_file(file)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return loom::TemplateLoader::LoadText(assets_, text.str(), file, assets_.templates());
    }
    return assets_.LoadTemplate(file);
}

std::vector<std::string> LevelValidator::Check(const std::string& file) {
    // Cleared first, so a file that fails to load does not keep the run time of the one checked
    // before it.
    lastRunSeconds_ = 0;
    std::error_code ec;
    // The error_code overload makes a path that cannot be queried count as no file instead of
    // throwing.
    if (!std::filesystem::is_regular_file(file, ec) && !assets_.Exists(file)) {
        if (std::filesystem::is_directory(file, ec)) return {file + ": is a folder, expected a level template file"};
        return {fmt::format("{}: no such file here or in {}/, expected a level template file", file,
                            assets_.root().generic_string())};
    }
    loom::GameObject* root = nullptr;
    // A data error becomes the only problem of this file, so the command can go on to the next
    // one.
    try {
        root = Load(file);
    } catch (const loom::DataError& e) {
        return {e.what()};
    }
    if (!root) return {"missing level file"};
    return CheckTemplate(*root);
}

std::vector<std::string> LevelValidator::CheckTemplate(const loom::GameObject& root) const {
    Report report;
    const loom::GameObject* marker = nullptr;
    CheckEndMarker(root, marker, report);
    ForEachObject(root, [&](const loom::GameObject& go) { CheckObject(go, character_, report); });

    // Collected once and shared: the walker moves through these volumes, and CheckDrops goes over
    // the same list to find the drops.
    const auto volumes = TrackWalker::Collect(root, marker);
    const TrackWalker walker(volumes, character_);
    CheckDrops(volumes, walker, character_, report);
    // Without an end marker there is nothing to run towards; the object and drop problems found so
    // far are still returned.
    if (!marker) return report.Take();

    const auto run = walker.Run(0.0f, 0.0f, 0.0f);
    switch (run.outcome) {
        case TrackWalker::Outcome::Reached: {
            // The walker's time ends at the marker, so the finish is added before the limits are
            // applied: 40 s of track is judged as 44.5 s. Both limits themselves are allowed.
            lastRunSeconds_ = run.seconds + kFinishSeconds;
            if (lastRunSeconds_ < kShortestRun || lastRunSeconds_ > kLongestRun)
                report.Add(fmt::format("a run takes {:.0f} s at the character's speed; a level should take {:.0f} to {:.0f} s",
                                       lastRunSeconds_, kShortestRun, kLongestRun));
            break;
        }
        case TrackWalker::Outcome::Failed:
            report.Add(fmt::format("the track cannot be run to its end: every way down at z = {:.1f} ends in {}", run.z,
                                   run.object ? PathOf(*run.object) : std::string("a fail zone")));
            break;
        default:
            report.Add(fmt::format("the character never reaches the end marker: it is lost at z = {:.1f}, y = {:.1f}",
                                   run.z, run.y));
            break;
    }
    return report.Take();
}

// Returns 0 when everything passes and 2 for any problem, including a character that cannot be
// loaded or an empty list. Passing files go to stdout, problems to stderr.
int RunLevelValidator(const std::vector<std::string>& files) {
    loom::AssetDatabase& assets = loom::AssetDatabase::Main();
    CharacterModel character;
    try {
        character = LevelValidator::ShippedCharacter(assets);
    } catch (const loom::DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    LevelValidator validator(assets, character);
    const std::vector<std::string> list = files.empty() ? LevelValidator::ShippedTemplates(assets) : files;
    if (list.empty()) {
        std::fprintf(stderr, "loomline: --check-levels: no level templates in %s\n",
                     (assets.root() / "levels").string().c_str());
        return 2;
    }
    bool allPass = true;
    // With no files named, the game scene's own level data is checked too (its schedule of templates).
    if (files.empty()) {
        const std::string scene = "scenes/Game.json";
        // The scene is loaded only to see whether its data raises an error, and is thrown away at
        // the end of the block. A failure here does not stop the template checks.
        try {
            loom::Scene checked("Check");
            loom::SceneLoader::LoadInto(assets, scene, checked);
            std::printf("%s: ok (the level schedule)\n", assets.DisplayName(scene).c_str());
        } catch (const loom::DataError& e) {
            std::fprintf(stderr, "%s\n", e.what());
            allPass = false;
        }
    }
    for (const std::string& file : list) {
        // A file named as given, or as found in the assets folder.
        const std::string shown = assets.Exists(file) && !std::filesystem::is_regular_file(file) ? assets.DisplayName(file) : file;
        const auto problems = validator.Check(file);
        // No problems means the marker was found and reached, so lastRunSeconds holds this file's
        // time.
        if (problems.empty()) {
            std::printf("%s: ok (a run of %.0f s)\n", shown.c_str(), validator.lastRunSeconds());
            continue;
        }
        allPass = false;
        for (const std::string& p : problems) {
            // Data errors (and the file's own problems) already name it.
            if (StartsWith(p, shown + ":") || StartsWith(p, file + ":")) std::fprintf(stderr, "%s\n", p.c_str());
            else std::fprintf(stderr, "%s: %s\n", shown.c_str(), p.c_str());
        }
    }
    std::fflush(stdout);
    return allPass ? 0 : 2;
}

}  // namespace loomline
