// SdlRenderer: draws an engine DrawList with an SDL_Renderer — atlas textures, built-in particle
// shapes, tint, alpha, additive blending, rotation, flips, clip rectangles and rich text through
// SDL2_ttf with inline sprite icons. Depends on SDL2, SDL2_image, SDL2_ttf and engine_render.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/sdl/FontFaces.h"
#include "app/sdl/Letterbox.h"
#include "engine/render/DrawList.h"

namespace Tavro::Desktop {

/// Renders draw lists on one SDL_Renderer. Textures and glyph runs are cached; text textures not
/// used for a few frames are dropped. Main thread only.
class SdlRenderer {
 public:
  /// Uses (does not own) `renderer`. `fontDir` holds the DejaVu fonts, drawn for text that names no
  /// face and for a named face that `faces` cannot find (with one warning per face).
  explicit SdlRenderer(SDL_Renderer* renderer, std::string fontDir = "/usr/share/fonts/truetype/dejavu",
                       FontFaces faces = FontFaces());
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  /// Clears the target, draws the list into the letterboxed design area and leaves bars black.
  /// Does not present.
  void Draw(const eng::DrawList& list, const Letterbox& box);
  /// Makes the textures of these atlases now (a scene's art, right after it loads), so that no frame
  /// of play waits for an image to be decoded. Unknown names are skipped.
  void Preload(const std::vector<std::string>& atlases);
  /// Draws the list without presenting it, which makes its text textures and scaled copies: right
  /// after a scene loads, so that its first shown frame only draws. The next Draw clears the target.
  void Prepare(const eng::DrawList& list, const Letterbox& box) { Draw(list, box); }
  /// Whether the fonts could be opened (text is skipped otherwise, with one warning).
  bool hasFonts() const { return _fontsOk; }
  /// Items drawn in the last Draw (for benchmarks and logs).
  int drawnItems() const { return _drawn; }
  /// With SDL's software renderer, scaled copies are stretched only where they are visible (with
  /// SDL's own arithmetic, so the pixels are the same) and the stretch is kept while it is reused.
  /// On by default; off draws every scaled copy through SDL (for comparisons).
  void SetVisibleStretch(bool on) { _visibleStretch = on; }
  /// Scaled copies kept for reuse (for tests and benchmarks).
  std::size_t keptStretches() const { return _stretches.size(); }

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUse = 0;
  };
  struct Stretch {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUse = 0;
  };
  /// A texture for an image: the software renderer keeps it readable (for visible-part stretches).
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  /// Draws a scaled, unturned, unmirrored copy through a visible-part stretch; false when SDL must
  /// draw it (a hardware renderer, nearest-pixel scaling, or a copy SDL would crop with sub-pixel
  /// precision).
  bool DrawVisibleStretch(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst, const eng::DrawItem& it);
  void EvictStretches();
  SDL_Texture* AtlasTexture(const std::string& atlas);
  SDL_Texture* BuiltinTexture(const std::string& name);
  /// The file that draws `face` (bold: its "-Bold" sibling when there is one); DejaVu when missing.
  const std::string& FaceFile(const std::string& face, bool bold);
  TTF_Font* Font(const std::string& file, int pixelSize);
  const TextTexture* RunTexture(const std::string& file, const std::string& text, int pixelSize, int outline);
  void DrawSprite(const eng::DrawItem& it, const Letterbox& box);
  /// Draws an item's polygon (a fan) with `texture` (null: a solid colour), e.g. a radial fill.
  void DrawPolygon(const eng::DrawItem& it, const Letterbox& box, SDL_Texture* texture);
  void DrawText(const eng::DrawItem& it, const eng::TextBlock& block, const Letterbox& box);
  void EvictText();

  SDL_Renderer* _renderer;
  std::string _fontDir;
  bool _fontsOk = true;
  bool _warnedFonts = false;
  std::map<std::string, SDL_Texture*> _atlasTextures;  // null entries: failed to load (logged once)
  std::map<std::string, SDL_Texture*> _builtins;
  FontFaces _faces;
  std::map<std::pair<std::string, bool>, std::string> _faceFiles;  // (face, bold) -> file
  std::map<std::pair<std::string, int>, TTF_Font*> _fonts;         // (file, pixel size)
  std::unordered_map<std::string, TextTexture> _texts;
  // Visible-part stretches by source texture, source rectangle, stretched size and visible part.
  std::map<std::tuple<SDL_Texture*, int, int, int, int, int, int, int, int, int, int>, Stretch> _stretches;
  bool _software = false;
  bool _visibleStretch = true;
  SDL_Rect _clip{0, 0, 0, 0};  // the clip rectangle in force
  int _outputW = 0, _outputH = 0;
  std::uint64_t _frame = 0;
  int _drawn = 0;
};

}  // namespace Tavro::Desktop
