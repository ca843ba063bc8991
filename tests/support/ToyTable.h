#pragma once
#include <initializer_list>
#include <vector>

#include "app/ToyCatalog.h"

namespace fb::test {

/// A toy table of these scene names (each its own title), with no builder, icon or replay.
inline std::vector<ToyEntry> ToyTable(std::initializer_list<const char*> names) {
    std::vector<ToyEntry> toys;
    for (const char* n : names) toys.push_back({n, "Game_0", n, nullptr, nullptr, {}});
    return toys;
}

}  // namespace fb::test
