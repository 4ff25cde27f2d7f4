#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// A window of an OpenEXR picture: its top-left corner and its size. The
// size is 64-bit because a hostile header's xMax − xMin + 1 may not fit 32.
struct EXRWindow {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
    bool operator==(const EXRWindow&) const = default;
};

// A decoded OpenEXR picture: one plane of linear floats per channel, each
// `width` × `height`, row 0 the top row of the data window. Immutable once
// made, so threads may share it.
struct EXRImage {
    struct Channel {
        enum class PixelType : int { uint = 0, half = 1, float_ = 2 };

        QString name;
        PixelType type = PixelType::half;
        std::uint32_t xSampling = 1;
        std::uint32_t ySampling = 1;

        bool operator==(const Channel&) const = default;
        // The part of the name before its last ".", "" for a plain name.
        QString layer() const;
        // The part of the name after its last ".", the whole plain name.
        QString letter() const;
        // Bytes of one sample: 2 for half, 4 for uint and float.
        int sampleBytes() const { return type == PixelType::half ? 2 : 4; }
    };

    int width = 0;
    int height = 0;
    EXRWindow dataWindow;
    EXRWindow displayWindow;
    std::vector<Channel> channels;
    QString compression;
    double pixelAspect = 1.0;
    std::optional<double> framesPerSecond;
    QMap<QString, QString> attributes;
    QMap<QString, std::vector<float>> planes;
    // "native" for the scan-line decoder, "OpenEXR" for the library's.
    QString decoder;

    // The layers the channels name, each once, sorted by code point (the
    // plain layer "" first, capitals before small letters).
    QStringList layers() const;
    // The channels of `layer` exactly, in header order.
    std::vector<Channel> channelsInLayer(const QString& layer) const;
    // The plane of the first channel of `channels` whose letter is
    // `letter` (case counts), or null.
    const std::vector<float>* plane(const QString& letter, const std::vector<Channel>& channels) const;
    // R, G, B, A floats per pixel of `layer`: a missing R takes the layer's
    // first channel, a missing G or B the R plane when the layer has fewer
    // than three channels and else its second or third; a missing alpha is
    // 1 and a missing colour 0, so a layer without channels is opaque black.
    std::vector<float> rgba(const QString& layer) const;
};

} // namespace tarnwick
