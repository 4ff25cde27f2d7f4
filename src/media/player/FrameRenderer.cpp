#include "media/player/FrameRenderer.h"

#include "media/images/TransferCurves.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace tarnwick {

namespace {

using ChannelView = SequencePlayer::ChannelView;
using Compare = SequencePlayer::Compare;
using DisplayTransform = SequencePlayer::DisplayTransform;

constexpr std::size_t kHalfValues = 65536;

// `count` floats rounded to half precision into `half`, as the bit
// patterns of the halves; `half` is reused when it has the size already.
const std::uint16_t* halves(const float* values, std::size_t count, cv::Mat& half)
{
    // The source is only read: convertTo writes into `half` alone.
    const cv::Mat source(1, int(count), CV_32F, const_cast<float*>(values));
    source.convertTo(half, CV_16F);
    return half.ptr<std::uint16_t>();
}

// The float of every half bit pattern.
const std::vector<float>& halfValues()
{
    static const std::vector<float> values = [] {
        std::vector<std::uint16_t> patterns(kHalfValues);
        std::iota(patterns.begin(), patterns.end(), std::uint16_t(0));
        const cv::Mat half(1, int(kHalfValues), CV_16F, patterns.data());
        cv::Mat floats;
        half.convertTo(floats, CV_32F);
        return std::vector<float>(floats.ptr<float>(), floats.ptr<float>() + kHalfValues);
    }();
    return values;
}

// The BT.709 luma weights apply to linear values; alpha shows alone.
std::array<float, 4> weights(ChannelView channel)
{
    switch (channel) {
    case ChannelView::red:
        return {1, 0, 0, 0};
    case ChannelView::green:
        return {0, 1, 0, 0};
    case ChannelView::blue:
        return {0, 0, 1, 0};
    case ChannelView::alpha:
        return {0, 0, 0, 1};
    case ChannelView::luminance:
        return {0.2126F, 0.7152F, 0.0722F, 0};
    case ChannelView::rgb:
        break;
    }
    return {0, 0, 0, 0};
}

std::size_t transformSlot(DisplayTransform transform)
{
    switch (transform) {
    case DisplayTransform::srgb:
        return 0;
    case DisplayTransform::rec709:
        return 1;
    case DisplayTransform::linear:
        return 2;
    }
    return 0;
}

float displayValue(DisplayTransform transform, float linear)
{
    switch (transform) {
    case DisplayTransform::srgb:
        return TransferCurves::srgbEncode(linear);
    case DisplayTransform::rec709:
        return TransferCurves::rec709Encode(linear);
    case DisplayTransform::linear:
        break;
    }
    return linear;
}

std::uint8_t displayByte(float value)
{
    if (!(value > 0.0F))
        return 0;
    if (value >= 1.0F)
        return 255;
    return std::uint8_t(std::lround(value * 255.0F));
}

// A colour space with sRGB's primaries and BT.709's curve, for tagging
// what the Rec.709 transform wrote.
QColorSpace rec709Space()
{
    QList<std::uint16_t> table(4096);
    for (qsizetype k = 0; k < table.size(); ++k) {
        const float linear = TransferCurves::rec709Decode(float(k) / float(table.size() - 1));
        table[k] = std::uint16_t(std::lround(std::clamp(linear, 0.0F, 1.0F) * 65535.0F));
    }
    QColorSpace space(QColorSpace::Primaries::SRgb, table);
    space.setDescription(QStringLiteral("Rec.709"));
    return space;
}

// The frame's values after the table of adjustments, alpha as decoded, in
// floats; then the channel view, which also makes every pixel opaque.
std::vector<float> adjusted(const Frame& frame, const std::vector<float>& table, ChannelView channel)
{
    const std::size_t count = std::size_t(frame.width()) * std::size_t(frame.height()) * 4;
    cv::Mat half;
    const std::uint16_t* bits = halves(frame.pixels().data(), count, half);
    const std::vector<float>& plain = halfValues();
    std::vector<float> values(count);
    const std::array<float, 4> w = weights(channel);
    for (std::size_t i = 0; i < count; i += 4) {
        const float r = table[bits[i]];
        const float g = table[bits[i + 1]];
        const float b = table[bits[i + 2]];
        const float a = plain[bits[i + 3]];
        if (channel == ChannelView::rgb) {
            values[i] = r;
            values[i + 1] = g;
            values[i + 2] = b;
        } else {
            const float grey = w[0] * r + w[1] * g + w[2] * b + w[3] * a;
            values[i] = values[i + 1] = values[i + 2] = grey;
        }
        values[i + 3] = 1.0F;
    }
    return values;
}

// B laid over A from the top left corner, as the comparison asks; what B
// does not reach is A, except in a wipe, where it is nothing (black).
void combine(std::vector<float>& a, int width, int height, const std::vector<float>& b, int widthB, int heightB,
             Compare compare, double wipe)
{
    const double edge = std::clamp(double(width) * wipe, 0.0, double(width));
    const int wipeX = std::isfinite(edge) ? int(std::lround(edge)) : 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* out = a.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            const bool inB = x < widthB && y < heightB;
            const float* other = inB ? b.data() + (std::size_t(y) * std::size_t(widthB) + std::size_t(x)) * 4
                                     : nullptr;
            switch (compare) {
            case Compare::wipe:
                if (x >= wipeX)
                    for (int c = 0; c < 3; ++c)
                        out[c] = other ? other[c] : 0.0F;
                break;
            case Compare::overlay:
                if (other)
                    for (int c = 0; c < 3; ++c)
                        out[c] = 0.5F * other[c] + 0.5F * out[c];
                break;
            case Compare::difference:
                if (other)
                    for (int c = 0; c < 3; ++c)
                        out[c] = std::abs(out[c] - other[c]);
                break;
            case Compare::none:
                return;
            }
        }
    }
}

