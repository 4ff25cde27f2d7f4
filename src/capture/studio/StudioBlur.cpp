#include "capture/studio/StudioBlur.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tarnwick::StudioRender {

namespace {

// Up to this sigma the blur is made at full size.
constexpr double kDirectSigma = 4;

cv::Mat view(const QImage& image, QRect region)
{
    const cv::Mat whole(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                        size_t(image.bytesPerLine()));
    return whole(cv::Rect(region.x(), region.y(), region.width(), region.height()));
}

} // namespace

QImage blurred(const QImage& picture, QRect region, double sigma, BlurEdge edge)
{
    const QImage source = picture.format() == QImage::Format_ARGB32_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    region &= source.rect();
    QImage out(region.size(), QImage::Format_ARGB32_Premultiplied);
    if (region.isEmpty() || out.isNull())
        return {};
    const cv::Mat from = view(source, region);
    cv::Mat to = view(out, out.rect());
    if (!(sigma > 0)) {
        from.copyTo(to);
        return out;
    }
    const int border = edge == BlurEdge::repeat ? cv::BORDER_REPLICATE : cv::BORDER_CONSTANT;
    const int shrink = std::clamp(int(sigma / 3), 1, std::max(1, std::min(region.width(), region.height()) / 4));
    if (sigma <= kDirectSigma || shrink < 2) {
        cv::GaussianBlur(from, to, cv::Size(0, 0), sigma, sigma, border);
        return out;
    }
    // The region is padded (its edges repeated, or nothing beyond them) to
    // whole multiples of `shrink`, so the shrinking averages whole squares
    // of pixels, OpenCV's fast way; averaging `shrink` pixels into one
    // already blurs by about shrink / √12 (a box's deviation), and the small
    // copy gets the rest of the variance.
    const int right = (shrink - region.width() % shrink) % shrink;
    const int bottom = (shrink - region.height() % shrink) % shrink;
    cv::Mat padded;
    cv::copyMakeBorder(from, padded, 0, bottom, 0, right, border);
    cv::Mat small;
    cv::resize(padded, small, cv::Size(padded.cols / shrink, padded.rows / shrink), 0, 0, cv::INTER_AREA);
    const double remaining = std::sqrt(std::max(sigma * sigma - shrink * shrink / 12.0, 1.0)) / shrink;
    cv::GaussianBlur(small, small, cv::Size(0, 0), remaining, remaining, border);
    cv::Mat enlarged;
    cv::resize(small, enlarged, padded.size(), 0, 0, cv::INTER_LINEAR);
    enlarged(cv::Rect(0, 0, region.width(), region.height())).copyTo(to);
    return out;
}

} // namespace tarnwick::StudioRender
