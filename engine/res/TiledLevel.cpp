// TiledLevel: Tiled maps into scene objects (tile layers, solid boxes, objects from prefabs), and the
// scene builders for levels and scene files.
#include "engine/res/TiledLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/res/AssetError.h"
#include "engine/res/ComponentRegistry.h"
#include "engine/res/FieldTraits.h"
#include "engine/res/Instantiate.h"
#include "engine/res/Prefab.h"
#include "engine/res/Resources.h"
#include "engine/res/TileLayer.h"
#include "engine/res/TiledMapReader.h"
#include "engine/res/TreeBuilder.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Turns Tiled JSON maps and JSON scene files into scene objects and registers them with
// SceneManager under their file names. For a map, MapBuilder checks the size and counts, reads the
// tilesets, then walks the layer tree, creating objects and handing their property values to a
// TreeBuilder. Those values are applied only after the whole tree exists, and a failure on the way
// destroys what was built. A scene file takes a shorter path through the same TreeBuilder.
// Folders, the collider hook and the maps given by file are process-wide settings that the
// builders read when they run.
constexpr float kPixelsPerUnit = 32.0f;  // one 32 px tile is one world unit

struct Settings {
  std::string prefabFolder = "Prefabs";
  // When set, it receives each merged solid box in place of a BoxCollider2D being added.
  TiledLevel::SolidBoxHook solidBoxHook;
  std::string levelFolder = TAVRO_RES_SOURCE_ROOT "/../levels";
  std::string sceneFolder = TAVRO_RES_SOURCE_ROOT "/../scenes";
  std::map<std::string, std::string> mapScenes;  // scene name -> .tmj file given to LoadMapAsLevel
};

Settings& GetSettings() {
  static Settings s;
  return s;
}

