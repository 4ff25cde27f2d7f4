#pragma once

#include "media/upscaler/Upscale.h"

#include <QImage>

#include <opencv2/imgproc.hpp>

namespace tarnwick::test {

// Enlarges as a network would, only plainer: bicubic through OpenCV.
inline QImage cubicBackend(const QImage& picture, int factor, Upscaler::Mode, Upscaler::Denoise)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGBA8888);
    const cv::Mat in(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                     size_t(source.bytesPerLine()));
    QImage out(source.width() * factor, source.height() * factor, QImage::Format_RGBA8888);
    cv::Mat target(out.height(), out.width(), CV_8UC4, out.bits(), size_t(out.bytesPerLine()));
    cv::resize(in, target, target.size(), 0, 0, cv::INTER_CUBIC);
    return out;
}

} // namespace tarnwick::test
