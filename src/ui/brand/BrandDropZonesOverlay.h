#pragma once

#include "ui/brand/BrandGuardianState.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace tarnwick {

// The veil over the brand guardian while files are dragged over it: the
// base colour at 82 %, and in a column (6 padding, 8 apart) the guide zone
// card and, when there is something to check against, the layouts zone
// card. The highlighted card is outlined in the signal orange (2 points,
// dashed 6 and 4) on an 8 % orange fill, its title orange; the other is
// outlined in the dim colour (1 point). Titles 13 medium, subtitles 12,
// centred, in the theme's tracking; every ink reaches the contrast of text
// or outline on the veil. It takes no mouse or drag events: they reach the
// sheet beneath it.
//
// Contract: the guide card takes 40 % of the column when the layouts card
// shows, all of it otherwise; its title is "Still reading the guide…"
// while a guide is read, else "Brand guide". The layouts card is titled
// "Check against <guide name>". Main thread.
class BrandDropZonesOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPadding = 6;
    static constexpr double kSpacing = 8;
    static constexpr double kVeilOpacity = 0.82;

    explicit BrandDropZonesOverlay(QWidget* parent = nullptr);

    // What the overlay shows: the zone under the pointer, the guide's name,
    // whether the layouts card shows, whether a guide is read.
    void present(BrandDropZone zone, const QString& guideName, bool canCheck, bool reading);

    BrandDropZone zone() const { return zone_; }
    bool canCheck() const { return canCheck_; }

    // Where a zone's card lies in an overlay of `size`; empty for the
    // layouts card without anything to check against.
    static QRectF cardRect(BrandDropZone zone, QSizeF size, bool canCheck);
    static QString title(BrandDropZone zone, const QString& guideName, bool reading);
    static QString subtitle(BrandDropZone zone, bool canCheck);
    // The cards' corner radius in the current theme's style.
    static double cornerRadius();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCard(QPainter& painter, BrandDropZone zone) const;

    BrandDropZone zone_ = BrandDropZone::guide;
    QString guideName_;
    bool canCheck_ = false;
    bool reading_ = false;
};

} // namespace tarnwick
