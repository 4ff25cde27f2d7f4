#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// Presentation packages (PresentationML, as PowerPoint and LibreOffice
// Impress read them) of one picture per slide, each centred and scaled to
// fit the slide size of the first. Stateless; any thread.
namespace tarnwick::PresentationWriter {

struct Slide {
    QByteArray image;        // the encoded picture, stored unchanged
    QString imageExtension;  // "png" or "jpeg": the package types no other
    double width = 0;        // the picture's size in points
    double height = 0;
};

// A length in EMU: 914,400 an inch, 12,700 a point.
struct Size {
    qint64 cx = 0;
    qint64 cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The slide size for a picture of `width` × `height` points: a side of 1
// point or less counts as 1 point; the longer side is brought down to 56
// inches and then the shorter one up to 1 inch, each side at most 56
// inches.
Size slideSize(double width, double height);

// The package's parts as (path in the package, bytes), in the order they
// are written: the content types first, then the package, presentation,
// master, layout and theme parts, then slide, its relationships and its
// picture for each slide. A slide show differs only in the presentation's
// content type. Without slides the slide size is 960 × 540 points.
QList<std::pair<QString, QByteArray>> parts(const QList<Slide>& slides, bool slideShow, const QString& title);

// Writes the package as a zip file at `output`, replacing what is there
// only once the whole package is written and flushed beside it: a failure
// leaves the old file as it was and nothing beside it. Throws
// DocumentConvert::ConvertError `failed` with the output's name. Blocking.
void write(const QList<Slide>& slides, bool slideShow, const QString& title, const QUrl& output);

} // namespace tarnwick::PresentationWriter
