#include "toys/dominoes/DominoSetup.h"

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/StoredFile.h"
#include "toys/dominoes/DominoSet.h"

namespace fb::Game_8 {

namespace {
// A layout of a few hundred dominoes is tens of kilobytes; this leaves plenty of room.
constexpr size_t kMaxLayoutBytes = 1 << 20;
}  // namespace

std::string DominoSetup::NextPath() const {
    return (std::filesystem::path(Platform::DataDir()) / ("Domino_" + std::to_string(number) + ".json")).string();
}

void DominoSetup::Update() {
    if (!save) return;
    save = false;
    Write();
}

void DominoSetup::Write() {
    // One entry per listed domino: a list longer than the children would read past them, a
    // shorter one would leave entries at the origin that stand a domino inside the table.
    const size_t children = static_cast<size_t>(transform().childCount());
    if (trans.size() != children)
        Log::Warning("DominoSetup: trans lists " + std::to_string(trans.size()) + " dominoes but " + gameObject().name +
                     " has " + std::to_string(children) + " children; writing the " + std::to_string(trans.size()) +
                     " listed.");
    DominoSet set;
    set.dominoPositions.reserve(trans.size());
    for (size_t i = 0; i < trans.size(); ++i) {
        const Transform* t = trans[i].get();
        if (!t) {
            Log::Warning("DominoSetup: trans[" + std::to_string(i) + "] is gone; no layout written.");
            return;
        }
        set.dominoPositions.push_back({static_cast<int>(i), t->position(), t->localEulerAngles()});
    }
    const std::string json = ToJson(set);
    Log::Info(json);
    const std::string file = NextPath();
    if (!WriteStoredFile(file, json, kMaxLayoutBytes)) Log::Warning("DominoSetup: could not write " + file + ".");
    number += 1;
}

}  // namespace fb::Game_8
