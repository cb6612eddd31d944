// SdlRenderer: sprites, solids and rich text from a draw list.
#include "app/sdl/SdlRenderer.h"

#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/sdl/BuiltinTextures.h"
#include "app/sdl/LinearStretch.h"
#include "engine/core/Debug.h"
#include "engine/render/SpriteAtlas.h"

namespace Tavro::Desktop {
namespace {

// Draw paints a frame: it clears to black, fills the design area with the list's clear colour,
// passes each item to the sprite, polygon or text code under its clip, then evicts old cached
// textures. Atlas pages, built-in shapes, fonts and face files load on first use and stay until
// destruction, a failed texture or font being remembered as null. Text and stretch textures
// instead carry the _frame of their last use. DrawVisibleStretch depends on _clip, _outputW and
// _outputH, which Draw must keep in step with the renderer's own clip.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

eng::Color Times(const eng::Color& a, const eng::Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Cached textures are shared between items and keep their last tint and blend mode, so every copy
// has to set both again first.
void Modulate(SDL_Texture* t, const eng::Color& c, eng::BlendMode blend) {
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, Byte(c.a));
  SDL_SetTextureBlendMode(t, blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
}

// One piece of a laid-out line: a word (with its trailing space) or an icon.
struct Piece {
  // Points into the TextBlock being drawn, so a piece must not outlive the DrawText call.
  const eng::DrawTextRun* run;
  std::string text;
  float w = 0, h = 0;  // design pixels
  bool icon = false;
};
// Width is the sum of the pieces and height that of the tallest one, both in design pixels.
struct Line {
  std::vector<Piece> pieces;
  float width = 0, height = 0;
};

// An atlas page decodes into a surface of megabytes that is freed once the texture holds it; the C
// library keeps such freed memory for later use unless told to give it back, so every decoded page
// would stay resident beside its texture.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

// The renderer is borrowed: the destructor frees the textures made with it but not the renderer,
// which therefore has to outlive this object.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontDir, FontFaces faces)
    : _renderer(renderer), _fontDir(std::move(fontDir)), _faces(std::move(faces)) {
  SDL_RendererInfo info{};
  // The name is read only when the query succeeded; otherwise info.name is still null and cannot
  // become a string_view.
  _software = SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) == "software";
  // Another user may have started SDL_ttf already. If it cannot start, _fontsOk makes Font return
  // null, and blocks with words are skipped while sprites still draw.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    eng::Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
    _fontsOk = false;
  }
}

SdlRenderer::~SdlRenderer() {
  for (auto& [n, t] : _atlasTextures)
    if (t) SDL_DestroyTexture(t);
  for (auto& [n, t] : _builtins)
    if (t) SDL_DestroyTexture(t);
  // Text and stretch entries are stored only with a real texture, so unlike the maps above they
  // need no null check.
  for (auto& [k, t] : _texts) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : _stretches) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : _fonts)
    if (f) TTF_CloseFont(f);
}

// The caller keeps ownership of s and frees it. A null result means the texture could not be made.
SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* s) {
  if (!_software) return SDL_CreateTextureFromSurface(_renderer, s);
  // The format SDL itself would pick for the surface (its own when the renderer takes it), kept in
  // a streaming texture, whose pixels the software renderer lets us read in place.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_renderer, &info);
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  // The surface's own format is kept only if the renderer lists it and it has four bytes per pixel
  // with alpha; anything else is converted to ARGB8888, so DrawVisibleStretch can work on the
  // pixels.
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == s->format->format && SDL_BYTESPERPIXEL(s->format->format) == 4 &&
        SDL_ISPIXELFORMAT_ALPHA(s->format->format))
      format = s->format->format;
  // When the format already fits, converted is s itself, which is why it is freed below only if
  // the two differ.
  SDL_Surface* converted = s->format->format == format ? s : SDL_ConvertSurfaceFormat(s, format, 0);
  if (!converted) return nullptr;
  SDL_Texture* tex = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, converted->w, converted->h);
  if (tex && SDL_UpdateTexture(tex, nullptr, converted->pixels, converted->pitch) != 0) {
    SDL_DestroyTexture(tex);
    tex = nullptr;
  }
  if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  if (converted != s) SDL_FreeSurface(converted);
  return tex;
}

