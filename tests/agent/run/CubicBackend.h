/*
 * Stands in for the upscaling network in tests: it enlarges one 256 × 256 three-channel tile to
 * 1024 × 1024 by plain interpolation, with no model file.
 */
#pragma once

#include "media/upscaler/Upscale.h"

#include <opencv2/imgproc.hpp>

#include <memory>

namespace tarnwick::test {

// Enlarges as a network would, only plainer: each tile bicubic through
// OpenCV.
class CubicNetwork final : public Upscaler::UpscaleNetwork {
public:
    void forward(const cv::Mat& input, const std::function<void(const cv::Mat&)>& read) override
    {
        const int shape[] = {1, 3, 1024, 1024};
        cv::Mat output(4, shape, CV_32F);
        for (int c = 0; c < 3; ++c) {
            // Both Mats are views on existing memory. As target already has the right size and
            // type, resize writes straight into output instead of allocating anew.
            const cv::Mat plane(256, 256, CV_32F, const_cast<uchar*>(input.ptr(0, c)));
            cv::Mat target(1024, 1024, CV_32F, output.ptr(0, c));
            cv::resize(plane, target, target.size(), 0, 0, cv::INTER_CUBIC);
        }
        // output lives only until forward returns, so read has to use or copy it during the call.
        read(output);
    }
};

inline std::shared_ptr<Upscaler::UpscaleNetwork> cubicBackend(const QString&)
{
    return std::make_shared<CubicNetwork>();
}

} // namespace tarnwick::test
