#pragma once
// Colours, icon and sounds of the push-pop sheets, made in code.
#include <cstdint>
#include <memory>

#include "engine/audio/Synth.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/Shapes2D.h"

namespace Game_1::PushPopArt {

/// Rainbow of the cells, one colour per row from the top.
inline constexpr uint32_t kRainbow[] = {0xFF9AAE, 0xFFB98A, 0xFFE27A, 0xA8E6A1, 0x8FD3F4, 0xB7A6F5, 0xF5A6E0};

/// A sheet button's picture: the sheet's outline filled with c, centred.
std::shared_ptr<fb::Texture> SheetIcon(const fb::Outline& outline, fb::Color c);

/// Start-view picture: a heart sheet with rainbow cells.
std::shared_ptr<fb::Texture> PaintIcon(int size);

/// The sheet's dry mechanical click.
extern const fb::ClipDef kClick;

/// Every clip above.
inline constexpr const fb::ClipDef* kAll[] = {&kClick};

}  // namespace Game_1::PushPopArt
