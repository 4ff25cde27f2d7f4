#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tarnwick {

// What the file lists show of a picture: its size in pixels, resolution and
// colour. A plain value.
struct ImageInfo {
    qint64 pixelWidth = 0;  // above zero
    qint64 pixelHeight = 0; // above zero
    std::optional<qint64> dpi;
    QString colorModel;     // "RGB", "Gray", …; "—" when the file tells none
    std::optional<QString> profile;
    std::optional<qint64> bitDepth; // bits per sample
    bool hasAlpha = false;

    bool operator==(const ImageInfo&) const = default;

    // "—" without a width, else "4000 × 3000".
    QString dimensionsText() const;
    // The colour model, the bit depth ("8 bit") and "alpha", joined by " · ".
    QString colorText() const;
};

} // namespace tarnwick
