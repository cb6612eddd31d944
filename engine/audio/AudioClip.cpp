// AudioClip: WAV header reading and the clip cache.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Debug.h"

namespace eng {
namespace {

// Reads a WAV file's chunk headers to work out its format and length without loading samples, and
// caches the outcome by resource path. Load turns the path into a file under the cache's root and
// calls FromWavFile, whose AudioError it logs and turns into a null clip. Null results are cached
// as well, so a file added later is seen only after ClearCache or SetRoot.
std::uint32_t U32(const unsigned char* p) {
  // Joining the bytes by shifts makes the result independent of the host's byte order: 44 AC 00 00
  // gives 0xAC44, which is 44100.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

struct Cache {
  std::string root;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  Cache() {
    const char* env = std::getenv("TAVRO_AUDIO_PATH");
    // A variable that is set but empty counts as unset.
    root = env && *env ? env : TAVRO_AUDIO_BUILD_ROOT;
  }
};
Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

AudioClip AudioClip::FromWavFile(const std::string& file, const std::string& resourcePath) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AudioError(file + ": cannot be opened");
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
    throw AudioError(file + ": not a RIFF/WAVE file");
  AudioClip c;
  c.file = file;
  c.path = resourcePath;
  c.name = resourcePath.substr(resourcePath.rfind('/') == std::string::npos ? 0 : resourcePath.rfind('/') + 1);
  int bits = 0, format = 0;
  bool haveFmt = false;
  std::uint32_t dataBytes = 0;
  bool haveData = false;
  unsigned char head[8];
  while (in.read(reinterpret_cast<char*>(head), 8)) {
    std::string id(reinterpret_cast<char*>(head), 4);
    std::uint32_t size = U32(head + 4);
    if (id == "fmt ") {
      if (size < 16) throw AudioError(file + ": fmt chunk too short");
      unsigned char fmt[16];
      in.read(reinterpret_cast<char*>(fmt), 16);
      format = U16(fmt);
      c.channels = U16(fmt + 2);
      c.sampleRate = static_cast<int>(U32(fmt + 4));
      bits = U16(fmt + 14);
      haveFmt = true;
      // RIFF pads odd-sized chunks to an even length. A size of 18 skips the 2 bytes left after
      // the 16 read; a size of 17 skips 1 byte plus 1 of padding.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      dataBytes = size;
      haveData = true;
      // The chunk's size is enough for the length, so the scan stops before the samples. A fmt
      // chunk placed after the data is therefore not seen, and the file is rejected below.
      break;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  if (!haveFmt) throw AudioError(file + ": no fmt chunk");
  if (!haveData) throw AudioError(file + ": no data chunk");
  // 1 = integer PCM, 3 = float, 0xFFFE = extensible (PCM or float inside).
  if (format != 1 && format != 3 && format != 0xFFFE)
    throw AudioError(file + ": unsupported sample format " + std::to_string(format));
  if (c.channels < 1 || c.sampleRate < 1 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw AudioError(file + ": bad channel count, rate or sample size");
  // Data bytes divided by bytes per second: 352800 bytes of 16-bit stereo at 44100 Hz is 352800 /
  // (2 * 2 * 44100) = 2 seconds. The check above keeps the divisor from being zero.
  c.length = static_cast<double>(dataBytes) / (static_cast<double>(c.channels) * (bits / 8) * c.sampleRate);
  return c;
}

namespace AudioClips {

void SetRoot(std::string root) {
  TheCache().root = std::move(root);
  // Cached results belong to the old root; clips that callers still hold stay alive through their
  // own shared_ptr.
  TheCache().clips.clear();
}

const std::string& root() { return TheCache().root; }

std::shared_ptr<const AudioClip> Load(const std::string& resourcePath) {
  Cache& c = TheCache();
  if (auto it = c.clips.find(resourcePath); it != c.clips.end()) return it->second;
  std::shared_ptr<const AudioClip> clip;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test:
  // "Audio/Jump" becomes "Jump".
  std::string rel = resourcePath.rfind("Audio/", 0) == 0 ? resourcePath.substr(6) : resourcePath;
  // Resource paths never leave the root.
  bool safe = !rel.empty() && rel.find("..") == std::string::npos && rel.front() != '/';
  std::filesystem::path file = std::filesystem::path(c.root) / (rel + ".wav");
  std::error_code ec;
  if (safe && std::filesystem::is_regular_file(file, ec)) {
    try {
      clip = std::make_shared<const AudioClip>(AudioClip::FromWavFile(file.string(), resourcePath));
    } catch (const AudioError& e) {
      Debug::LogError(e.what());
    }
  }
  c.clips[resourcePath] = clip;
  return clip;
}

void ClearCache() { TheCache().clips.clear(); }

}  // namespace AudioClips
}  // namespace eng