// An unreadable file, a broken limit and bad JSON all end as an AssetError naming the file, so
// callers have one kind of failure to handle.
json ReadJsonFile(const std::string& file) {
  try {
    std::optional<std::string> text = ReadBoundedText(file);
    if (!text) throw AssetError(file, "", "", "cannot be read");
    return ParseBoundedJson(*text);
  } catch (const JsonLimitError& e) {
    throw AssetError(file, "", "", e.what());
  } catch (const json::exception& e) {
    throw AssetError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
}

// Tiled colours are "#AARRGGBB" or "#RRGGBB".
bool ParseTiledColor(const std::string& text, json& out) {
  // An unset colour counts as valid and becomes null, which is why success is reported apart from
  // the value.
  if (text.empty()) {
    out = nullptr;
    return true;
  }
  if (text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
  unsigned long v = 0;
  try {
    v = std::stoul(text.substr(1), nullptr, 16);
  } catch (...) {
    return false;
  }
  // Six digits carry no alpha, so the colour is opaque. With eight, "#80FF0000" gives a = 128/255,
  // about 0.5, r = 1, g = 0 and b = 0.
  float a = 1;
  if (text.size() == 9) a = static_cast<float>((v >> 24) & 0xFF) / 255.0f;
  out = {{"r", static_cast<float>((v >> 16) & 0xFF) / 255.0f},
         {"g", static_cast<float>((v >> 8) & 0xFF) / 255.0f},
         {"b", static_cast<float>(v & 0xFF) / 255.0f},
         {"a", a}};
  return true;
}

// Builds one map from one file. The members filled by CheckMap and Build are what the later steps
// rely on, so a builder is meant for a single Build call.
class MapBuilder {
 public:
  // The argument is moved into _file, so the other initialisers read _file instead. That works
  // only while _file is declared before _dir and _fields.
  explicit MapBuilder(std::string file)
      : _file(std::move(file)), _dir(fs::path(_file).parent_path()), _fields(_file, false) {
    _fields.pathsFromRoot = false;
  }

  GameObject* Build() {
    json map = ReadJsonFile(_file);
    // Checks and tilesets come before the first object is created, so an error in them leaves
    // nothing to clean up.
    CheckMap(map);
    // Filled before any layer is read; every tile layer then shares this one list instead of
    // holding a copy.
    _tilesets = std::make_shared<std::vector<TilesetInfo>>();
    if (auto it = map.find("tilesets"); it != map.end() && it->is_array())
      for (auto& ts : *it) ReadTileset(ts);
    _root = GameObject::Create(fs::path(_file).stem().string());
    // Added before the layers are read, because BuildObject writes the player start and the id
    // table into it.
    _map = _root->AddComponent<LevelMap>();
    _map->file = _file;
    _map->width = _width;
    _map->height = _height;
    try {
      // The starting values are neutral: no offset to add and a parallax factor of 1 to multiply.
      ReadLayers(map, _root->transform(), Vec2{0, 0}, Vec2{1, 1});
      // Waits until all layers are read, when every object id has been registered, so a property
      // may refer to an object that stands later in the file.
      _fields.ApplyFields();
      CheckRequiredSettings();
    } catch (...) {
      // All layers and objects hang below the root, so destroying it removes the half-built map in
      // one go.
      Destroy(_root);
      throw;
    }
    return _root;
  }

 private:
  // Never returns, so callers can go on to use the checked value without a fallback branch.
  [[noreturn]] void Fail(const std::string& object, const std::string& field, const std::string& problem) const {
    throw AssetError(_file, object, field, problem);
  }

  // Every placed object's components, once the map's fields are all set: the first one that lacks a
  // setting it cannot work without fails the map (object id and "Kind.field").
  void CheckRequiredSettings() const {
    // The table is ordered by id, so when several objects lack a setting, the one with the lowest
    // id is reported.
    for (const auto& [id, ref] : _map->objectsById) {
      GameObject* go = ref.get();
      if (!go) continue;
      // Inactive children are included, so a hidden object with a missing setting fails the map
      // too.
      for (Component* c : go->GetComponentsInChildren<Component>(true)) {
        if (auto missing = c->CheckRequiredSettings()) {
          const std::string label = "id " + std::to_string(id) + " '" + go->name + "'";
          Fail(label, c->KindName() + "." + missing->field, missing->problem);
        }
      }
    }
  }

  // Whole numbers (ids, sizes in tiles, tileset facts) within int; a number of another shape is
  // left to the fallback as Tiled's optional keys are.
  int IntOf(const json& j, const char* key, int fallback, const std::string& label) const {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    // Read as a double so that 3.0 passes as 3 while 2.5 fails. The range is checked before the
    // cast, since converting a double that does not fit in an int is undefined.
    const double d = it->get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0)
      Fail(label, key, "expected a whole number within -2147483647..2147483647, got " + it->dump());
    return static_cast<int>(d);
  }
  // Numbers that reach the transforms and the physics: finite and within the world's range.
  float FloatOf(const json& j, const char* key, float fallback, const std::string& label,
                double limit = TiledLevel::kMaxMapPixels) const {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    const double d = it->get<double>();
    // Lengths use the default pixel limit; factors, angles and opacity pass kMaxAssetNumber, and
    // the message mentions pixels only for the default limit.
    if (!std::isfinite(d) || std::fabs(d) > limit) {
      const std::string range = std::to_string(static_cast<long long>(limit));
      Fail(label, key,
           std::string("expected a finite number") + (limit == TiledLevel::kMaxMapPixels ? " of pixels" : "") +
               " within -" + range + ".." + range + ", got " + it->dump());
    }
    return static_cast<float>(d);
  }
  // A missing key and a value that is not text both give an empty string, so callers can't tell
  // them apart and treat both as absent.
  static std::string StringOf(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  }

  // A true/false member (the fallback when absent); any other value fails the map.
  bool BoolOf(const json& j, const char* key, bool fallback, const std::string& label) const {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) Fail(label, key, "expected true or false, got " + it->dump());
    return it->get<bool>();
  }

  void CheckMap(const json& map) {
    if (!map.is_object() || !map.contains("layers")) Fail("", "", "not a Tiled JSON map (no \"layers\")");
    // A map without layers builds an empty level: legal, but almost surely not what was meant.
    if (map["layers"].is_array() && map["layers"].empty())
      Debug::LogWarning(_file + ": the map has no layers (nothing to draw, stand on or meet)");
    if (StringOf(map, "orientation") != "orthogonal")
      Fail("", "orientation", "expected an orthogonal map, got \"" + StringOf(map, "orientation") + "\"");
    if (BoolOf(map, "infinite", false, ""))
      Fail("", "infinite", "infinite maps are not supported; switch Infinite off in the map properties");
    // The tile size is fixed because kPixelsPerUnit is a constant: another size would break the
    // rule that one tile is one world unit.
    if (IntOf(map, "tilewidth", 0, "") != 32 || IntOf(map, "tileheight", 0, "") != 32)
      Fail("", "tilewidth",
           "expected 32 x 32 px tiles, got " + std::to_string(IntOf(map, "tilewidth", 0, "")) + " x " +
               std::to_string(IntOf(map, "tileheight", 0, "")));
    // Kept for the whole build: layers without a size of their own fall back to these, and the
    // height is needed to turn Tiled's downward y into world y.
    _width = IntOf(map, "width", 0, "");
    _height = IntOf(map, "height", 0, "");
    if (_width <= 0 || _height <= 0) Fail("", "width", "the map needs a positive width and height in tiles");
    CheckSize("", _width, _height);
    // Layers and objects are counted before anything is built: a map far past the limits is refused
    // at once instead of loading for minutes.
    int layers = 0, objects = 0;
    CountLayers(map, layers, objects);
  }

  // Used for the map and again for each tile layer, whose own size may differ. The product is
  // taken in long long, so it can't overflow before it is compared.
  void CheckSize(const std::string& label, int width, int height) const {
    if (width > TiledLevel::kMaxMapSide || height > TiledLevel::kMaxMapSide ||
        static_cast<long long>(width) * height > TiledLevel::kMaxTilesPerLayer)
      Fail(label, "width",
           "the map is " + std::to_string(width) + " x " + std::to_string(height) + " tiles; at most " +
               std::to_string(TiledLevel::kMaxMapSide) + " tiles a side and " +
               std::to_string(TiledLevel::kMaxTilesPerLayer) + " tiles a layer are read");
  }

  // Walks the layer tree without building; groups are bounded by the JSON nesting limit.
  void CountLayers(const json& container, int& layers, int& objects) const {
    auto list = container.find("layers");
    if (list == container.end() || !list->is_array()) return;
    for (const json& layer : *list) {
      // Both counters are references shared by the whole recursion, so the limits hold for the map
      // in total and not per group.
      if (++layers > TiledLevel::kMaxLayers)
        Fail("", "layers", "more than " + std::to_string(TiledLevel::kMaxLayers) + " layers (groups included)");
      if (!layer.is_object()) continue;
      if (auto o = layer.find("objects"); o != layer.end() && o->is_array()) {
        // Each list is clamped to one past the limit before the cast. The sum so far is within the
        // limit, so adding the clamped value still trips the check but can't wrap on a huge list.
        objects += static_cast<int>(std::min<std::size_t>(o->size(), TiledLevel::kMaxObjects + 1));
        if (objects > TiledLevel::kMaxObjects)
          Fail("layer '" + StringOf(layer, "name") + "'", "objects",
               "more than " + std::to_string(TiledLevel::kMaxObjects) + " objects in the map");
      }
      // A layer that is not a group normally has no "layers" list, and the call then returns at
      // once.
      CountLayers(layer, layers, objects);
    }
  }

  void ReadTileset(const json& ts) {
    TilesetInfo info;
    const std::string tsLabel = "tileset '" + StringOf(ts, "source") + StringOf(ts, "name") + "'";
    // Taken from the map's own entry even for an external tileset, because the first gid depends
    // on the map that uses the set.
    info.firstGid = IntOf(ts, "firstgid", 1, tsLabel);
    // Points at the map's entry or at the external file's contents; `external` is declared out
    // here so that it outlives the reads below.
    const json* data = &ts;
    json external;
    if (auto src = ts.find("source"); src != ts.end() && src->is_string()) {
      // Resolved against the map's folder: a map in "levels" with source "../tiles/t.tsj" gives
      // "tiles/t.tsj".
      info.source = (_dir / src->get<std::string>()).lexically_normal().string();
      if (fs::path(info.source).extension() == ".tsx")
        Fail("tileset '" + src->get<std::string>() + "'", "source",
             "XML tilesets (.tsx) are not read; export the tileset as JSON (.tsj)");
      external = ReadJsonFile(info.source);
      data = &external;
    }
    info.name = StringOf(*data, "name");
    if (auto img = StringOf(*data, "image"); !img.empty()) {
      // An image path is relative to the file that names it. For the external set "tiles/t.tsj",
      // the image "img/t.png" becomes "tiles/img/t.png"; for an embedded set the map's folder is
      // the base.
      fs::path base = info.source.empty() ? _dir : fs::path(info.source).parent_path();
      info.image = (base / img).lexically_normal().string();
    }
    info.tileWidth = IntOf(*data, "tilewidth", 32, tsLabel);
    info.tileHeight = IntOf(*data, "tileheight", 32, tsLabel);
    info.columns = IntOf(*data, "columns", 0, tsLabel);
    info.tileCount = IntOf(*data, "tilecount", 0, tsLabel);
    info.imageWidth = IntOf(*data, "imagewidth", 0, tsLabel);
    info.imageHeight = IntOf(*data, "imageheight", 0, tsLabel);
    info.margin = IntOf(*data, "margin", 0, tsLabel);
    info.spacing = IntOf(*data, "spacing", 0, tsLabel);
    _tilesets->push_back(std::move(info));
  }

  // Offset and parallax travel down as arguments and not through the transforms of the layer
  // objects: offsets add up, factors multiply.
  void ReadLayers(const json& container, Transform* parent, Vec2 offset, Vec2 parallax) {
    const auto layers = container.find("layers");
    if (layers == container.end() || !layers->is_array()) return;
    for (const json& layer : *layers) {
      const std::string type = StringOf(layer, "type");
      const std::string name = StringOf(layer, "name");
      const std::string label = "layer '" + name + "'";
      // Pixels become world units and y changes sign: an offsety of 64 moves the layer 2 units
      // down.
      Vec2 layerOffset = offset + Vec2{FloatOf(layer, "offsetx", 0, label) / kPixelsPerUnit,
                                       -FloatOf(layer, "offsety", 0, label) / kPixelsPerUnit};
      // A factor of 0.5 on a group and 0.5 on a layer inside it gives 0.25 for that layer.
      Vec2 layerParallax{parallax.x * FloatOf(layer, "parallaxx", 1, label, kMaxAssetNumber),
                         parallax.y * FloatOf(layer, "parallaxy", 1, label, kMaxAssetNumber)};
      GameObject* go = GameObject::Create(name.empty() ? type : name, parent);
      // A hidden object layer or group is deactivated with all it contains. A hidden tile layer
      // stays active and carries the flag in its `visible` field, so its solid boxes remain in the
      // scene.
      if (!BoolOf(layer, "visible", true, label) && type != "tilelayer") go->SetActive(false);
      if (type == "tilelayer")
        ReadTileLayer(layer, go, layerOffset, layerParallax);
      else if (type == "objectgroup")
        ReadObjectLayer(layer, go, layerOffset);
      else if (type == "group")
        ReadLayers(layer, go->transform(), layerOffset, layerParallax);
      else
        Debug::LogWarning(_file + ": layer '" + name + "' of type " + type + " is not used by the game");
    }
  }

  // Returns exactly width x height gids or fails the map, whichever encoding the layer uses.
  std::vector<std::uint32_t> ReadTileData(const json& layer, const std::string& label) {
    const int w = IntOf(layer, "width", _width, label), h = IntOf(layer, "height", _height, label);
    if (w < 0 || h < 0) Fail(label, "width", "expected a width and height of 0 or more tiles");
    // Checked before the count is computed, so the size of the buffers below is bounded.
    CheckSize(label, w, h);
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::vector<std::uint32_t> gids;
    // A missing key gives a null value, which is neither an array nor text and so fails below. The
    // reference keeps the temporary alive to the end of the method.
    const json& data = layer.contains("data") ? layer["data"] : json();
    if (data.is_array()) {
      if (data.size() != count)
        Fail(label, "data", "expected " + std::to_string(count) + " tiles, got " + std::to_string(data.size()));
      gids.reserve(count);
      for (auto& v : data) {
        if (!v.is_number_unsigned() && !v.is_number_integer())
          Fail(label, "data", "expected tile numbers, got " + v.dump());
        // Read as unsigned because the flip flags sit in the top bits: tile 5 with the highest bit
        // set is 2147483653, too large for a 32-bit signed number.
        gids.push_back(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
      }
      return gids;
    }
    if (!data.is_string()) Fail(label, "data", "expected a CSV array or a base64 text");
    if (StringOf(layer, "encoding") != "base64") Fail(label, "encoding", "expected csv or base64");
    std::string bytes;
    if (!tiled::DecodeBase64(data.get<std::string>(), bytes)) Fail(label, "data", "not valid base64");
    const std::string compression = StringOf(layer, "compression");
    if (compression == "zlib" || compression == "gzip") {
      std::string raw;
      // The expected size, four bytes per tile, is passed along because the compressed text does
      // not state how many tiles it should hold.
      if (!tiled::Inflate(bytes, count * 4, raw))
        Fail(label, "data", "the " + compression + " data does not inflate to " + std::to_string(count) + " tiles");
      bytes = std::move(raw);
    } else if (!compression.empty()) {
      Fail(label, "compression", "\"" + compression + "\" is not read; use CSV, base64, or base64 with zlib or gzip");
    }
    // Holds for plain and for inflated data, so the loop below never reads past the end.
    if (bytes.size() != count * 4) Fail(label, "data", "expected " + std::to_string(count) + " tiles of 4 bytes");
    gids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i * 4);
      // Bytes are stored lowest first: 05 00 00 80 gives tile 5 with the top flag set. The last
      // byte is widened before the shift, as moving it by 24 in a signed int would reach the sign
      // bit.
      gids[i] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    return gids;
  }

  void ReadTileLayer(const json& layer, GameObject* go, Vec2 offset, Vec2 parallax) {
    const std::string label = "tile layer '" + StringOf(layer, "name") + "'";
    auto* tiles = go->AddComponent<TileLayer>();
    tiles->layerName = StringOf(layer, "name");
    // Uses the same fallbacks as ReadTileData, so width x height matches the number of gids.
    tiles->width = IntOf(layer, "width", _width, label);
    tiles->height = IntOf(layer, "height", _height, label);
    tiles->gids = ReadTileData(layer, label);
    tiles->tilesets = _tilesets;
    tiles->parallax = parallax;
    tiles->offset = offset;
    tiles->opacity = FloatOf(layer, "opacity", 1, label, kMaxAssetNumber);
    tiles->visible = BoolOf(layer, "visible", true, label);
    json props = ReadProperties(layer, label);
    // Only a real integer within range is taken; text such as "5" fails the map instead of being
    // converted.
    if (auto it = props.find("sortingOrder"); it != props.end()) {
      if (!it->is_number_integer() || std::abs(it->get<long long>()) > 32767)
        Fail(label, "sortingOrder", "expected an int property -32767..32767, got " + it->dump());
      tiles->sortingOrder = it->get<int>();
    }
    // This property alone decides whether the layer is solid. Without it, physicsLayer keeps its
    // -1 and no boxes are made.
    if (auto it = props.find("physicsLayer"); it != props.end()) {
      if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31)
        Fail(label, "physicsLayer", "expected an int property 0..31, got " + it->dump());
      tiles->physicsLayer = it->get<int>();
      BuildSolidBoxes(*tiles, go, offset, label);
    }
  }

  void BuildSolidBoxes(const TileLayer& tiles, GameObject* layerObject, Vec2 offset, const std::string& label) {
    std::vector<bool> solid(tiles.gids.size());
    // The flags are masked off first, so a flipped tile is solid by its tile number and a cell
    // with number 0 stays empty.
    for (std::size_t i = 0; i < solid.size(); ++i) solid[i] = (tiles.gids[i] & TileLayer::kGidMask) != 0;
    GameObject* holder = GameObject::Create("Solid", layerObject->transform());
    holder->SetLayer(tiles.physicsLayer);
    // Neighbouring solid cells are joined into larger boxes, so a long floor needs few colliders
    // instead of one per tile.
    const auto boxes = tiled::MergeSolidTiles(solid, tiles.width, tiles.height);
    auto& hook = GetSettings().solidBoxHook;
    // The collider kind is looked up by name, so this code does not depend on the physics module.
    // The lookup is skipped when a hook takes over.
    const ComponentKind* kind = hook ? nullptr : ComponentRegistry::Find("BoxCollider2D");
    const FieldInfo* offsetField = kind ? kind->FindField("offset") : nullptr;
    const FieldInfo* sizeField = kind ? kind->FindField("size") : nullptr;
    // A missing collider kind matters only if there is a box to build; a solid layer with no tiles
    // in it still loads.
    if (!hook && !boxes.empty() && (!kind || !kind->CanCreate() || !offsetField || !sizeField))
      Fail(label, "physicsLayer",
           "solid tiles need the collider kind BoxCollider2D with fields offset and size (link the physics module)");
    // In a map 20 tiles high, a box at column 3, row 18, 4 wide and 1 high gets its centre at x =
    // 3 + 2 = 5 and y = 20 - 18.5 = 1.5.
    for (const tiled::Box& b : boxes) {
      // Rows count down from the top of the map; world y counts up from its bottom.
      Vec2 center{b.x + b.width * 0.5f + offset.x, static_cast<float>(_height) - (b.y + b.height * 0.5f) + offset.y};
      Vec2 size{static_cast<float>(b.width), static_cast<float>(b.height)};
      if (hook) {
        hook(holder, center, size);
        continue;
      }
      // All boxes sit on the one holder, with the centre given as the collider's offset. This
      // counts on the holder and the layer objects above it not being moved.
      Component* c = holder->AddComponent(kind->Create());
      offsetField->read(*c, json::array({center.x, center.y}), _fields);
      sizeField->read(*c, json::array({size.x, size.y}), _fields);
    }
  }

  // Tiled properties as name -> value with file, colour and object values converted; "name[i]"
  // properties gather into a list.
  json ReadProperties(const json& owner, const std::string& label) {
    json out = json::object();
    auto it = owner.find("properties");
    if (it == owner.end()) return out;
    if (!it->is_array()) Fail(label, "properties", "expected a list of properties");
    // Collects list items by name and index, so they may stand in the file in any order.
    std::map<std::string, std::map<int, json>> lists;
    for (const json& p : *it) {
      std::string name = StringOf(p, "name");
      // A property without a type is treated as text.
      const std::string type = p.contains("type") ? StringOf(p, "type") : std::string("string");
      json value = p.contains("value") ? p["value"] : json();
      if (type == "color") {
        json color;
        if (!value.is_string() || !ParseTiledColor(value.get<std::string>(), color))
          Fail(label, name, "expected a colour \"#AARRGGBB\", got " + value.dump());
        value = color;
      } else if (type == "object") {
        if (!value.is_number_integer()) Fail(label, name, "expected an object id, got " + value.dump());
        if (value.get<int>() == 0) value = nullptr;  // Tiled writes 0 for "no object"
      } else if (type == "file") {
        // The result may be a resource path or the value as written; a value that is not text
        // becomes an empty string.
        value = FileToResourcePath(value.is_string() ? value.get<std::string>() : std::string());
      }
      if (auto open = name.find('['); open != std::string::npos && name.back() == ']') {
        try {
          // For "spawn[2]" the bracket is at 5 and the length is 8, so one character from position
          // 6 is read: "2".
          int index = std::stoi(name.substr(open + 1, name.size() - open - 2));
          // Thrown only to reach the handler below, so a bad number and an index out of range give
          // the same message.
          if (index < 0 || index > 4096) throw std::out_of_range("index");
          lists[name.substr(0, open)][index] = value;
          continue;
        } catch (const std::exception&) {
          Fail(label, name, "a list property is written name[index] with index 0..4096");
        }
      }
      out[name] = value;
    }
    for (auto& [name, items] : lists) {
      json list = json::array();
      for (auto& [index, value] : items) {
        // Indices arrive in rising order, so each must equal the number of items taken so far.
        // With 0, 1 and 3 the check stops at 3 and names item [2] as missing.
        if (index != static_cast<int>(list.size()))
          Fail(label, name + "[" + std::to_string(list.size()) + "]",
               "list items must be numbered 0, 1, 2, ... without gaps");
        list.push_back(value);
      }
      // A gathered list replaces a plain property of the same name.
      out[name] = list;
    }
    return out;
  }

  // A "file" property relative to the map becomes a resource path when it lies under a resource root.
  std::string FileToResourcePath(const std::string& value) {
    if (value.empty()) return value;
    fs::path full = fs::weakly_canonical(_dir / value);
    for (const std::string& root : Resources::Roots()) {
      std::error_code ec;
      // A root that can't be resolved is skipped, and the search goes on with the next one.
      fs::path r = fs::weakly_canonical(root, ec);
      if (ec) continue;
      // For the root "/p/res" and the file "/p/res/UI/Shop.json" this gives "UI/Shop.json",
      // returned as "UI/Shop" since resource paths have no extension. A first part of ".." means
      // the file lies outside this root.
      fs::path rel = full.lexically_relative(r);
      if (!rel.empty() && *rel.begin() != "..") return rel.replace_extension().generic_string();
    }
    // Below none of the roots: the text is passed on as written.
    return value;
  }

  void ReadObjectLayer(const json& layer, GameObject* layerObject, Vec2 offset) {
    if (!layer.contains("objects") || !layer["objects"].is_array()) return;
    for (const json& obj : layer["objects"]) BuildObject(obj, layerObject, offset);
  }

  // Places one Tiled object: computes its world position, makes it from the prefab of its class or
  // as a plain object, then records its id and hands its properties over for Build to apply later.
  void BuildObject(const json& obj, GameObject* layerObject, Vec2 offset) {
    if (!obj.is_object()) Fail("object", "", std::string("expected an object, got ") + obj.type_name());
    const int id = IntOf(obj, "id", 0, "object");
    const std::string name = StringOf(obj, "name");
    const std::string label = "id " + std::to_string(id) + (name.empty() ? "" : " '" + name + "'");
    if (obj.contains("template"))
      Fail(label, "template", "object templates are not read; detach the object from its template");
    // The class may stand under either key; "class" wins when both are filled.
    std::string kindName = StringOf(obj, "class");
    if (kindName.empty()) kindName = StringOf(obj, "type");
    const float x = FloatOf(obj, "x", 0, label), y = FloatOf(obj, "y", 0, label);
    const float w = FloatOf(obj, "width", 0, label), h = FloatOf(obj, "height", 0, label);
    const float rotation = FloatOf(obj, "rotation", 0, label, kMaxAssetNumber);
    const bool isPoint = BoolOf(obj, "point", false, label);
    const bool isTile = obj.contains("gid");
    // Anchor in Tiled pixels (y down): points at their position; rectangles, ellipses and tile objects
    // at their centre; polygons and polylines at their origin. Rotation turns about the origin.
    float ax = 0, ay = 0;
    if (!isPoint && !obj.contains("polygon") && !obj.contains("polyline")) {
      ax = w * 0.5f;
      // A tile object has its origin at the bottom left, so its centre lies above it, which is
      // negative in Tiled's downward y. A rectangle starts at the top left, so its centre lies
      // below.
      ay = isTile ? -h * 0.5f : h * 0.5f;
    }
    const float rad = rotation * Mathf::kDeg2Rad;
    // Turns the anchor about the origin. A 64 x 32 rectangle at (64, 96) has the anchor (32, 16):
    // unrotated its centre is (96, 112), turned by 90 degrees it is (48, 128).
    const float px = x + ax * std::cos(rad) - ay * std::sin(rad);
    const float py = y + ax * std::sin(rad) + ay * std::cos(rad);
    // In a map 20 tiles high, or 640 px, the centre (96, 112) becomes x = 3 and y = (640 - 112) /
    // 32 = 16.5, before the layer offset is added.
    Vec3 position{px / kPixelsPerUnit + offset.x,
                  (static_cast<float>(_height) * kPixelsPerUnit - py) / kPixelsPerUnit + offset.y, 0};
    Quat turn = Quat::Euler(0, 0, -rotation);  // Tiled turns clockwise on screen

    GameObject* go = nullptr;
    std::shared_ptr<Prefab> prefab;
    if (!kindName.empty()) {
      try {
        // A missing prefab comes back as null and a malformed one throws, so the two get different
        // messages. Objects of the same class share the one loaded prefab.
        prefab = Resources::LoadOrThrow<Prefab>(GetSettings().prefabFolder + "/" + kindName);
      } catch (const AssetError& e) {
        Fail(label, "class", "the prefab of class '" + kindName + "' failed: " + e.what());
      }
      // "Player" may do without a prefab: it then only marks the start and becomes a plain object.
      if (!prefab && kindName != "Player")
        Fail(label, "class",
             "no prefab '" + GetSettings().prefabFolder + "/" + kindName + "' for the class '" + kindName + "'");
    }
    if (kindName == "Player") {
      // With several objects of this class, the last one read sets the start.
      _map->hasPlayerStart = true;
      _map->playerStart = position;
    }
    if (prefab) {
      try {
        go = Instantiate(*prefab, position, turn, layerObject->transform());
      } catch (const AssetError& e) {
        // The prefab's own error is wrapped so that the message also names the map and the object
        // that asked for it.
        Fail(label, "class", std::string("the prefab '") + kindName + "' failed: " + e.what());
      }
      if (!name.empty()) go->name = name;
      // The rectangle's size goes, in world units, to each field the prefab lists: 96 x 32 px is
      // passed as 3 x 1. Points and objects with a zero side leave the prefab's own size in place.
      for (const std::string& target : prefab->objectSizeTargets())
        if (!isPoint && w > 0 && h > 0)
          _fields.AddOverride(go, target, json::array({w / kPixelsPerUnit, h / kPixelsPerUnit}), label);
    } else {
      // The object's name comes first, then its class, then a name made from the id, such as
      // "Object7".
      go = GameObject::Create(name.empty() ? (kindName.empty() ? "Object" + std::to_string(id) : kindName) : name,
                              layerObject->transform());
      go->transform()->SetPosition(position);
      go->transform()->SetRotation(turn);
    }
    if (!BoolOf(obj, "visible", true, label)) go->SetActive(false);
    // Registered before the fields are applied, so that properties holding this id can be resolved
    // to the object.
    _fields.AddId(json(id).dump(), go);
    // If an id occurs twice, the later object takes its place in the table.
    _map->objectsById[id] = Ref<GameObject>(go);
    json props = ReadProperties(obj, label);
    for (auto& [key, value] : props.items()) _fields.AddOverride(go, key, value, label);
  }

  std::string _file;
  fs::path _dir;
  // Gathers ids and field values during the walk over the layers; Build applies them at the end.
  TreeBuilder _fields;
  int _width = 0, _height = 0;
  std::shared_ptr<std::vector<TilesetInfo>> _tilesets;
  GameObject* _root = nullptr;
  LevelMap* _map = nullptr;
};

