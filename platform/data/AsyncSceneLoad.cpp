// The loading steps: parse, then one named asset per frame.
#include "platform/data/AsyncSceneLoad.h"

#include <algorithm>
#include <unordered_set>

#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/SceneManager.h"

namespace loom {

namespace {
constexpr float kParsed = 0.1f;   // reading and parsing the file
constexpr float kAssets = 0.8f;   // then the assets it names
constexpr float kHeld = 0.9f;     // then the GPU uploads: everything but the activation
}  // namespace

float AsyncSceneLoad::progress() const {
    if (done_) return 1.0f;
    if (prepared_) return kHeld;
    if (!parsed_) return 0.0f;
    if (next_ < pending_.size())
        return kParsed + (kAssets - kParsed) * static_cast<float>(next_) / static_cast<float>(pending_.size());
    return kAssets + (kHeld - kAssets) * std::min(warmed_, 1.0f) * 0.999f;
}

// Every {"asset": path} and {"template": path} in the file, once each, in the order they appear. The
// walk keeps its own stack, so however deep the file nests, the program's stack stays as it is.
void AsyncSceneLoad::CollectAssets(const void* value) {
    std::unordered_set<std::string> seen(pending_.begin(), pending_.end());
    std::vector<const Json*> stack{static_cast<const Json*>(value)};
    std::vector<const Json*> children;
    while (!stack.empty()) {
        const Json& v = *stack.back();
        stack.pop_back();
        children.clear();
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (it.key() != "asset" && it.key() != "template") children.push_back(&it.value());
                else if (it.value().is_string() && seen.insert(it.value().get<std::string>()).second)
                    pending_.push_back(it.value().get<std::string>());
            }
        } else if (v.is_array()) {
            for (const Json& e : v) children.push_back(&e);
        }
        // Pushed last first, so the walk meets them in the file's order.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

void AsyncSceneLoad::Step(AssetDatabase& assets) {
    if (prepared_ || done_) return;
    if (!parsed_) {
        parsed_ = true;
        try {
            CollectAssets(&AsJson(assets.LoadJson(path_)));
        } catch (const DataError&) {
            // The build at activation reports it, naming the file and the field.
        }
        return;
    }
    if (next_ < pending_.size()) {
        try {
            assets.Preload(pending_[next_]);
        } catch (const DataError&) {
            // As above: the real load at activation gives the precise message.
        }
        ++next_;
        return;
    }
    const SceneManager::WarmUp& warmUp = SceneManager::warmUp();
    warmed_ = warmUp ? warmUp(assets) : 1.0f;
    if (warmed_ >= 1.0f) prepared_ = true;
}

}  // namespace loom
