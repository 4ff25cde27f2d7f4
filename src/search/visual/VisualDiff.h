#pragma once

#include "search/visual/VisualAsset.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The comparison of two pictures: how much of the picture changed, where
// (rectangular regions of 16-pixel cells), whether the dominant background
// colour changed and, on request, which texts were added, removed, moved
// or changed; with a red heat overlay of the changed pixels and plain
// lines that sum it up. Pure functions of values: any thread, several at
// once, nothing kept, nothing thrown. Text recognition, the costly step,
// runs only when asked for.
namespace tarnwick::VisualDiff {

// A changed area as fractions of the picture, origin top left, and the mean
// changed share of its cells (each cell counting once, whatever its size).
struct Region {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double share = 0;

    bool operator==(const Region&) const = default;
};

// One difference between the texts read on the two pictures. Positions are
// fractions of the picture with the origin at the top left.
struct TextChange {
    enum class Kind { added, removed, moved, changed };

    Kind kind = Kind::added;
    QString text;  // the text; for `changed` the first picture's
    QString to;    // `changed`: the second picture's text
    double x = 0;  // `added`, `removed`: the centre of the text's box
    double y = 0;
    double dx = 0;  // `moved`: how far its centre went, right and down
    double dy = 0;

    static TextChange added(const QString& text, double x, double y);
    static TextChange removed(const QString& text, double x, double y);
    static TextChange moved(const QString& text, double dx, double dy);
    static TextChange changed(const QString& from, const QString& to);

    bool operator==(const TextChange&) const = default;
};

struct ImageResult {
    qint64 width = 0;  // the pictures' own sizes, not the working grid's
    qint64 height = 0;
    qint64 otherWidth = 0;
    qint64 otherHeight = 0;
    double changedShare = 0;  // of the working grid's pixels
    QList<Region> regions;    // the largest first
    // The moved texts, then the changed and removed ones in the order of
    // the first picture, then the added ones in the order of the second.
    QList<TextChange> textChanges;
    bool backgroundChanged = false;

    bool operator==(const ImageResult&) const = default;
};

struct Comparison {
    ImageResult result;
    // Changed pixels red (alpha 224) on transparent, at the working grid's
    // size; none when it could not be made.
    std::optional<QImage> heat;
};

// The difference of gray above which a pixel counts as changed, the cell
// side of the region search and the fewest cells a region has.
inline constexpr int kChangeThreshold = 24;
inline constexpr int kCell = 16;
inline constexpr int kMinimumCells = 2;
// The changed share from which a cell is hot.
inline constexpr double kHotShare = 0.08;

// Both pictures drawn on one working grid: the first picture's size
// reduced to at most `maxSide` on its longer side (never enlarged), the
// second stretched onto it. The background test compares the first
// dominant colours of the full pictures (different names, each covering
// more than 30 %); `readText` recognises the texts of both and matches
// them with textChanges.
Comparison compareImages(const QImage& first, const QImage& second, int maxSide, bool readText);

// The steps of compareImages, each usable alone.
// The picture drawn stretched onto white at width × height as 8-bit gray,
// row by row from the top; all zero when no bitmap can be made.
std::vector<std::uint8_t> grayPlane(const QImage& image, int width, int height);
// 1 where the two planes' gray differs by more than `threshold`, else 0.
std::vector<std::uint8_t> changeMask(const std::vector<std::uint8_t>& first, const std::vector<std::uint8_t>& second,
                                     int threshold);
// The connected areas (4-neighbours) of hot cells of `cell` pixels (the
// last row and column of cells may be smaller) with at least `minCells`
// cells, largest area first, equal areas in the order found.
QList<Region> regions(const std::vector<std::uint8_t>& mask, int width, int height, int cell, int minCells);
// The mask as a straight-alpha picture: changed pixels 224-alpha red
// (255, 45, 45), the others transparent.
std::optional<QImage> heatOverlay(const std::vector<std::uint8_t>& mask, int width, int height);
// The texts of `from` matched with those of `to` (boxes as the recogniser
// gives them, origin bottom left): the same text (letter case and outer
// spaces aside) found elsewhere has moved when its centre went more than
// 0.01 either way; an unmatched text whose place (within 0.08 across and
// 0.06 up or down) holds an unmatched text of `to` has changed; the rest
// are removed, and what is left of `to` is added.
QList<TextChange> textChanges(const QList<VisualAsset::TextBox>& from, const QList<VisualAsset::TextBox>& to);

// The plain lines of a result: a size line, a background line, one line per
// text change, up to six region lines while fewer than 12 lines are made;
// when none of those, the share of differing pixels as "minor", or
// "Identical".
QStringList describe(const ImageResult& result);
// "top-left", "top", "centre", "right"… for a point given as fractions
// from the top left.
QString position(double x, double y);

} // namespace tarnwick::VisualDiff
