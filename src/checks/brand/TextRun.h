#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace tarnwick::BrandCheck {

// One run of text on a layout page: characters that share one font, size
// and colour. A plain value; equal when all five fields are.
struct TextRun {
    QString text;
    QString font;  // as the document names it, subset tag and style kept
    double size = 0;  // points
    std::optional<QString> color;  // "#" and six upper-case hex digits
    QRectF frame;  // fractions of the page's crop box, origin top left

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

} // namespace tarnwick::BrandCheck
