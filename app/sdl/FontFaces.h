// FontFaces: finds the file of a font face by name in the system's font folders.
// Depends on the standard library only (no SDL), so it is tested without a window.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Tavro::Desktop {

/// Font files by face name. A face is named by its file name without extension ("Comfortaa-Bold",
/// "DejaVuSans"); case, spaces, '-' and '_' do not matter, so "comfortaa bold" finds it too. The
/// folders are searched (with their subfolders) once, on the first look-up; earlier folders win.
class FontFaces {
 public:
  /// `$TAVRO_FONT_PATH` (folders separated by ':'), then the system's and the user's font folders.
  static std::vector<std::string> DefaultFolders();

  explicit FontFaces(std::vector<std::string> folders = DefaultFolders());

  /// The .ttf / .otf file of `face`, or "" when no folder holds it.
  const std::string& Find(const std::string& face);
  /// The folders searched, joined with ", " (for messages).
  std::string FolderList() const;

 private:
  void Scan();

  std::vector<std::string> _folders;
  std::map<std::string, std::string> _files;  // normalised face name -> file
  bool _scanned = false;
};

/// A face name reduced to what look-ups compare: lower case, without spaces, '-' and '_'.
std::string NormaliseFaceName(const std::string& face);

}  // namespace Tavro::Desktop
