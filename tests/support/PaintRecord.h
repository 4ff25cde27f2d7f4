#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;

namespace tarnwick::test {

// What one widget painted, call by call, in the colours it asked for rather
// than in the pixels they blend into: every outline with its pen, every
// filled shape with its brush and every run of text with its pen, each
// with its bounds in the widget's coordinates and the painter's opacity.
// Pictures (icons, photographs) are kept as such and never read.
struct PaintRecord {
    enum class Kind { stroke, fill, text, picture };
    struct Call {
        Kind kind;
        QColor colour;
        QRectF bounds;
        double opacity = 1;
        // The drawn text of a text call.
        QString text;
    };
    QList<Call> calls;

    // The widget's own painting (its background too when it fills one),
    // without its children's.
    static PaintRecord of(QWidget& widget);
};

} // namespace tarnwick::test