// True means the item is dealt with, even if nothing of it shows; false tells DrawSprite to make
// the ordinary copy. For a copy 4000 x 720 placed at x = -500 on a 1280 x 720 target, the visible
// part is 1280 x 720 and the window passed to StretchLinearWindow starts at column 500, so 1280
// columns are computed instead of 4000.
bool SdlRenderer::DrawVisibleStretch(SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                                     const eng::DrawItem& it) {
  if (!_software || !_visibleStretch) return false;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  // StretchLinearWindow reproduces only linear scaling, so a texture with another scale mode takes
  // the ordinary path.
  if (SDL_GetTextureScaleMode(tex, &mode) != 0 || mode != SDL_ScaleModeLinear) return false;
  Uint32 format = 0;
  int access = 0, texW = 0, texH = 0;
  if (SDL_QueryTexture(tex, &format, &access, &texW, &texH) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
      SDL_BYTESPERPIXEL(format) != 4)
    return false;
  // StretchLinearWindow is not told the texture's size, so a source rectangle reaching past it
  // must be turned away here.
  if (src.x < 0 || src.y < 0 || src.x + src.w > texW || src.y + src.h > texH) return false;
  // SDL stretches a copy that leaves the target whole and then crops it to the clip; one inside the
  // target it crops first, to the sub-pixel: only the former (or an uncropped copy) is reproduced.
  const bool leavesTarget = dst.x < 0 || dst.y < 0 || dst.x + dst.w > _outputW || dst.y + dst.h > _outputH;
  SDL_Rect visible{};
  if (!SDL_IntersectRect(&dst, &_clip, &visible)) return true;  // nothing of it shows
  if (!leavesTarget && !SDL_RectEquals(&visible, &dst)) return false;
  // The crop is stored relative to dst, so the same part shown elsewhere on screen finds the same
  // entry. Tint and blend are left out because Modulate applies them at each draw. The texture
  // pointer can serve as a key because atlas and built-in textures live as long as this object.
  const auto key = std::make_tuple(tex, src.x, src.y, src.w, src.h, dst.w, dst.h, visible.x - dst.x, visible.y - dst.y,
                                   visible.w, visible.h);
  auto found = _stretches.find(key);
  if (found == _stretches.end()) {
    SDL_Texture* part = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, visible.w, visible.h);
    if (!part) return false;
    void* in = nullptr;
    void* out = nullptr;
    int inPitch = 0, outPitch = 0;
    bool ok = false;
    if (SDL_LockTexture(tex, nullptr, &in, &inPitch) == 0) {
      if (SDL_LockTexture(part, nullptr, &out, &outPitch) == 0) {
        const SDL_Rect window{visible.x - dst.x, visible.y - dst.y, visible.w, visible.h};
        ok = StretchLinearWindow(in, inPitch, src, dst.w, dst.h, window, out, outPitch);
        SDL_UnlockTexture(part);
      }
      SDL_UnlockTexture(tex);
    }
    // Nothing is cached on failure, so the item falls back to the ordinary copy and the next draw
    // tries again.
    if (!ok) {
      SDL_DestroyTexture(part);
      return false;
    }
    found = _stretches.emplace(key, Stretch{part, _frame}).first;
  }
  found->second.lastUse = _frame;
  Modulate(found->second.texture, it.color, it.blend);
  // The part has exactly the size of the visible rectangle, so this copy does not scale a second
  // time.
  SDL_RenderCopy(_renderer, found->second.texture, nullptr, &visible);
  return true;
}

void SdlRenderer::EvictStretches() {
  // A stretch not drawn in this frame or the last one is dropped (a scrolling sky makes a new one
  // every frame), so the kept ones are about what the screen shows.
  for (auto it = _stretches.begin(); it != _stretches.end();) {
    // Last used in frame 9, a stretch is kept at the end of frame 10 (difference 1) and dropped at
    // the end of frame 11 (difference 2).
    if (_frame - it->second.lastUse > 1) {
      SDL_DestroyTexture(it->second.texture);
      it = _stretches.erase(it);
    } else {
      ++it;
    }
  }
}

