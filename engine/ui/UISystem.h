#pragma once
// The user-interface engine system. Its Render hook, each frame: sizes the root canvases for the
// screen, runs the pointer events of the frame, lays out and fills DrawList2D::Overlay() (cleared
// first) with every root canvas in sorting order. It must run before the renderer's Render.
namespace fb {

/// Adds the UI system (once per engine run, with the controls shown), draws the icons, installs
/// Input's over-UI hook (again on every call, since Input::Reset drops it).
void InstallUI();

}  // namespace fb
