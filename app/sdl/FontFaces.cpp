// FontFaces: a one-time walk of the font folders into a map from face name to file.
#include "app/sdl/FontFaces.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Tavro::Desktop {

// Used both for the map's keys and for lookups, so "Open Sans-Bold" and "open_sans_bold" both
// become "opensansbold". The unsigned char matters, because std::tolower is undefined for negative
// values other than EOF.
std::string NormaliseFaceName(const std::string& face) {
  std::string out;
  out.reserve(face.size());
  for (unsigned char c : face)
    if (c != ' ' && c != '-' && c != '_') out.push_back(static_cast<char>(std::tolower(c)));
  return out;
}

// The order sets priority: Scan keeps the first file found for a face, so folders from
// TAVRO_FONT_PATH win over the system ones, and those over the home folders.
std::vector<std::string> FontFaces::DefaultFolders() {
  std::vector<std::string> folders;
  if (const char* extra = std::getenv("TAVRO_FONT_PATH")) {
    std::string list = extra;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      // Skips empty parts, so "/a::/b" gives just "/a" and "/b".
      if (end > start) folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  folders.push_back("/usr/share/fonts");
  folders.push_back("/usr/local/share/fonts");
  // An empty HOME is treated like a missing one; otherwise the paths would start at the root
  // folder.
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.push_back(std::string(home) + "/.local/share/fonts");
    folders.push_back(std::string(home) + "/.fonts");
  }
  return folders;
}

FontFaces::FontFaces(std::vector<std::string> folders) : _folders(std::move(folders)) {}

void FontFaces::Scan() {
  // Set before the walk, so a scan that finds nothing is not repeated. Fonts installed later are
  // not noticed by this object.
  _scanned = true;
  namespace fs = std::filesystem;
  for (const std::string& folder : _folders) {
    // The error code keeps a missing or unreadable folder from throwing; the walk of that folder
    // ends and the next one is tried.
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      std::string ext = it->path().extension().string();
      // Lower-cased so that "ARIAL.TTF" is accepted too.
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".ttf" || ext == ".otf") found.push_back(it->path());
    }
    // Directory order is the file system's: sort, so the same face always wins.
    std::sort(found.begin(), found.end());
    // try_emplace leaves an existing entry alone, so the first file in sorted order wins within a
    // folder, and an earlier folder wins over a later one.
    for (const fs::path& p : found) _files.try_emplace(NormaliseFaceName(p.stem().string()), p.string());
  }
}

// The first call pays for the folder walk. An unknown face gives a reference to an empty static
// string, which stays valid after the call.
const std::string& FontFaces::Find(const std::string& face) {
  static const std::string kNone;
  if (!_scanned) Scan();
  auto it = _files.find(NormaliseFaceName(face));
  return it == _files.end() ? kNone : it->second;
}

std::string FontFaces::FolderList() const {
  std::string out;
  for (const std::string& f : _folders) out += (out.empty() ? "" : ", ") + f;
  return out;
}

}  // namespace Tavro::Desktop
