#pragma once

#include "ui/brand/BrandGuardianState.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace tarnwick {

class BrandDropZonesOverlay;

// Files dragged over the brand guardian: `target` (the sheet's whole
// content) becomes a drop target whose overlay shows the guide zone and,
// when the guide holds something to check against, the layouts zone. The
// state's `dropZone` is the zone under the pointer (none without a drag)
// and its `tabHeight` the target's measured height; the zone is chosen
// against the target's height at the event.
//
// Contract:
// - A drag is taken only when it carries a local file URL; web links alone
//   are refused and show nothing.
// - The zone follows the pointer by zoneRule; a drop clears the zone at
//   once and hands `perform` the zone and the dropped local files in the
//   drag's order, items that are no local file left out, once, on a later
//   turn of the event loop (the drop is over by then); a drop without any
//   local file is refused and calls nothing.
// - The overlay is shown exactly while the zone is set. A drag that ended
//   without a leave (released outside the window) is caught by a guard
//   that looks every 150 ms while the overlay shows: with the primary
//   button up and no drag event for that long, the zone is cleared.
// - What the state does with the files is `perform`'s: a reading under way
//   changes the guide card's title, not the delivery.
// Main thread; lives as long as the target, the state outlives it.
class BrandDropZones : public QObject {
    Q_OBJECT
public:
    using Perform = std::function<void(BrandDropZone, const QList<QUrl>&)>;
    // The primary button as the whole system sees it; tests inject one.
    using Buttons = std::function<Qt::MouseButtons()>;

    static constexpr int kGuardInterval = 150;
    // The share of the height above which a drop goes to the guide.
    static constexpr double kGuideShare = 0.4;

    BrandDropZones(QWidget& target, BrandGuardianState& state, Perform perform, Buttons buttons = {});

    // The layouts zone when something is measured (height above 0), there is
    // something to check against and the pointer is at 40 % of the height
    // or below it; the guide zone in every other case.
    static BrandDropZone zoneRule(double y, double height, bool canCheck);
    // The local file URLs among `urls`, in order.
    static QList<QUrl> localFiles(const QList<QUrl>& urls);

    BrandDropZonesOverlay& overlay() const { return *overlay_; }
    bool guarding() const { return guard_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void look();

    QPointer<QWidget> target_;
    BrandGuardianState& state_;
    Perform perform_;
    Buttons buttons_;
    BrandDropZonesOverlay* overlay_;
    QTimer guard_;
    // Since the last drag event: an external drag whose pointer moves is no
    // stuck one, whatever the buttons read.
    QElapsedTimer lastDragEvent_;
};

} // namespace tarnwick
