// AudioClip: a sound file known by its resource path ("Audio/Jump"), with the facts read from its
// header (length, rate, channels). The samples are decoded by the device backend. Depends on nothing
// but the standard library.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace eng {

/// A malformed sound file: the message names the file and what was wrong.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One sound. Shared between sources; the device caches its decoded samples by `file`.
class AudioClip {
 public:
  /// Resource path, e.g. "Audio/EatCoin".
  std::string path;
  /// Clip name (the last part of the path).
  std::string name;
  /// The file on disk.
  std::string file;
  /// Length in seconds.
  double length = 0;
  int sampleRate = 0;
  int channels = 0;

  /// Reads a RIFF/WAVE file's header (PCM 8/16/24/32-bit or float). Throws AudioError naming the file.
  static AudioClip FromWavFile(const std::string& file, const std::string& resourcePath);
};

/// Clips by resource path. "Audio/<name>" is the file "<root>/<name>.wav". Main thread only.
namespace AudioClips {
/// The folder of the synthesised sounds (default: $TAVRO_AUDIO_PATH, else the build's assets/audio).
void SetRoot(std::string root);
const std::string& root();
/// The clip, or nullptr when no such file exists (a malformed file is logged with its name and
/// also gives nullptr). Cached for the run, missing ones included.
std::shared_ptr<const AudioClip> Load(const std::string& resourcePath);
/// Forgets the cache.
void ClearCache();
}  // namespace AudioClips

}  // namespace eng
