// IListExtensions: list operations the game shares. Shuffle reorders in place with the global seeded
// generator, so a level built from the same seed shuffles the same way (one draw per position but the
// last; none for fewer than two entries).
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace loomline {

class IListExtensions {
public:
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = loom::Random::Range(i, count);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace loomline
