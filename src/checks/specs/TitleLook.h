#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// How one burnt-in title looks on one frame: its size and place in the
// frame, whether it stands on a plate, its text colour. The safe-zone scan
// measures one per title box and stores them with the frame; the spec
// check reduces a file's looks to its typical one and words how it differs
// from the other files'. A plain value; every function is pure and may run
// on any thread.
namespace tarnwick {

struct TitleLook {
    double height = 0;   // of the title box, a fraction of the frame height
    double centerY = 0;  // of the title box, a fraction of the frame height from the top
    bool plate = false;  // the title stands on a uniform background plate
    double r = 0;        // mean colour of the text pixels, each 0…1
    double g = 0;
    double b = 0;

    friend bool operator==(const TitleLook&, const TitleLook&) = default;

    // The look of the title in `box` (fractions of the frame, origin
    // top-left) of `frame`: the box widened by a margin, drawn into a strip
    // 32 pixels high, its pixels far from the median brightness taken as
    // text and those near it as background; a plate when the background is
    // flat and covers more than half. None when the widened box misses the
    // frame or no pixel stands out.
    static std::optional<TitleLook> measure(const QImage& frame, const QRectF& box);

    // The part of the frame measured for `box`: the box widened by 0.35 of
    // its height above and below and half that on each side, cut to the
    // frame; none when nothing of it is left.
    static std::optional<QRectF> sampleArea(const QRectF& box);
    // The strip that area is drawn into for a frame of `frame` pixels: 32
    // high, as wide as keeps the area's proportions, 8 to 256.
    static QSize stripSize(const QRectF& area, QSize frame);

    // "#RRGGBB", each channel's 0…255 value truncated.
    QString hex() const;

    // The field-by-field median (the upper one of an even count), a plate
    // when more than half have one; none for no looks.
    static std::optional<TitleLook> typical(const QList<TitleLook>& looks);

    // The sentences that say how `look` differs: in size and position from
    // `sizeReference` (the other files of the group and format `subset`),
    // when there is one, and in plate and colour from `styleReference` (the
    // other files of `group`). Lower case, no full stop; empty when alike.
    static QStringList differences(const TitleLook& look, const std::optional<TitleLook>& sizeReference,
                                   const TitleLook& styleReference, const QString& group, const QString& subset);
};

} // namespace tarnwick
