#pragma once
// The program's desktop icon, painted like the toys' icons: the first toy's picture on a soft
// rounded tile. The build writes it once (--write-icon) for the desktop entry.
#include <memory>
#include <string>

namespace fb {

class Texture;

/// A size × size RGBA picture; needs the toy table filled (MakeBuildList).
std::shared_ptr<Texture> PaintAppIcon(int size);
/// Paints the icon and writes it as a PNG; false, with an error line, when it cannot be written.
bool WriteAppIcon(const std::string& path, int size);

}  // namespace fb
