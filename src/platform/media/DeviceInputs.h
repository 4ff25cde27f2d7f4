#pragma once

#include <QString>

#include <optional>

namespace tarnwick {

// FFmpeg's device inputs (x11grab among them), which libavdevice adds to
// libavformat's inputs. The program does not link libavdevice: with it come
// libavfilter and some sixty libraries of their own (speech voices, Vulkan,
// SDL, JACK), about 13 MB resident in every process although only a screen
// recording reads a device. It is loaded here on the first recording.
//
// Contract:
// - The first call loads the libavdevice this program was built against (by
//   its major version) and registers its inputs; later calls only answer.
//   Thread-safe; blocks on the disk the first time, so call it from a worker.
// - None when the inputs are registered, else why not, as a clause that
//   names the library ("libavdevice.so.59 isn't installed").
std::optional<QString> registerDeviceInputs();

} // namespace tarnwick