// A name starting with "file:" is a path to an image; any other name is looked up among the loaded
// atlases.
SDL_Texture* SdlRenderer::AtlasTexture(const std::string& atlas) {
  if (auto it = _atlasTextures.find(atlas); it != _atlasTextures.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (atlas.rfind("file:", 0) == 0) {
    // A tileset image named by a level file: opening it is what the map asks for.
    std::string file = atlas.substr(5);
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
      tex = MakeTexture(s);
      SDL_FreeSurface(s);
    }
    if (!tex) eng::Debug::LogError("tileset image " + file + " could not be loaded: " + IMG_GetError());
  } else if (const eng::SpriteAtlas* a = eng::SpriteAtlases::Find(atlas)) {
    SDL_Surface* s = IMG_Load(a->imagePath.c_str());
    if (s) {
      tex = MakeTexture(s);
      SDL_FreeSurface(s);
    }
    if (!tex) eng::Debug::LogError("atlas page " + a->imagePath + " could not be loaded: " + IMG_GetError());
  }
  // Has to come after SDL_FreeSurface, because only memory already freed can be given back.
  ReturnFreedMemory();
  // Null is stored as well, so a missing page is tried and logged once. This also holds for a name
  // that is not registered yet, so atlases must be loaded before the first draw that uses them.
  _atlasTextures[atlas] = tex;
  return tex;
}

// Names without a registered atlas are skipped, because AtlasTexture would remember them as null.
void SdlRenderer::Preload(const std::vector<std::string>& atlases) {
  for (const std::string& name : atlases)
    if (eng::SpriteAtlases::Find(name)) AtlasTexture(name);
}

SDL_Texture* SdlRenderer::BuiltinTexture(const std::string& name) {
  if (auto it = _builtins.find(name); it != _builtins.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = MakeBuiltinShape(name)) {
    tex = MakeTexture(s);
    SDL_FreeSurface(s);
  }
  _builtins[name] = tex;
  return tex;
}

