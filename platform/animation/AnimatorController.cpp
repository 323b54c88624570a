// AnimatorController: lookups and the "animators/*.json" asset kind.
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <filesystem>

#include "platform/animation/AnimationClip.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Json.h"
#include "platform/data/LoadContext.h"

namespace loom {

// Turns an animator JSON file into a controller whose parts refer to each other by index, and
// answers lookups by text or by interned id. Loading takes parameters, then states, the default
// state and last the transitions; the order matters, because later parts resolve names against the
// vectors the earlier ones filled. A LoadContext goes through the steps and carries the place in
// the file for errors. Transitions store positions in those vectors, so reordering or removing
// entries afterwards would make them point at the wrong ones.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(AnimatorId state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].id == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(AnimatorId parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == parameter) return static_cast<int>(i);
    return -1;
}

namespace {

float LoadSeconds(const Json& j, LoadContext& ctx, const char* what) {
    float f = 0;
    FieldCodec<float>::Load(AsValue(j), f, ctx);
    // The negated comparison also catches NaN, for which f >= 0 is false; isfinite then stops
    // positive infinity. Zero passes.
    if (!(f >= 0) || !std::isfinite(f)) ctx.Expected(what, j);
    return f;
}

void LoadParameters(const Json& j, AnimatorController& c, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("an object of parameter names to \"bool\" or \"trigger\"", j);
    for (auto e = j.begin(); e != j.end(); ++e) {
        auto at = ctx.At(e.key());
        // LoadConditions takes a leading '!' as negation, so a parameter named "!Fall" could not
        // be asked for by its name.
        if (e.key().empty() || e.key()[0] == '!') ctx.Fail("a parameter name must not be empty or start with '!'");
        if (e.value() != "bool" && e.value() != "trigger") ctx.Expected("\"bool\" or \"trigger\"", e.value());
        c.parameters.push_back({e.key(), e.value() == "bool" ? AnimatorController::ParameterKind::Bool
                                                             : AnimatorController::ParameterKind::Trigger});
    }
}

void LoadState(const Json& j, AnimatorController& c, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("a state {\"name\", \"clip\", \"speed\"}", j);
    ctx.CheckKeys(j, {"name", "clip", "speed"}, "a state");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get_ref<const std::string&>().empty()) {
        auto at = ctx.At("name");
        ctx.Expected("a state name", j.contains("name") ? j["name"] : Json());
    }
    AnimatorController::State s(j["name"].get<std::string>());
    // s is not in the list yet, so a hit is an earlier state. Transitions find states by name and
    // FindState returns the first match, so they could not reach a second one.
    if (c.FindState(s.name) >= 0) {
        auto at = ctx.At("name");
        ctx.Fail("a second state named \"" + s.name + "\"");
    }
    {
        auto at = ctx.At("clip");
        if (!j.contains("clip") || !j["clip"].is_string())
            ctx.Expected("a clip path such as \"clips/character/Idle.json\"", j.contains("clip") ? j["clip"] : Json());
        const std::string path = ctx.assets().CheckPath(j["clip"].get_ref<const std::string&>(), &ctx);
        s.clip = ctx.assets().Load<AnimationClip>(path, &ctx);
    }
    // Without the key the speed stays at the constructor's 1. The check below asks just for a
    // finite number, so it lets zero and negative speeds through.
    if (j.contains("speed")) {
        auto at = ctx.At("speed");
        FieldCodec<float>::Load(AsValue(j["speed"]), s.speed, ctx);
        if (!std::isfinite(s.speed)) ctx.Expected("a finite speed", j["speed"]);
    }
    c.states.push_back(std::move(s));
}

// Resolves a state name to its index. There is no return after Expected, so the function relies on
// that call not returning.
int StateIndex(const Json& j, const AnimatorController& c, LoadContext& ctx, bool anyAllowed) {
    if (j.is_string()) {
        // Tested before the names, so as a source "Any" means every state even if a state has that
        // name. kAnyState is -1, the same as FindState's not-found result, so it has to be
        // returned apart from the i >= 0 test.
        if (anyAllowed && j == "Any") return AnimatorController::kAnyState;
        const int i = c.FindState(j.get_ref<const std::string&>());
        if (i >= 0) return i;
    }
    ctx.Expected(anyAllowed ? "the name of a state, or \"Any\"" : "the name of a state", j);
}

