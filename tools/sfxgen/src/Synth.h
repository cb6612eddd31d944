// sfxgen: mixing clips and songs into finished sample buffers.
#pragma once

#include "SoundBank.h"

#include <vector>

namespace sfxgen {

/// Renders a one-shot clip: every voice mixed, echo applied (the clip grows by the echo's tail),
/// normalised to the clip's peak level. Throws SynthError for a silent clip.
std::vector<float> RenderClip(const ClipSpec& clip);

/// Renders a song as an exact loop of Seconds() length: notes that ring past the end and echoes
/// wrap round to the start, so playing the file on repeat has no seam.
std::vector<float> RenderSong(const SongSpec& song);

/// Peak normalisation to `peak` (0 leaves the buffer as it is).
void Normalize(std::vector<float>& samples, double peak);

}  // namespace sfxgen