// The rows of `values` (RGBA floats, the image's size) through `table`
// into the opaque image, in bands on OpenCV's threads: each band rounds
// one row of floats to halves at a time into its own small buffer (a
// band-sized one would map and fault in fresh pages on every frame) and
// writes whole pixels. With `rounded`, the halves of all of `values`
// already, the rows are only looked up.
void encodeRows(const float* values, const std::vector<std::uint8_t>& table, QImage& image,
                const std::uint16_t* rounded = nullptr)
{
    const int width = image.width();
    const int rowValues = width * 4;
    // Taken once here: scanLine() would detach on every band's thread.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    cv::parallel_for_(cv::Range(0, image.height()), [&](const cv::Range& rows) {
        std::vector<std::uint16_t> buffer;
        cv::Mat half;
        if (!rounded) {
            buffer.resize(static_cast<std::size_t>(rowValues));
            // convertTo writes into a matrix of the right size and type as it is.
            half = cv::Mat(1, rowValues, CV_16F, buffer.data());
        }
        for (int y = rows.start; y < rows.end; ++y) {
            const std::size_t first = std::size_t(y) * std::size_t(rowValues);
            const std::uint16_t* p = rounded ? rounded + first : buffer.data();
            if (!rounded) {
                const cv::Mat row(1, rowValues, CV_32F, const_cast<float*>(values + first));
                row.convertTo(half, CV_16F);
            }
            auto* line = reinterpret_cast<std::uint32_t*>(bits + qsizetype(y) * stride);
            for (int x = 0; x < width; ++x, p += 4) {
                // RGBX8888 in memory order, written as one little-endian word.
                static_assert(std::endian::native == std::endian::little);
                line[x] = std::uint32_t(table[p[0]]) | std::uint32_t(table[p[1]]) << 8
                          | std::uint32_t(table[p[2]]) << 16 | 0xFF000000U;
            }
        }
    }, double(image.height()) / 8);
}

bool wellFormed(const Frame& frame)
{
    return frame.width() > 0 && frame.height() > 0
           && frame.pixels().size() >= std::size_t(frame.width()) * std::size_t(frame.height()) * 4;
}

} // namespace

FrameRenderer::Settings FrameRenderer::Settings::of(const SequencePlayer& player)
{
    return {player.exposure(), player.gamma(),     player.channel(),
            player.compare(),  player.wipe(),      player.transform()};
}

FrameRenderer::FrameRenderer()
{
    const std::vector<float>& plain = halfValues();
    const std::array<std::pair<DisplayTransform, QColorSpace>, 3> spaces{{
        {DisplayTransform::srgb, QColorSpace(QColorSpace::SRgb)},
        {DisplayTransform::rec709, rec709Space()},
        {DisplayTransform::linear, QColorSpace(QColorSpace::SRgbLinear)},
    }};
    for (const auto& [transform, space] : spaces) {
        Output& out = outputs_[transformSlot(transform)];
        out.space = space;
        out.encode.resize(kHalfValues);
        for (std::size_t h = 0; h < kHalfValues; ++h)
            out.encode[h] = displayByte(displayValue(transform, plain[h]));
    }
}

const FrameRenderer::Output& FrameRenderer::output(DisplayTransform transform) const
{
    return outputs_[transformSlot(transform)];
}

const FrameRenderer::FloatTable& FrameRenderer::adjustment(double exposure, double gamma) const
{
    const std::pair key{exposure, gamma};
    if (adjustmentKey_ == key)
        return adjustment_;
    const std::vector<float>& plain = halfValues();
    const float gain = float(std::exp2(exposure));
    // A gamma of 1 (or one that is no positive number) applies no power.
    const bool power = gamma != 1.0 && gamma > 0.0 && std::isfinite(gamma);
    const float inverse = float(1.0 / gamma);
    adjustment_.resize(kHalfValues);
    for (std::size_t h = 0; h < kHalfValues; ++h) {
        float value = exposure != 0.0 ? plain[h] * gain : plain[h];
        if (power)
            value = value < 0.0F ? -std::pow(-value, inverse) : std::pow(value, inverse);
        adjustment_[h] = value;
    }
    adjustmentKey_ = key;
    return adjustment_;
}