// Bold text tries the face's "-Bold" file, then its regular file, then the DejaVu font in
// _fontDir; regular text skips the first step.
const std::string& SdlRenderer::FaceFile(const std::string& face, bool bold) {
  auto key = std::make_pair(face, bold);
  if (auto it = _faceFiles.find(key); it != _faceFiles.end()) return it->second;
  std::string file;
  const std::string name = NormaliseFaceName(face);
  if (!name.empty() && name != "dejavusans" && name != "dejavusansbold") {
    if (bold) file = _faces.Find(face + "-Bold");
    if (file.empty()) file = _faces.Find(face);
    // If the other weight of this face has been looked up before, the warning is not repeated.
    if (file.empty() && !_faceFiles.count({face, !bold}))
      eng::Debug::LogWarning("font face \"" + face + "\" is not installed (looked in " + _faces.FolderList() +
                             "); its text is drawn in DejaVu Sans");
  }
  if (file.empty()) file = _fontDir + (bold || name == "dejavusansbold" ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  // References into a std::map survive later insertions, so callers may hold the result while
  // other faces are added.
  return _faceFiles[key] = file;
}

TTF_Font* SdlRenderer::Font(const std::string& file, int pixelSize) {
  // Clamped before the key is built, so sizes 2 and 4 share one font instead of opening it twice.
  pixelSize = std::clamp(pixelSize, 4, 400);
  auto key = std::make_pair(file, pixelSize);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  TTF_Font* f = _fontsOk ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
  // One warning serves all fonts: after the first failure, later ones are remembered as null
  // without a message.
  if (!f && !_warnedFonts) {
    eng::Debug::LogError("font " + file + " could not be opened (" + TTF_GetError() + "); text is not drawn");
    _warnedFonts = true;
  }
  _fonts[key] = f;
  return f;
}

// The result points into _texts and stays valid until EvictText, which runs only at the end of
// Draw. It is null if the font or the rendering fails; a failed rendering is not cached and is
// tried again.
const SdlRenderer::TextTexture* SdlRenderer::RunTexture(const std::string& file, const std::string& text, int pixelSize,
                                                        int outline) {
  std::string key = file + "|" + std::to_string(pixelSize) + "|" + std::to_string(outline) + "|" + text;
  if (auto it = _texts.find(key); it != _texts.end()) {
    it->second.lastUse = _frame;
    return &it->second;
  }
  TTF_Font* f = Font(file, pixelSize);
  if (!f) return nullptr;
  TTF_SetFontOutline(f, outline);
  // White glyphs, tinted per draw, so one texture serves every colour.
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  // The font is shared with the layout code, which measures words without an outline; a leftover
  // outline would widen them and shift the wrapping.
  TTF_SetFontOutline(f, 0);
  if (!s) return nullptr;
  TextTexture t;
  t.texture = SDL_CreateTextureFromSurface(_renderer, s);
  t.w = s->w;
  t.h = s->h;
  t.lastUse = _frame;
  SDL_FreeSurface(s);
  if (!t.texture) return nullptr;
  return &(_texts[key] = t);
}

void SdlRenderer::EvictText() {
  // Texts not drawn for two seconds' worth of frames are dropped (counters change every frame).
  for (auto it = _texts.begin(); it != _texts.end();) {
    // A text last drawn in frame 10 is still kept in frame 130 and dropped in frame 131.
    if (_frame - it->second.lastUse > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = _texts.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::Draw(const eng::DrawList& list, const Letterbox& box) {
  ++_frame;
  _drawn = 0;
  SDL_RenderSetClipRect(_renderer, nullptr);
  // Blending is off so that the black and the clear colour replace the previous frame's pixels
  // instead of mixing with them.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SDL_FRect area{box.x, box.y, box.width, box.height};
  SDL_SetRenderDrawColor(_renderer, Byte(list.clearColor.r), Byte(list.clearColor.g), Byte(list.clearColor.b), 255);
  SDL_RenderFillRectF(_renderer, &area);
  SDL_Rect areaClip{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                    static_cast<int>(std::ceil(box.width)), static_cast<int>(std::ceil(box.height))};
  SDL_RenderSetClipRect(_renderer, &areaClip);
  SDL_GetRendererOutputSize(_renderer, &_outputW, &_outputH);
  SDL_Rect whole{0, 0, _outputW, _outputH};
  // _clip is the renderer's clip cut to the target. An empty rectangle intersects nothing, so
  // DrawVisibleStretch then treats every copy as hidden.
  if (!SDL_IntersectRect(&areaClip, &whole, &_clip)) _clip = SDL_Rect{0, 0, 0, 0};
  const SDL_Rect areaVisible = _clip;
  bool clipped = false;
  for (const eng::DrawItem& it : list.items) {
    // A clip width of zero or less means the item has no clip of its own and uses the design
    // area's.
    if (it.clip.width > 0) {
      SDL_Rect c{static_cast<int>(box.x + it.clip.x * box.scale), static_cast<int>(box.y + it.clip.y * box.scale),
                 static_cast<int>(std::ceil(it.clip.width * box.scale)),
                 static_cast<int>(std::ceil(it.clip.height * box.scale))};
      SDL_Rect inter;
      if (!SDL_IntersectRect(&c, &areaClip, &inter)) continue;
      SDL_RenderSetClipRect(_renderer, &inter);
      if (!SDL_IntersectRect(&inter, &areaVisible, &_clip)) _clip = SDL_Rect{0, 0, 0, 0};
      clipped = true;
    } else if (clipped) {
      // The area clip is set again only after an item that changed it, so runs of unclipped items
      // cost no extra calls.
      SDL_RenderSetClipRect(_renderer, &areaClip);
      _clip = areaVisible;
      clipped = false;
    }
    switch (it.kind) {
      case eng::DrawKind::Sprite:
        DrawSprite(it, box);
        break;
      case eng::DrawKind::Solid: {
        if (!it.polygon.empty()) {
          DrawPolygon(it, box, nullptr);
          break;
        }
        SDL_SetRenderDrawBlendMode(_renderer,
                                   it.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, Byte(it.color.r), Byte(it.color.g), Byte(it.color.b), Byte(it.color.a));
        // The position marks the pivot, not the corner: position 100, pivot 0.5 and size 40 put
        // the left edge at 80 design pixels, which with scale 1.5 and box.x 10 is window pixel
        // 130.
        SDL_FRect r{box.x + (it.position.x - it.pivot.x * it.size.x) * box.scale,
                    box.y + (it.position.y - it.pivot.y * it.size.y) * box.scale, it.size.x * box.scale,
                    it.size.y * box.scale};
        SDL_RenderFillRectF(_renderer, &r);
        ++_drawn;
        break;
      }
      case eng::DrawKind::Text:
        // An index outside list.texts, negative ones included, draws nothing.
        if (it.text >= 0 && it.text < static_cast<int>(list.texts.size()))
          DrawText(it, list.texts[static_cast<std::size_t>(it.text)], box);
        break;
    }
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  // Eviction waits until all items are drawn, because DrawText uses pointers into the text cache.
  EvictText();
  EvictStretches();
}

void SdlRenderer::DrawSprite(const eng::DrawItem& it, const Letterbox& box) {
  SDL_Texture* tex =
      !it.texture.empty() && it.texture[0] == '@' ? BuiltinTexture(it.texture) : AtlasTexture(it.texture);
  if (!tex || it.color.a <= 0.0f) return;
  if (!it.polygon.empty()) {
    DrawPolygon(it, box, tex);
    return;
  }
  Modulate(tex, it.color, it.blend);
  SDL_FRect dst{box.x + (it.position.x - it.pivot.x * it.size.x) * box.scale,
                box.y + (it.position.y - it.pivot.y * it.size.y) * box.scale, it.size.x * box.scale,
                it.size.y * box.scale};
  SDL_Rect src{it.srcX, it.srcY, it.srcW, it.srcH};
  // A source without area stands for the whole texture, which SDL expects as a null rectangle.
  const SDL_Rect* srcp = (it.srcW > 0 && it.srcH > 0) ? &src : nullptr;
  ++_drawn;
  if (it.rotation == 0.0f) {
    // Unturned quads are snapped edge by edge to whole pixels, so neighbouring tiles meet without
    // seams or overlaps at any zoom and camera position.
    const float x0 = std::round(dst.x), y0 = std::round(dst.y);
    // The right edge is rounded, not the width. A tile at 10.4 with width 16.3 ends at 26.7, so it
    // covers 10 to 27; its neighbour starts at 26.7, which also rounds to 27.
    dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
    if (dst.w <= 0 || dst.h <= 0) return;
  }
  if (it.rotation == 0.0f && !it.flipX && !it.flipY) {
    // A copy at its source size needs no stretch and goes straight to SDL. The casts below lose
    // nothing, since dst has just been rounded to whole pixels.
    if (srcp && (static_cast<float>(src.w) != dst.w || static_cast<float>(src.h) != dst.h)) {
      const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                           static_cast<int>(dst.h)};
      if (DrawVisibleStretch(tex, src, whole, it)) return;
    }
    SDL_RenderCopyF(_renderer, tex, srcp, &dst);
    return;
  }
  // SDL takes the turning point relative to the top-left of dst, so the pivot fraction is scaled
  // by the drawn size.
  SDL_FPoint center{it.pivot.x * dst.w, it.pivot.y * dst.h};
  int flip = (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(_renderer, tex, srcp, &dst, it.rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

// Points are fractions of the item's rectangle, with (0, 0) its top-left and (1, 1) its
// bottom-right. The shape is filled as a fan from the first point, so it should be convex; fewer
// than three points draw nothing.
void SdlRenderer::DrawPolygon(const eng::DrawItem& it, const Letterbox& box, SDL_Texture* texture) {
  if (it.polygon.size() < 3 || it.color.a <= 0.0f) return;
  const float x0 = box.x + (it.position.x - it.pivot.x * it.size.x) * box.scale;
  const float y0 = box.y + (it.position.y - it.pivot.y * it.size.y) * box.scale;
  const float w = it.size.x * box.scale, h = it.size.y * box.scale;
  const float cx = x0 + it.pivot.x * w, cy = y0 + it.pivot.y * h;
  const float rad = it.rotation * eng::Mathf::kDeg2Rad;
  // Each point is turned about the pivot (cx, cy). As y runs downwards, a positive angle turns
  // clockwise on screen, as it does in SDL_RenderCopyExF.
  const float cs = std::cos(rad), sn = std::sin(rad);
  // A size of 1 x 1 keeps the divisions below defined when there is no texture.
  int texW = 1, texH = 1;
  if (texture) {
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // The tint travels in the vertex colours; the texture itself is drawn unmodulated.
    Modulate(texture, eng::Color::White(), it.blend);
  }
  const bool wholePage = it.srcW <= 0 || it.srcH <= 0;
  const SDL_Color colour{Byte(it.color.r), Byte(it.color.g), Byte(it.color.b), Byte(it.color.a)};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(it.polygon.size());
  for (const eng::Vec2& p : it.polygon) {
    const float dx = x0 + p.x * w - cx, dy = y0 + p.y * h - cy;
    SDL_Vertex v{};
    v.position = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
    v.color = colour;
    // Flipping mirrors only the texture coordinates; the outline of the polygon stays as given.
    const float u = it.flipX ? 1.0f - p.x : p.x, t = it.flipY ? 1.0f - p.y : p.y;
    // Texture coordinates are fractions of the whole page: srcX 64, srcW 32 and u 0.5 on a page
    // 256 wide give 80 / 256 = 0.3125.
    v.tex_coord =
        wholePage
            ? SDL_FPoint{u, t}
            : SDL_FPoint{(static_cast<float>(it.srcX) + u * static_cast<float>(it.srcW)) / static_cast<float>(texW),
                         (static_cast<float>(it.srcY) + t * static_cast<float>(it.srcH)) / static_cast<float>(texH)};
    vertices.push_back(v);
  }
  std::vector<int> indices;
  indices.reserve((it.polygon.size() - 2) * 3);
  // Five points give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4), which is n - 2 of them, as
  // reserved above.
  for (int i = 1; i + 1 < static_cast<int>(it.polygon.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  // Geometry without a texture takes the renderer's blend mode; with one, the texture's mode set
  // by Modulate applies.
  if (!texture)
    SDL_SetRenderDrawBlendMode(_renderer,
                               it.blend == eng::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(_renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  ++_drawn;
}

// Works in two passes: the runs are first split into pieces and gathered into lines, measured in
// design pixels, and only then is each line placed and drawn. Alignment needs the finished line
// widths and the total height, so nothing can be drawn during the first pass.
void SdlRenderer::DrawText(const eng::DrawItem& it, const eng::TextBlock& block, const Letterbox& box) {
  const float scale = box.scale;
  const eng::Rect r{it.position.x - it.pivot.x * it.size.x, it.position.y - it.pivot.y * it.size.y, it.size.x,
                    it.size.y};
  // Glyphs are rasterised at window resolution, so text stays sharp at any window size.
  auto px = [&](const eng::DrawTextRun& run) { return std::max(4, static_cast<int>(std::lround(run.size * scale))); };

  std::vector<Line> lines(1);
  auto push = [&](Piece p) {
    Line& l = lines.back();
    // A piece wider than the box still goes on an empty line, so no blank line comes before it.
    // The 0.5 absorbs rounding: in a box 100 wide, 60 + 40.4 stays on the line and 60 + 41 wraps.
    if (block.wrap && !l.pieces.empty() && l.width + p.w > r.width + 0.5f) lines.emplace_back();
    // Fetched anew because emplace_back may move the lines in memory, which would leave l
    // dangling.
    Line& cur = lines.back();
    cur.width += p.w;
    cur.height = std::max(cur.height, p.h);
    cur.pieces.push_back(std::move(p));
  };
  for (const eng::DrawTextRun& run : block.runs) {
    if (run.lineBreak) {
      // A line without pieces has no height yet, so the break's own size supplies it: size 20
      // gives 23.4.
      if (lines.back().height == 0) lines.back().height = run.size * 1.17f;
      lines.emplace_back();
      continue;
    }
    if (!run.sprite.empty()) {
      Piece p{&run, {}, run.size * 1.1f, run.size * 1.17f, true};
      // A resolved icon is as wide as its frame's shape demands: size 20 gives height 23.4, drawn
      // at 94 % as about 22, so a 32 x 16 frame is about 44 wide. An unresolved one keeps the
      // default width and leaves a gap.
      if (eng::SpriteRef ref = eng::SpriteAtlases::Resolve(run.sprite); ref && ref.frame->h > 0)
        p.w = p.h * 0.94f * static_cast<float>(ref.frame->w) / static_cast<float>(ref.frame->h);
      push(std::move(p));
      continue;
    }
    // The font is opened at window pixels, so its measurements are divided by scale to return to
    // design pixels.
    TTF_Font* f = Font(FaceFile(block.font, run.bold), px(run));
    if (!f) return;
    const float lineH = static_cast<float>(TTF_FontLineSkip(f)) / scale;
    // Words keep their trailing space so that wrapping happens between words.
    std::size_t start = 0;
    while (start < run.text.size()) {
      std::size_t sp = run.text.find(' ', start);
      // The piece ends after the space, so "go now" becomes "go " and "now"; without a further
      // space it runs to the end of the text.
      std::size_t end = sp == std::string::npos ? run.text.size() : sp + 1;
      std::string word = run.text.substr(start, end - start);
      int w = 0, h = 0;
      TTF_SizeUTF8(f, word.c_str(), &w, &h);
      push(Piece{&run, word, static_cast<float>(w) / scale, lineH, false});
      start = end;
    }
  }
  float total = 0;
  for (Line& l : lines) {
    // Covers a line left empty at the end, such as the one after a closing line break.
    if (l.height == 0 && !block.runs.empty()) l.height = block.runs.front().size * 1.17f;
    total += l.height * block.lineSpacing;
  }
  float y = r.y;
  // Text taller than the box makes this offset negative, so it sticks out equally above and below.
  if (block.valign == eng::TextVAlign::Middle) y += (r.height - total) * 0.5f;
  if (block.valign == eng::TextVAlign::Bottom) y += r.height - total;
  // A visible outline is at least one window pixel wide, however small the window.
  const int outlinePx =
      block.outline.a > 0 ? std::max(1, static_cast<int>(std::lround(block.outlineWidth * scale))) : 0;

  for (const Line& l : lines) {
    float x = r.x;
    if (block.align == eng::TextAlign::Center) x += (r.width - l.width) * 0.5f;
    if (block.align == eng::TextAlign::Right) x += r.width - l.width;
    for (const Piece& p : l.pieces) {
      // Pieces of one line share a baseline at the bottom of the line box.
      float top = y + (l.height - p.h);
      if (p.icon) {
        eng::SpriteRef ref = eng::SpriteAtlases::Resolve(p.run->sprite);
        if (SDL_Texture* tex = ref ? AtlasTexture(ref.atlas->name) : nullptr) {
          // The item colour (selectable tint, group alpha) dims icons like the words around them.
          Modulate(tex, Times(p.run->color, it.color), eng::BlendMode::Alpha);
          SDL_Rect src{ref.frame->x, ref.frame->y, ref.frame->w, ref.frame->h};
          float ih = p.h * 0.94f;
          // The icon fills 94 % of the piece's height, and 40 % of the remaining gap goes above
          // it: for a height of 23.4 that is about 0.56 above and 0.84 below.
          SDL_FRect dst{box.x + x * scale, box.y + (top + (p.h - ih) * 0.4f) * scale, p.w * scale, ih * scale};
          SDL_RenderCopyF(_renderer, tex, &src, &dst);
          ++_drawn;
        }
      } else {
        std::string text = p.text;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        // A piece made only of spaces draws nothing but still moves x on by its width.
        if (!text.empty()) {
          const int size = px(*p.run);
          const std::string& file = FaceFile(block.font, p.run->bold);
          // Shadow, outline and fill are drawn in this order so that each covers the one before.
          // Without an outline, outlinePx is 0 and the shadow uses the same texture as the fill.
          if (block.shadow.a > 0)
            if (const TextTexture* s = RunTexture(file, text, size, outlinePx)) {
              // The shadow is the whole outlined shape, moved by the offset.
              Modulate(s->texture, {block.shadow.r, block.shadow.g, block.shadow.b, block.shadow.a * it.color.a},
                       eng::BlendMode::Alpha);
              SDL_FRect dst{box.x + (x + block.shadowOffset.x) * scale - static_cast<float>(outlinePx),
                            box.y + (top + block.shadowOffset.y) * scale - static_cast<float>(outlinePx),
                            static_cast<float>(s->w), static_cast<float>(s->h)};
              SDL_RenderCopyF(_renderer, s->texture, nullptr, &dst);
            }
          if (outlinePx > 0)
            if (const TextTexture* o = RunTexture(file, text, size, outlinePx)) {
              Modulate(o->texture, {block.outline.r, block.outline.g, block.outline.b, block.outline.a * it.color.a},
                       eng::BlendMode::Alpha);
              // The outlined texture has a margin of outlinePx around the glyphs, so it is moved
              // back by that much to keep its letters under the fill.
              SDL_FRect dst{box.x + x * scale - static_cast<float>(outlinePx),
                            box.y + top * scale - static_cast<float>(outlinePx), static_cast<float>(o->w),
                            static_cast<float>(o->h)};
              SDL_RenderCopyF(_renderer, o->texture, nullptr, &dst);
            }
          if (const TextTexture* t = RunTexture(file, text, size, 0)) {
            Modulate(t->texture, Times(p.run->color, it.color), eng::BlendMode::Alpha);
            SDL_FRect dst{box.x + x * scale, box.y + top * scale, static_cast<float>(t->w), static_cast<float>(t->h)};
            SDL_RenderCopyF(_renderer, t->texture, nullptr, &dst);
            ++_drawn;
          }
        }
      }
      // Advances by the measured width, trailing space included, so the next piece starts where
      // the layout put it.
      x += p.w;
    }
    y += l.height * block.lineSpacing;
  }
}

}  // namespace Tavro::Desktop
