#pragma once

namespace fb {
class Scene;
/// Registers the templates the shell's managers load by path: the views and the dialogs.
/// The boot scene does it before it makes them; tests that build managers themselves call it.
void RegisterShellTemplates();
/// The boot scene (build index 0): the shell's managers and its user interface under one
/// kept-alive object.
void BuildBootScene(Scene& scene);
}  // namespace fb
