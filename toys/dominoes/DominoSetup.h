#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace fb {
class Transform;
}

namespace fb::Game_8 {

/// Authoring: writes the present arrangement of its dominoes to a layout file in the app's data
/// folder, Domino_<number>.json, for copying into the shipped layouts.
class DominoSetup : public Component {
public:
    /// Set to write one layout on the next frame.
    bool save = false;
    /// Put into the next file name; incremented after each write.
    int number = 1;
    /// The dominoes of the arrangement, in list order.
    std::vector<Ref<Transform>> trans;

    /// The file the next write goes to: <data folder>/Domino_<number>.json.
    std::string NextPath() const;

    void Update() override;

private:
    void Write();
};

}  // namespace fb::Game_8
