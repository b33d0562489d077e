// Writing RGBA frames as one looping GIF: the frames are quantized together to
// one palette of at most 256 colours, then written by GifWriter.
//
// Used by the GIF still (one frame) and by the stop of a recording. The
// frames stay the caller's. Main thread only, as it may take a while.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

enum class GifOutcome {
  Written,
  QuantizationFailed,  // nothing written; the detail is the quantizer's text
  WriteFailed,         // the file could not be made or not every byte written
};

/// Writes `frames` (each width x height pixels of red, green, blue, alpha),
/// every image with `delay` hundredths of a second, to a new file at `path`
/// or the next free name (see util/new_file.h: never through what stands at
/// the name), created with `mode` less the umask; `path` receives the name
/// written. `detail` receives the reason of a failure.
GifOutcome writeGifAnimation(const std::vector<const uint8_t*>& frames, int width, int height,
                             uint16_t delay, std::string& path, std::string& detail, mode_t mode = 0666);

}  // namespace qm
