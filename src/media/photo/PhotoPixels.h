#pragma once

#include <QImage>

#include <opencv2/core.hpp>

#include <functional>

// The photo renderer's pictures: float RGBA holding linear sRGB light,
// straight alpha, made from and back to sRGB pictures of 8 or 16 bits.
// Any thread.
namespace tarnwick::PhotoPixels {

// A new float RGBA picture of `size`, its pixels not yet set; null when
// its memory cannot be had. Large ones lie in memory pages of 2 MiB where
// the system offers them, so that filling one takes a few hundred page
// faults rather than one for every 4 KiB.
QImage floatPicture(QSize size);

// The picture as straight RGBA at 16 bits per component (sRGB values).
QImage wide(const QImage& image);

// The picture (any format, sRGB values) as linear float RGBA.
QImage toLinear(const QImage& image);

// A change of one row of linear float RGBA: the row, its width, its number.
using RowChange = std::function<void(float* row, int width, int y)>;

// toLinear, each row handed to `change` as soon as it is made, while it is
// still in the cache; rows are made on several threads.
QImage toLinear(const QImage& image, const RowChange& change);

// A linear float picture as sRGB RGBA at 8 bits (Format_RGBA8888) or 16
// (Format_RGBA64), values clamped to 0…1.
QImage fromLinear(const QImage& linear, bool sixteenBit);

// cv::GaussianBlur of a float matrix, `sigma` both ways, its edge pixels
// repeated outwards, into `to` (made the same size, on other memory). Bands
// of rows are blurred side by side on OpenCV's threads, each reading the
// rows around it from the whole matrix, so every value is the one a single
// call gives.
void gaussianBlur(const cv::Mat& from, cv::Mat& to, double sigma);

// The float picture's pixels as an OpenCV matrix over the same memory.
cv::Mat mat(QImage& image);
cv::Mat mat(const QImage& image);

} // namespace tarnwick::PhotoPixels
