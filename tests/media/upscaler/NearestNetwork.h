#pragma once

#include "media/upscaler/UpscaleNetwork.h"

#include <functional>
#include <vector>

namespace tarnwick::test {

// A network that enlarges four times by repeating each input value, so a
// whole upscale can be checked byte for byte; it keeps the windows it saw.
class NearestNetwork final : public Upscaler::UpscaleNetwork {
public:
    void forward(const cv::Mat& input, const std::function<void(const cv::Mat&)>& read) override
    {
        windows.push_back(input.clone());
        const int shape[] = {1, 3, 1024, 1024};
        cv::Mat output(4, shape, CV_32F);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 1024; ++r) {
                const float* from = input.ptr<float>(0, c, r / 4);
                float* into = output.ptr<float>(0, c, r);
                for (int s = 0; s < 1024; ++s)
                    into[s] = from[s / 4];
            }
        read(output);
    }

    std::vector<cv::Mat> windows;
};

} // namespace tarnwick::test
