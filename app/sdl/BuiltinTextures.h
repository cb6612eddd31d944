// BuiltinTextures: the particle shapes every effect can use without art ("@soft", "@circle", "@star",
// "@square", "@ring", "@spark"), drawn in code as white shapes with anti-aliased alpha.
#pragma once

#include <SDL.h>

#include <string>

namespace Tavro::Desktop {

/// A new 64 x 64 RGBA surface with the named shape, or nullptr for an unknown name. Caller frees it.
SDL_Surface* MakeBuiltinShape(const std::string& name);

}  // namespace Tavro::Desktop
