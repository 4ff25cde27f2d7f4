#pragma once

#include "checks/brand/TextRun.h"

#include <QList>
#include <QRectF>
#include <QString>

// How one PDF page's attributed text becomes text runs, apart from the
// library that reads it, so the rule can be fed any page's characters.
namespace tarnwick::BrandCheck {

// One attribute run as the PDF library gives it: the range of characters
// (inclusive, into the page's text) that share a font, size and colour.
struct RunAttributes {
    int start = 0;
    int end = 0;
    QString font;
    double size = 0;
    std::optional<QString> color;
};

// The page's characters (code points) with one rectangle each, in points
// from the crop box's top left, and the crop box's size.
struct PageText {
    QList<uint> characters;
    QList<QRectF> boxes;
    double width = 0;
    double height = 0;
};

// Appends the run of `attributes` to `runs`: its characters trimmed of
// white space, skipped without a letter, without a font or without a
// rectangle of some width and height; the frame the union of its
// characters' rectangles in fractions of the crop box.
void collectRun(const RunAttributes& attributes, const PageText& page, QList<TextRun>& runs);

} // namespace tarnwick::BrandCheck
