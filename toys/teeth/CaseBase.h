#pragma once
// What the teeth controller and its cases share: the three tools, the parameters a case starts
// with, and the contract every case implements.
#include "engine/scene/Object.h"

namespace fb {
class Transform;
}

namespace Game_10 {

/// The dental tools; the value is the tool's index among the tool holder's children.
enum class ToolType : int {
    /// The drill: shrinks every "Item" it touches.
    Tool_Khoan = 0,
    /// The file: shrinks every "Item" it touches.
    Tool_Mai = 1,
    /// The scraper: knocks every "Item" it starts to touch loose, so it falls.
    Tool_Xi = 2,
};

/// Made by the controller for each case start.
struct CaseBaseParam {
    /// The tool the case uses.
    ToolType typeSelect = ToolType::Tool_Khoan;
    /// The toy camera's transform, which the case flies to its close-up.
    fb::Ref<fb::Transform> cameraTrans;
};

/// A dental case: a component on one child of the teeth controller.
class ICaseBase {
public:
    virtual ~ICaseBase() = default;
    /// True once the case's goal is met.
    virtual bool OnComplete() = 0;
    /// Puts the case back to its starting state.
    virtual void OnReset() = 0;
    /// Starts the case: the camera flight, then the tool.
    virtual void OnSetup(CaseBaseParam param) = 0;
    /// Every frame while the case runs: checks the goal.
    virtual void OnUpdate() = 0;
};

}  // namespace Game_10
