#pragma once

namespace fb {

class Scene;

/// A fidget cube with a control on every face: a joystick, a gear wheel, two toggle switches, two
/// clicky buttons, a humming vibration pad and a slider. Work the controls; drag off them to turn
/// the cube.
void BuildFidgetCubeScene(Scene&);

}  // namespace fb
