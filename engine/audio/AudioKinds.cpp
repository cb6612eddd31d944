// AudioKinds: field registration of AudioSource.
#include "engine/audio/AudioKinds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/res/ComponentRegistry.h"

namespace eng {

// Maps the saved field names of AudioSource to getters and setters, so that loading a field goes
// through the same clamping and music-volume updates as a call from code.
void RegisterAudioKinds() {
  ComponentRegistry::Register<AudioSource>("AudioSource")
      .Property<std::string>(
          "clip", [](const AudioSource& s) { return s.clip ? s.clip->path : s.clipPath; },
          [](AudioSource& s, std::string path) {
            // Kept even if the load below fails, so the getter, which falls back to clipPath
            // without a clip, still returns the path that was set.
            s.clipPath = path;
            // An empty path clears the clip and logs nothing.
            s.clip = path.empty() ? nullptr : AudioClips::Load(path);
            // A missing sound must not stop a level from loading, but a typo should be easy to find.
            if (!path.empty() && !s.clip)
              Debug::LogWarning("AudioSource on '" + (s.gameObject() ? s.gameObject()->Path() : std::string("?")) +
                                "': no sound '" + path + "' in " + AudioClips::root() +
                                " (expected Audio/<name> with <name>.wav there)");
          })
      .FieldAlias("clipPath", "clip")
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Property<float>(
          "volume", [](const AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); })
      .Property<bool>(
          "mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool v) { s.SetMute(v); });
}

}  // namespace eng
