#pragma once

#include "media/upscaler/UpscalerMode.h"

#include <QString>

#include <opencv2/core/mat.hpp>

#include <functional>
#include <memory>

namespace tarnwick::Upscaler {

// How strongly the fast mode's network smooths noise; the other modes take
// no such level.
enum class Denoise { low, medium, high };

// "Low", "Medium", "High", localised.
QString title(Denoise denoise);

// The network file a mode runs at a noise level: the fast mode's name
// follows the level ("RealESRGANGeneralLow", "RealESRGANGeneral",
// "RealESRGANGeneralHigh"); the other modes have one network each.
QString networkName(Mode mode, Denoise denoise);

// A loaded super-resolution network: a 1 × 3 × 256 × 256 picture of 32-bit
// floats (red, green, blue planes, 0 to 1) in, the same picture four times
// larger out.
class UpscaleNetwork {
public:
    virtual ~UpscaleNetwork() = default;

    // Runs the network on `input` and hands its "output" (four dimensions,
    // 16- or 32-bit floats, read through its steps) to `read`, or an empty
    // matrix when the network has no such output. The output is valid only
    // inside `read`. Throws what the network runtime throws. Blocking;
    // callable from several threads.
    virtual void forward(const cv::Mat& input, const std::function<void(const cv::Mat& output)>& read) = 0;
};

// The network of a name: from "<name>.onnx" in modelPath's folders, found
// again on every call and loaded once per file (a file replaced or removed
// since is not answered from memory); two callers asking at once wait for
// the one load. Throws Failure::noModel when no folder holds the file, or the
// runtime's error when the file does not load. Blocking.
std::shared_ptr<UpscaleNetwork> loadModel(const QString& name);

} // namespace tarnwick::Upscaler