void LoadConditions(const Json& j, AnimatorController::Transition& t, const AnimatorController& c, LoadContext& ctx) {
    if (!j.is_array()) ctx.Expected("a list of conditions: \"Trigger\", \"Bool\" or \"!Bool\"", j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto at = ctx.At(i);
        if (!j[i].is_string()) ctx.Expected("a condition: \"Trigger\", \"Bool\" or \"!Bool\"", j[i]);
        std::string_view text = j[i].get_ref<const std::string&>();
        const bool negated = !text.empty() && text[0] == '!';
        // "!Fall" becomes "Fall" wanted false: with Fall at index 2 the stored condition is {2,
        // false}. A lone "!" leaves empty text, which matches no parameter, as empty names are
        // refused.
        if (negated) text.remove_prefix(1);
        const int p = c.FindParameter(text);
        if (p < 0) ctx.Expected("the name of a parameter", j[i]);
        if (negated && c.parameters[static_cast<std::size_t>(p)].kind == AnimatorController::ParameterKind::Trigger)
            ctx.Fail("a trigger cannot be negated");
        t.conditions.push_back({p, !negated});
    }
}

void LoadTransition(const Json& j, AnimatorController& c, LoadContext& ctx) {
    if (!j.is_object()) ctx.Expected("a transition {\"from\", \"to\", \"when\", \"exitTime\", \"duration\"}", j);
    ctx.CheckKeys(j, {"from", "to", "when", "exitTime", "duration", "canTransitionToSelf"}, "a transition");
    AnimatorController::Transition t;
    {
        auto at = ctx.At("from");
        // A missing key is passed on as null, which StateIndex refuses, so "from" must be written
        // even though Transition defaults to any state.
        t.from = StateIndex(j.contains("from") ? j["from"] : Json(), c, ctx, true);
    }
    {
        auto at = ctx.At("to");
        t.to = StateIndex(j.contains("to") ? j["to"] : Json(), c, ctx, false);
    }
    if (j.contains("when")) {
        auto at = ctx.At("when");
        LoadConditions(j["when"], t, c, ctx);
    }
    if (j.contains("exitTime")) {
        auto at = ctx.At("exitTime");
        t.hasExitTime = true;
        t.exitTime = LoadSeconds(j["exitTime"], ctx, "an exit time of 0 or more clip lengths");
    }
    if (j.contains("duration")) {
        auto at = ctx.At("duration");
        t.duration = LoadSeconds(j["duration"], ctx, "a cross-fade of 0 or more seconds");
    }
    if (j.contains("canTransitionToSelf")) {
        auto at = ctx.At("canTransitionToSelf");
        FieldCodec<bool>::Load(AsValue(j["canTransitionToSelf"]), t.canTransitionToSelf, ctx);
    }
    // Needs "when" and "exitTime" read first. An empty "when" list counts as no condition; without
    // an exit time either, nothing would hold the transition back.
    if (t.conditions.empty() && !t.hasExitTime) ctx.Fail("a transition needs a condition or an exit time");
    c.transitions.push_back(std::move(t));
}

// Requires the key to hold a list, so the caller tests for an optional one first. An empty list
// passes without a call to read.
template <typename F>
void EachItem(const Json& file, const char* key, LoadContext& ctx, F read) {
    auto at = ctx.At(key);
    if (!file.contains(key) || !file[key].is_array()) ctx.Expected("a list", file.contains(key) ? file[key] : Json());
    const Json& list = file[key];
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = ctx.At(i);
        read(list[i]);
    }
}

std::unique_ptr<AnimatorController> LoadController(AssetDatabase& db, const std::string& path) {
    if (!db.Exists(path)) return nullptr;
    const Json& j = AsJson(db.LoadJson(path));
    LoadContext ctx(&db, db.DisplayName(path));
    if (!j.is_object()) ctx.Expected("an animator object {\"parameters\", \"states\", \"transitions\"}", j);
    ctx.CheckKeys(j, {"parameters", "defaultState", "states", "transitions"}, "an animator");
    auto c = std::make_unique<AnimatorController>();
    c->name = std::filesystem::path(path).stem().string();
    if (j.contains("parameters")) {
        auto at = ctx.At("parameters");
        LoadParameters(j["parameters"], *c, ctx);
    }
    EachItem(j, "states", ctx, [&](const Json& s) { LoadState(s, *c, ctx); });
    if (c->states.empty()) {
        auto at = ctx.At("states");
        ctx.Fail("an animator needs at least one state");
    }
    // Without the key the index stays 0, the first state listed, which exists because an empty
    // list was refused above.
    if (j.contains("defaultState")) {
        auto at = ctx.At("defaultState");
        c->defaultState = StateIndex(j["defaultState"], *c, ctx, false);
    }
    if (j.contains("transitions")) EachItem(j, "transitions", ctx, [&](const Json& t) { LoadTransition(t, *c, ctx); });
    return c;
}

// The initialiser's side effect is what counts: it registers the loader at start-up, with no call
// from elsewhere.
const bool kControllerKind = [] {
    AssetDatabase::RegisterKind<AnimatorController>("animators/", &LoadController);
    return true;
}();

}  // namespace

}  // namespace loom
