#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// Where the picture lies inside black bars (letterbox or pillarbox) in a
// set of stills of one size, found on grey copies of at most 256 px. Pure;
// any thread.
namespace tarnwick::Storyboard {

struct Picture {
    QRect common;         // the area most of the stills share
    QList<QRect> frames;  // per still: the common area widened to what it shows outside
    friend bool operator==(const Picture&, const Picture&) = default;
};

// The grey copy the area is found on: the still scaled to at most 256 px on
// its longer side.
QImage areaCopy(const QImage& still);

// The area, in pixels of stills of `size`, from their grey copies (all of
// one size); none when there are no copies, when the bars are under 3 % in
// both directions or when less than a third would remain.
std::optional<Picture> picture(const QList<QImage>& greys, QSize size);

// The same from the stills themselves; none when their sizes differ.
std::optional<Picture> picture(const QList<QImage>& stills);

} // namespace tarnwick::Storyboard
