/*
 * Builds a complete WAV image in memory, header first and samples after it, then writes it to disk
 * in one call. The small Put helpers append numbers low byte first, so the result does not depend
 * on the machine's byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace fb {

namespace {
void Put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v & 0xff));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int k = 0; k < 4; ++k) o.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xff));
}
void PutTag(std::vector<uint8_t>& o, const char* t) { o.insert(o.end(), t, t + 4); }
}  // namespace

bool SaveWav(const AudioClip& clip, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.data().size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(clip.channels()));
    Put32(out, static_cast<uint32_t>(clip.frequency()));
    Put32(out, static_cast<uint32_t>(clip.frequency() * clip.channels() * 2));
    Put16(out, static_cast<uint16_t>(clip.channels() * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : clip.data()) {
        // Clamping comes first because a louder sample would wrap around in 16 bits. 1.0 becomes
        // 32767 and -1.0 becomes -32767.
        const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("Cannot write the sound file " + path + "; check the folder exists and is writable.");
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing flushes buffered bytes, so a write error may first show here. The file is closed
    // even after a short write.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) Log::Error("Writing the sound file " + path + " failed (disk full?).");
    return ok && closed;
}

}  // namespace fb
