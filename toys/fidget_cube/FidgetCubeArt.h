#pragma once
// Models, icon and sounds of the fidget cube, made in code. Every control's model stands on its
// face at z = 0 and reaches out along +z (the face's outward normal).
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace fb::Game_22::FidgetCubeArt {

/// Edge length of the cube, world units.
inline constexpr float kCubeSize = 3.2f;
/// Thickness of the coloured panel on each face; the controls stand on its top.
inline constexpr float kPanelThickness = 0.08f;

/// The cube's soft-touch body: a box with generously rounded edges and corners.
std::shared_ptr<Mesh> BodyMesh();
/// The raised panel that gives a face its colour, lying in the face's plane (z 0..thickness).
std::shared_ptr<Mesh> PanelMesh();

/// The joystick's collar: a dished ring the stick stands in.
std::shared_ptr<Mesh> JoystickCollarMesh();
/// The stick: a slim shaft out of the face and a round, dimpled thumb cap on top.
std::shared_ptr<Mesh> JoystickStickMesh();
/// A small soft stud set into a panel, for marks round a control.
std::shared_ptr<Mesh> StudMesh();
/// Height of the stick's cap centre above its pivot.
inline constexpr float kStickLength = 0.52f;

/// The toothed wheel with its hub and a finger dimple off the centre (so its turn shows),
/// coloured by vertex: teeth and rim, hub, dimple.
std::shared_ptr<Mesh> GearWheelMesh(Color wheel, Color hub);
/// Outer radius of the wheel's teeth.
inline constexpr float kGearRadius = 0.95f;

/// A toggle switch's slot plate and its lever (pivot at the origin, tip out along +z).
std::shared_ptr<Mesh> SwitchSlotMesh();
std::shared_ptr<Mesh> SwitchLeverMesh();

/// The slider's groove (kSliderTravel long, along x) and its ridged knob.
std::shared_ptr<Mesh> SliderTrackMesh();
std::shared_ptr<Mesh> SliderKnobMesh();
/// Distance from the middle of the groove to either end stop of the knob.
inline constexpr float kSliderTravel = 0.78f;

/// An animated button's bezel ring and its domed cap.
std::shared_ptr<Mesh> ButtonRingMesh();
std::shared_ptr<Mesh> ButtonCapMesh();

/// The vibration pad: a soft cushion with rings moulded into it.
std::shared_ptr<Mesh> PadMesh(Color inner, Color outer);

/// Start-view picture: the cube turned to show three faces with their controls.
std::shared_ptr<Texture> PaintIcon(int size);

/// A toggle snapping over to "on": a bright, crisp double tick.
extern const ClipDef kSwitchOn;
/// The same toggle snapping back: a little lower and softer.
extern const ClipDef kSwitchOff;
/// The slider's knob running along its groove into a detent.
extern const ClipDef kSliderSnap;
/// An animated button pressed and let go: a tactile click-clack.
extern const ClipDef kButtonClick;
/// The joystick springing back: a soft rubbery thock.
extern const ClipDef kJoystickTick;
/// The gear turning: ratchet clicks on a light whirr (loops).
extern const ClipDef kGearRatchetLoop;
/// The vibration pad's motor: a soft, low buzz (loops).
extern const ClipDef kPadBuzzLoop;

/// Every clip above.
inline constexpr const ClipDef* kAll[] = {&kSwitchOn,     &kSwitchOff,       &kSliderSnap, &kButtonClick,
                                          &kJoystickTick, &kGearRatchetLoop, &kPadBuzzLoop};

}  // namespace fb::Game_22::FidgetCubeArt
