#pragma once

#include "ui/kit/ThemeText.h"

namespace tarnwick {

// A small rounded label: its localised text in the content font 11 with
// the theme's letter spacing in the dim text colour, padded 9 at the sides
// and 5 above and below, on a rounded rectangle of radius 8 filled with
// the text colour at 7 %. Always its natural size: never cut or wrapped.
// Main thread.
class DeckBadge : public ThemeText {
    Q_OBJECT
public:
    explicit DeckBadge(const QString& text, QWidget* parent = nullptr);

    QColor fill() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnwick
