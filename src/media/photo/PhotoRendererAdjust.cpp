#include "media/photo/PhotoPixels.h"
#include "media/photo/PhotoRenderer.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <numbers>

namespace tarnwick::PhotoRenderer {
namespace {

const std::vector<double> kStraightCurve{0, 0.25, 0.5, 0.75, 1};

bool differs(double value, double neutral)
{
    return !(value == neutral);
}

// Rec. 709 luminance of linear light.
float luminance(const float* rgba)
{
    return 0.2126f * rgba[0] + 0.7152f * rgba[1] + 0.0722f * rgba[2];
}

// Changes of every pixel on their own, gathered and then made in one sweep
// over the rows (spread over OpenCV's threads): each row takes every change
// in turn while it is in the cache, so a pixel goes through the same
// changes in the same order as one sweep a change would give it. A picture
// held nowhere else is changed in place.
class PixelChanges {
public:
    // `change(pixel, x, y)`; it must hold by value what it reads.
    template <typename Change>
    void add(Change change)
    {
        changes_.push_back([change](float* row, int width, int y) {
            float* pixel = row;
            for (int x = 0; x < width; ++x, pixel += 4)
                change(pixel, x, y);
        });
    }

    // Makes every change on one row, in order.
    void applyToRow(float* row, int width, int y) const
    {
        for (const PhotoPixels::RowChange& change : changes_)
            change(row, width, y);
    }

    QImage applied(QImage image)
    {
        if (changes_.empty())
            return image;
        uchar* bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const int width = image.width();
        cv::parallel_for_(cv::Range(0, image.height()), [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y)
                applyToRow(reinterpret_cast<float*>(bits + y * stride), width, y);
        });
        changes_.clear();
        return image;
    }

private:
    std::vector<PhotoPixels::RowChange> changes_;
};

// One change of every pixel, made at once.
template <typename Change>
QImage eachPixel(QImage image, Change change)
{
    PixelChanges changes;
    changes.add(std::move(change));
    return changes.applied(std::move(image));
}

// A monotone cubic (Fritsch–Carlson) through five points at even steps.
class Curve {
public:
    explicit Curve(const std::vector<double>& points)
    {
        for (int i = 0; i < 5; ++i)
            y_[size_t(i)] = points[size_t(i)];
        std::array<double, 4> slope;
        for (size_t i = 0; i < 4; ++i)
            slope[i] = (y_[i + 1] - y_[i]) / kStep;
        tangent_[0] = slope[0];
        tangent_[4] = slope[3];
        for (size_t i = 1; i < 4; ++i)
            tangent_[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
        for (size_t i = 0; i < 4; ++i) {
            if (slope[i] == 0) {
                tangent_[i] = tangent_[i + 1] = 0;
                continue;
            }
            const double a = tangent_[i] / slope[i];
            const double b = tangent_[i + 1] / slope[i];
            if (a * a + b * b > 9) {
                const double t = 3 / std::sqrt(a * a + b * b);
                tangent_[i] = t * a * slope[i];
                tangent_[i + 1] = t * b * slope[i];
            }
        }
    }

    float operator()(float x) const
    {
        const double at = std::clamp(double(x), 0.0, 1.0);
        const size_t i = std::min(size_t(at / kStep), size_t(3));
        const double t = (at - double(i) * kStep) / kStep;
        const double t2 = t * t;
        const double t3 = t2 * t;
        return float((2 * t3 - 3 * t2 + 1) * y_[i] + (t3 - 2 * t2 + t) * kStep * tangent_[i]
                     + (-2 * t3 + 3 * t2) * y_[i + 1] + (t3 - t2) * kStep * tangent_[i + 1]);
    }

private:
    static constexpr double kStep = 0.25;
    std::array<double, 5> y_{};
    std::array<double, 5> tangent_{};
};

auto colorControls(double brightness, double contrast, double saturation)
{
    return [=](float* p, int, int) {
        const float grey = luminance(p);
        for (int c = 0; c < 3; ++c) {
            float v = grey + (p[c] - grey) * float(saturation);
            v = (v + float(brightness) - 0.5f) * float(contrast) + 0.5f;
            p[c] = v;
        }
    };
}

// The white of a black body at `kelvin`, relative (an approximation good
// from 1000 K to 40000 K).
std::array<double, 3> blackBody(double kelvin)
{
    const double t = std::clamp(kelvin, 1000.0, 40000.0) / 100;
    const double red = t <= 66 ? 255 : 329.698727446 * std::pow(t - 60, -0.1332047592);
    const double green = t <= 66 ? 99.4708025861 * std::log(t) - 161.1195681661
                                 : 288.1221695283 * std::pow(t - 60, -0.0755148492);
    const double blue = t >= 66 ? 255 : t <= 19 ? 0 : 138.5177312231 * std::log(t - 10) - 305.0447927307;
    return {std::clamp(red, 1.0, 255.0), std::clamp(green, 1.0, 255.0), std::clamp(blue, 1.0, 255.0)};
}

auto temperatureAndTint(double target, double tint)
{
    const std::array<double, 3> neutral = blackBody(6500);
    const std::array<double, 3> wanted = blackBody(target);
    std::array<float, 3> gain;
    for (size_t c = 0; c < 3; ++c)
        gain[c] = float(neutral[c] / wanted[c]);
    // A positive tint moves toward magenta: less green.
    gain[1] *= float(std::pow(2.0, -tint / 150));
    // Grey keeps its light; only its colour moves.
    const float norm = 1 / (0.2126f * gain[0] + 0.7152f * gain[1] + 0.0722f * gain[2]);
    for (float& each : gain)
        each *= norm;
    return [gain](float* p, int, int) {
        for (size_t c = 0; c < 3; ++c)
            p[c] *= gain[c];
    };
}

auto hueTurned(double radians)
{
    // A turn about the grey axis in linear RGB.
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    const float k = (1 - c) / 3;
    const float r = float(std::sqrt(1.0 / 3)) * s;
    const std::array<std::array<float, 3>, 3> m{{{c + k, k - r, k + r}, {k + r, c + k, k - r}, {k - r, k + r, c + k}}};
    return [m](float* p, int, int) {
        const float in[3] = {p[0], p[1], p[2]};
        for (size_t row = 0; row < 3; ++row)
            p[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
    };
}

// The change of a curve through five points.
auto curved(const std::vector<double>& points)
{
    // The curve at even steps, read between them: as close as the curve
    // itself at a fraction of its cost per pixel.
    constexpr int kSteps = 4096;
    const Curve curve(points);
    std::vector<float> table(kSteps + 2);
    for (int step = 0; step <= kSteps; ++step)
        table[size_t(step)] = curve(float(double(step) / kSteps));
    table[kSteps + 1] = table[kSteps];
    return [table = std::move(table)](float* p, int, int) {
        for (int c = 0; c < 3; ++c) {
            const float at = std::clamp(p[c], 0.0f, 1.0f) * kSteps;
            const int below = int(at);
            p[c] = table[size_t(below)] + (table[size_t(below) + 1] - table[size_t(below)]) * (at - float(below));
        }
    };
}

QImage gaussian(QImage image, double radius)
{
    // A wide blur keeps no detail finer than a few pixels of its radius, so
    // it is made on a copy reduced by a third of the radius and enlarged
    // back, at a fraction of the work.
    const int reduction = std::min({int(radius / 3), image.width() / 4, image.height() / 4});
    if (reduction < 2) {
        QImage out = PhotoPixels::floatPicture(image.size());
        cv::Mat to = PhotoPixels::mat(out);
        // Edges repeated outwards: no dark fringe from beyond the picture.
        PhotoPixels::gaussianBlur(PhotoPixels::mat(std::as_const(image)), to, radius);
        return out;
    }
    const cv::Mat from = PhotoPixels::mat(std::as_const(image));
    // The reduced copies lie on huge pages too (OpenCV would take new
    // memory of its own when they cannot be had).
    const QSize reduced(std::max(1, image.width() / reduction), std::max(1, image.height() / reduction));
    QImage smallPicture = PhotoPixels::floatPicture(reduced);
    QImage softPicture = PhotoPixels::floatPicture(reduced);
    cv::Mat small = PhotoPixels::mat(smallPicture);
    cv::resize(from, small, cv::Size(reduced.width(), reduced.height()), 0, 0, cv::INTER_AREA);
    const double rest = std::sqrt(std::max(1.0, radius * radius - reduction * reduction / 4.0)) / reduction;
    cv::Mat soft = PhotoPixels::mat(softPicture);
    PhotoPixels::gaussianBlur(small, soft, rest);
    // Enlarged back over the picture itself once the copy is made, when the
    // picture is held nowhere else.
    QImage out = image.isDetached() ? std::move(image) : PhotoPixels::floatPicture(image.size());
    cv::Mat to = PhotoPixels::mat(out);
    cv::resize(soft, to, to.size(), 0, 0, cv::INTER_LINEAR);
    return out;
}

auto leveled(double black, double gamma, double white)
{
    const float range = float(std::max(white - black, 0.01));
    const float from = float(black);
    const float power = float(1 / gamma);
    const bool gammaToo = gamma != 1;
    return [=](float* p, int, int) {
        for (int c = 0; c < 3; ++c) {
            float v = std::clamp((p[c] - from) / range, 0.0f, 1.0f);
            if (gammaToo)
                v = std::pow(v, power);
            p[c] = v;
        }
        p[3] = std::clamp(p[3], 0.0f, 1.0f);
    };
}


} // namespace

QImage toneCurve(const QImage& image, const std::vector<double>& points)
{
    if (points.size() < 5)
        return image;
    return eachPixel(image, curved(points));
}

QImage levels(const QImage& image, double black, double gamma, double white)
{
    return eachPixel(image, leveled(black, gamma, white));
}


namespace {

// The light, levels, curve and colour sections: changes of single pixels.
PixelChanges singlePixelChanges(const PhotoEdit& edit)
{
    PixelChanges changes;
    if (edit.lightOn) {
        if (differs(edit.exposure, 0)) {
            const float gain = float(std::pow(2.0, edit.exposure));
            changes.add([=](float* p, int, int) {
                p[0] *= gain;
                p[1] *= gain;
                p[2] *= gain;
            });
        }
        if (edit.highlights < 0 || differs(edit.shadows, 0)) {
            const float highlight = float(1 + std::min(edit.highlights, 0.0));
            const float shadow = float(edit.shadows);
            changes.add([=](float* p, int, int) {
                const float light = std::pow(std::max(luminance(p), 0.0f), 1 / 2.2f);
                const float gain = (1 + shadow * (1 - light) * (1 - light)) * (1 - (1 - highlight) * light * light / 2);
                p[0] *= gain;
                p[1] *= gain;
                p[2] *= gain;
            });
        }
        if (edit.highlights > 0)
            changes.add(curved({0, 0.25, 0.5, std::min(0.75 + 0.12 * edit.highlights, 1.0), 1}));
        if (differs(edit.brightness, 0) || differs(edit.contrast, 0))
            changes.add(colorControls(0.35 * edit.brightness, 1 + 0.6 * edit.contrast, 1));
    }
    if (edit.levelsOn && (differs(edit.black, 0) || differs(edit.white, 1) || differs(edit.gamma, 1)))
        changes.add(leveled(edit.black, edit.gamma, edit.white));
    if (edit.curveOn && edit.curve.size() == 5 && edit.curve != kStraightCurve)
        changes.add(curved(edit.curve));
    if (edit.colorOn) {
        if (differs(edit.temperature, 0) || differs(edit.tint, 0))
            changes.add(temperatureAndTint(6500 - 3000 * edit.temperature, 60 * edit.tint));
        if (differs(edit.vibrance, 0)) {
            const float amount = float(edit.vibrance);
            changes.add([=](float* p, int, int) {
                const float most = std::max({p[0], p[1], p[2]});
                const float least = std::min({p[0], p[1], p[2]});
                const float saturation = most > 0 ? (most - least) / most : 0;
                const float factor = 1 + amount * (1 - saturation);
                const float grey = luminance(p);
                for (int c = 0; c < 3; ++c)
                    p[c] = grey + (p[c] - grey) * factor;
            });
        }
        if (differs(edit.saturation, 0) || edit.monochrome)
            changes.add(colorControls(0, 1, edit.monochrome ? 0 : 1 + edit.saturation));
        if (differs(edit.hue, 0) && !edit.monochrome)
            changes.add(hueTurned(edit.hue * std::numbers::pi / 180));
    }
    return changes;
}

// The detail and effects sections, which need the pixels around each.
QImage detailAndEffects(QImage image, const PhotoEdit& edit, double scale)
{
    // Changed in place when the caller hands its picture over.
    QImage out = std::move(image);
    if (edit.detailOn) {
        if (edit.noise > 0) {
            const float level = float(0.02 + 0.08 * edit.noise);
            cv::Mat colour;
            cv::cvtColor(PhotoPixels::mat(out), colour, cv::COLOR_RGBA2RGB);
            cv::Mat smooth;
            cv::bilateralFilter(colour, smooth, 5, level, 3);
            QImage filtered(out.size(), QImage::Format_RGBA32FPx4);
            cv::Mat to = PhotoPixels::mat(filtered);
            cv::Mat alpha;
            cv::extractChannel(PhotoPixels::mat(out), alpha, 3);
            cv::merge(std::vector<cv::Mat>{smooth, alpha}, to);
            out = filtered;
        }
        if (edit.sharpen > 0) {
            const QImage soft = gaussian(out, 2.5 * scale);
            const float intensity = float(1.5 * edit.sharpen);
            out = eachPixel(std::move(out), [&](float* p, int x, int y) {
                const float* blurred = reinterpret_cast<const float*>(soft.constScanLine(y)) + 4 * x;
                for (int c = 0; c < 3; ++c)
                    p[c] += intensity * (p[c] - blurred[c]);
            });
        }
        if (edit.blur > 0)
            out = gaussian(std::move(out), 40 * edit.blur * scale);
    }
    if (edit.effectsOn && edit.vignette > 0) {
        const float intensity = float(1.6 * edit.vignette);
        const float radius = float(std::max(out.width(), out.height()) / 1.8);
        const float cx = out.width() / 2.0f;
        const float cy = out.height() / 2.0f;
        out = eachPixel(std::move(out), [=](float* p, int x, int y) {
            const float dx = (x + 0.5f - cx) / radius;
            const float dy = (y + 0.5f - cy) / radius;
            const float gain = std::max(0.0f, 1 - intensity * (dx * dx + dy * dy) / 2);
            p[0] *= gain;
            p[1] *= gain;
            p[2] *= gain;
        });
    }
    return out;
}

} // namespace

QImage adjust(QImage image, const PhotoEdit& edit, double scale)
{
    return detailAndEffects(singlePixelChanges(edit).applied(std::move(image)), edit, scale);
}

QImage adjustedLight(const QImage& picture, const PhotoEdit& edit, double scale)
{
    const PixelChanges changes = singlePixelChanges(edit);
    QImage light = PhotoPixels::toLinear(
        picture, [&changes](float* row, int width, int y) { changes.applyToRow(row, width, y); });
    if (light.isNull())
        return light;
    return detailAndEffects(std::move(light), edit, scale);
}

} // namespace tarnwick::PhotoRenderer