// Tries three sources in turn and returns false when none of them has the name.
bool BuildSceneByName(const std::string& name) {
  Settings& s = GetSettings();
  // Maps given by file come first, so one named like a level in the level folder is built in its
  // place.
  if (auto it = s.mapScenes.find(name); it != s.mapScenes.end()) {
    TiledLevel::BuildMap(it->second);
    return true;
  }
  std::error_code ec;
  std::string level = s.levelFolder + "/" + name + ".tmj";
  // The rfind call is a prefix test: only names that start with "Level" are looked up as maps in
  // the level folder.
  if (name.rfind("Level", 0) == 0 && fs::is_regular_file(level, ec)) {
    TiledLevel::BuildMap(level);
    return true;
  }
  std::string scene = s.sceneFolder + "/" + name + ".json";
  // Names with a slash or ".." are not looked up, so the file must lie directly in the scene
  // folder.
  if (name.find('/') == std::string::npos && name.find("..") == std::string::npos && fs::is_regular_file(scene, ec)) {
    TiledLevel::BuildSceneFile(scene);
    return true;
  }
  return false;
}

}  // namespace

std::uint32_t TileLayer::GidAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Rows are stored one after another: with a width of 10, column 3 of row 2 is index 23.
  std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  // The fields are public and can be set apart from each other, so the index is checked against
  // the real number of gids too.
  return i < gids.size() ? gids[i] : 0;
}

