// MaterialLooks: the material keywords the game enables and what each looks like.
#pragma once

namespace Tavro {

/// Keyword the player's skin material takes while the god-like power-up lasts: a pulsing,
/// hue-cycling glow.
inline constexpr const char* kGodLikeKeyword = "GOD_LIKE";

/// Registers the look of every keyword above with eng::MaterialLooks (safe to repeat; call before
/// the first frame is drawn).
void RegisterMaterialLooks();

}  // namespace Tavro
