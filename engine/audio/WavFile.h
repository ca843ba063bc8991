#pragma once
#include <string>

namespace fb {

class AudioClip;

/// Writes a clip as a 16-bit PCM WAV file (for listening to the synthesizer outside the app).
/// False and one log line when the file cannot be written.
bool SaveWav(const AudioClip& clip, const std::string& path);

}  // namespace fb