const FrameRenderer::ByteTable& FrameRenderer::fused(double exposure, double gamma, DisplayTransform transform) const
{
    const std::tuple key{exposure, gamma, transform};
    if (fusedKey_ == key)
        return fused_;
    const FloatTable& table = adjustment(exposure, gamma);
    cv::Mat half;
    const std::uint16_t* bits = halves(table.data(), table.size(), half);
    const ByteTable& encode = output(transform).encode;
    fused_.resize(kHalfValues);
    for (std::size_t h = 0; h < kHalfValues; ++h)
        fused_[h] = encode[bits[h]];
    fusedKey_ = key;
    return fused_;
}

QImage FrameRenderer::bitmap(int width, int height) const
{
    const std::size_t words = std::size_t(width) * std::size_t(height);
    std::shared_ptr<Buffer> chosen;
    for (const std::shared_ptr<Buffer>& buffer : buffers_) {
        if (!buffer->inUse.load()) {
            chosen = buffer;
            break;
        }
    }
    // The window holds the last frame's and a caller may keep others: a
    // few more than two are made, no more are kept.
    if (!chosen) {
        chosen = std::make_shared<Buffer>();
        if (buffers_.size() < 2)
            buffers_.push_back(chosen);
    }
    if (chosen->words.size() != words) {
        try {
            chosen->words.assign(words, 0);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }
    chosen->inUse.store(true);
    auto* holder = new std::shared_ptr<Buffer>(chosen);
    return QImage(
        reinterpret_cast<uchar*>(chosen->words.data()), width, height, qsizetype(width) * 4,
        QImage::Format_RGBX8888,
        [](void* info) {
            auto* held = static_cast<std::shared_ptr<Buffer>*>(info);
            (*held)->inUse.store(false);
            delete held;
        },
        holder);
}

std::optional<QImage> FrameRenderer::render(const Frame& frame, const Frame* frameB,
                                            const SequencePlayer& player) const
{
    return render(frame, frameB, Settings::of(player));
}

std::optional<QImage> FrameRenderer::render(const Frame& frame, const Frame* frameB, const Settings& settings) const
{
    return render(frame, frameB, settings, nullptr);
}

std::optional<QImage> FrameRenderer::render(const FramePtr& frame, const Frame* frameB,
                                            const SequencePlayer& player) const
{
    return render(frame, frameB, Settings::of(player));
}

std::optional<QImage> FrameRenderer::render(const FramePtr& frame, const Frame* frameB, const Settings& settings) const
{
    if (!frame)
        return std::nullopt;
    const bool plain = !(frameB && settings.compare != Compare::none && wellFormed(*frameB))
                       && settings.channel == ChannelView::rgb && wellFormed(*frame);
    return render(*frame, frameB, settings, plain ? repeatedHalves(frame) : nullptr);
}

const std::vector<std::uint16_t>* FrameRenderer::repeatedHalves(const FramePtr& frame) const
{
    // The frame is alive as long as the pointer is: it cannot be another
    // one at the same address.
    if (lastFrame_.lock() != frame) {
        lastFrame_ = frame;
        lastHalves_ = {};
        return nullptr;
    }
    if (lastHalves_.empty()) {
        const std::size_t count = frame->pixels().size();
        try {
            lastHalves_.resize(count);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        cv::Mat half(1, int(count), CV_16F, lastHalves_.data());
        const cv::Mat source(1, int(count), CV_32F, const_cast<float*>(frame->pixels().data()));
        source.convertTo(half, CV_16F);
    }
    return &lastHalves_;
}

std::optional<QImage> FrameRenderer::render(const Frame& frame, const Frame* frameB, const Settings& settings,
                                            const std::vector<std::uint16_t>* halves) const
{
    if (!wellFormed(frame))
        return std::nullopt;
    const int width = frame.width();
    const int height = frame.height();
    QImage image = bitmap(width, height);
    if (image.isNull())
        return std::nullopt;
    const Output& out = output(settings.transform);
    image.setColorSpace(out.space);
    const bool comparing = frameB && settings.compare != Compare::none && wellFormed(*frameB);

    if (!comparing && settings.channel == ChannelView::rgb) {
        // Every step is a function of one value: one table does them all.
        encodeRows(frame.pixels().data(), fused(settings.exposure, settings.gamma, settings.transform), image,
                   halves ? halves->data() : nullptr);
        return image;
    }

    const FloatTable& table = adjustment(settings.exposure, settings.gamma);
    std::vector<float> values = adjusted(frame, table, settings.channel);
    if (comparing)
        combine(values, width, height, adjusted(*frameB, table, settings.channel), frameB->width(),
                frameB->height(), settings.compare, settings.wipe);
    encodeRows(values.data(), out.encode, image);
    return image;
}

} // namespace tarnwick
