/*
 * Turns file drags over a target widget into a zone kept in the shared state, and a drop of files
 * into one deferred call of perform_. The event filter writes the zone to the state; follow hears
 * dropZoneChanged and shows, places or hides the overlay, while look refreshes what the overlay
 * says. A timer that runs while a zone is set clears it when a drag ends without a leave or drop
 * event.
 */
#include "ui/brand/BrandDropZones.h"

#include "core/theme/ThemeNotifier.h"
#include "ui/brand/BrandDropZonesOverlay.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace tarnwick {
namespace {

// Web links alone do not count: at least one URL must be a local file. Null data counts as no
// files.
bool carriesFiles(const QMimeData* data)
{
    return data && data->hasUrls() && !BrandDropZones::localFiles(data->urls()).isEmpty();
}

} // namespace

BrandDropZones::BrandDropZones(QWidget& target, BrandGuardianState& state, Perform perform, Buttons buttons)
    : QObject(&target),
      target_(&target),
      state_(state),
      perform_(std::move(perform)),
      buttons_(buttons ? std::move(buttons) : Buttons([] { return QGuiApplication::mouseButtons(); })),
      overlay_(new BrandDropZonesOverlay(&target))
{
    target.setAcceptDrops(true);
    target.installEventFilter(this);
    guard_.setInterval(kGuardInterval);
    // Both conditions are needed: a button still held can mean a drag resting in place, and a
    // recent event means the drag is alive whatever the button query reports.
    connect(&guard_, &QTimer::timeout, this, [this] {
        if (!(buttons_() & Qt::LeftButton) && lastDragEvent_.elapsed() >= kGuardInterval)
            state_.setDropZone(std::nullopt);
    });
    connect(&state_, &BrandGuardianState::dropZoneChanged, this, &BrandDropZones::follow);
    for (const auto signal : {&BrandGuardianState::guideChanged, &BrandGuardianState::analyzingChanged})
        connect(&state_, signal, this, &BrandDropZones::look);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, overlay_, qOverload<>(&QWidget::update));
    follow();
}

// The height is tested first, since at zero height a y of 0 would otherwise pick layouts. A point
// exactly on the border belongs to layouts, and the whole target is the guide's while canCheck is
// false.
BrandDropZone BrandDropZones::zoneRule(double y, double height, bool canCheck)
{
    return height > 0 && canCheck && y >= kGuideShare * height ? BrandDropZone::layouts : BrandDropZone::guide;
}

QList<QUrl> BrandDropZones::localFiles(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    std::ranges::copy_if(urls, std::back_inserter(files), [](const QUrl& url) { return url.isLocalFile(); });
    return files;
}

void BrandDropZones::follow()
{
    const bool shown = state_.dropZone().has_value();
    if (shown) {
        look();
        overlay_->setGeometry(target_->rect());
        overlay_->raise();
        lastDragEvent_.start();
        if (!guard_.isActive())
            guard_.start();
    } else {
        guard_.stop();
    }
    overlay_->setVisible(shown);
}

void BrandDropZones::look()
{
    if (const std::optional<BrandDropZone> zone = state_.dropZone())
        overlay_->present(*zone, state_.guide().name, state_.canCheck(), state_.reading());
}

bool BrandDropZones::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        state_.setTabHeight(target_->height());
        overlay_->setGeometry(target_->rect());
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!carriesFiles(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        // Copy is set whatever the source proposed, so that the source does not take the drop for
        // a move and remove its files.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        lastDragEvent_.start();
        state_.setDropZone(zoneRule(drag->position().y(), target_->height(), state_.canCheck()));
        return true;
    }
    case QEvent::DragLeave:
        state_.setDropZone(std::nullopt);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The zone is worked out anew from the drop's own position. The state's zone is then
        // cleared before either return, so the overlay goes even when the drop is refused.
        const BrandDropZone zone = zoneRule(drop->position().y(), target_->height(), state_.canCheck());
        state_.setDropZone(std::nullopt);
        const QList<QUrl> files = drop->mimeData() ? localFiles(drop->mimeData()->urls()) : QList<QUrl>();
        if (files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // After the drop has returned to the dragging program.
        QTimer::singleShot(0, this, [this, zone, files] { perform_(zone, files); });
        return true;
    }
    default: return false;
    }
}

} // namespace tarnwick