GameObject* LevelMap::FindByTiledId(int id) const {
  auto it = objectsById.find(id);
  return it == objectsById.end() ? nullptr : it->second.get();
}

namespace TiledLevel {

GameObject* BuildMap(const std::string& file) {
  // The batch must span the whole build: components of the new objects are to wake only after
  // Build has applied their fields.
  AwakeBatch batch;
  MapBuilder builder(file);
  return builder.Build();
}

void BuildSceneFile(const std::string& file) {
  json doc = ReadJsonFile(file);
  // Points either at the whole document, when it is a bare list, or at its "roots" list, so one
  // loop serves both forms.
  const json* roots = &doc;
  if (doc.is_object()) {
    if (!doc.contains("roots") || !doc["roots"].is_array())
      throw AssetError(file, "", "roots", "expected {\"roots\": [objects]} or a list of objects");
    roots = &doc["roots"];
  }
  if (!roots->is_array()) throw AssetError(file, "", "", "expected {\"roots\": [objects]} or a list of objects");
  AwakeBatch batch;
  TreeBuilder builder(file, false);
  builder.pathsFromRoot = false;
  try {
    // All roots are created before any field is applied, so objects in different roots can refer
    // to each other.
    for (const json& r : *roots) builder.Create(r, nullptr, "");
    builder.ApplyFields();
  } catch (...) {
    // The roots share no common parent, so the builder itself removes what it has created.
    builder.DestroyCreated();
    throw;
  }
}

void SetPrefabFolder(const std::string& folder) { GetSettings().prefabFolder = folder; }
const std::string& PrefabFolder() { return GetSettings().prefabFolder; }
// Applies to maps built from now on; an empty hook brings the BoxCollider2D components back.
void SetSolidBoxHook(SolidBoxHook hook) { GetSettings().solidBoxHook = std::move(hook); }
void SetLevelFolder(const std::string& folder) { GetSettings().levelFolder = folder; }
void SetSceneFolder(const std::string& folder) { GetSettings().sceneFolder = folder; }

// Registers names only and opens no map or scene file. The folders are listed once, here, so
// SetLevelFolder and SetSceneFolder must be called earlier for their files to be registered.
void RegisterSceneBuilders() {
  SceneManager::RegisterBuilder(BuildSceneByName);
  Settings& s = GetSettings();
  std::error_code ec;
  for (const auto& [folder, ext] : {std::pair{s.levelFolder, ".tmj"}, std::pair{s.sceneFolder, ".json"}}) {
    // A folder that does not exist is passed over without an error.
    if (!fs::is_directory(folder, ec)) continue;
    for (const auto& entry : fs::directory_iterator(folder, ec))
      if (entry.path().extension() == ext) SceneManager::RegisterSceneName(entry.path().stem().string());
  }
}

std::string LoadMapAsLevel(const std::string& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    Debug::LogError("map file " + file + " does not exist");
    return {};
  }
  std::string name = fs::path(file).stem().string();
  // Must be stored before LoadScene, because BuildSceneByName finds the file through this table. A
  // second file with the same stem replaces the first.
  GetSettings().mapScenes[name] = file;
  SceneManager::RegisterSceneName(name);
  SceneManager::LoadScene(name);
  return name;
}

}  // namespace TiledLevel
}  // namespace eng
