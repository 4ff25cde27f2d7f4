#pragma once

#include "checks/safezone/SafeZoneSnapshot.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class SafeZoneFramePicture;

// The card that shows what a file's safe-zone findings rest on: a header
// naming the frame ("SAFE ZONE / FRAME 01:15", "SAFE ZONE / PICTURE" for a
// still), the snapshot's picture with its zones and boxes, the scan's
// caption as written, and a legend of the three colours (inside the zone,
// enters the zone, zone edge), in that order.
//
// Contract:
// - The JPEG is decoded once, when the card is made; one that does not
//   decode leaves the picture out, the rest stays.
// - The picture keeps the snapshot's shape, at most the card's width and
//   300 points high in a compact layout (FormCompactKey), 420 otherwise;
//   the card is padded 16 or 22 points, its parts 12 apart.
// - The legend's swatches are outlined in their colours moved toward the
//   text until they stand apart by 3:1 from the grounds; the picture's
//   boxes keep the colours as they are. The legend wraps rather than being
//   cut in a narrow card.
// - Colours and fonts are read again when the theme changes; the compact
//   flag when it changes or the card is placed elsewhere.
// Main thread.
class SafeZoneFrameView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kSpacing = 12;
    static constexpr double kLegendSpacing = 16;
    static constexpr double kKeySpacing = 6;

    explicit SafeZoneFrameView(const SafeZoneSnapshot& shot, QWidget* parent = nullptr);

    // "SAFE ZONE / PICTURE" without a time, else "SAFE ZONE / FRAME " and
    // the time's clock text; localised.
    static QString header(const SafeZoneSnapshot& shot);

    static double padding(bool compact) { return compact ? 16 : 22; }
    static double pictureCap(bool compact) { return compact ? 300 : 420; }

    bool compact() const;
    // The picture block; none when the JPEG does not decode.
    SafeZoneFramePicture* picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    SafeZoneSnapshot shot_;
    QVBoxLayout* column_;
    SafeZoneFramePicture* picture_ = nullptr;
};

} // namespace tarnwick
