/*
 * Keeps at most one camera window behind a shared object. show() places it and notes that
 * rectangle as the spot, drags update the spot until moveOutside() succeeds, and hide() clears
 * window, spot and flag together for the next show().
 */
#include "ui/recorder/CameraBubble.h"

#include "ui/recorder/BubblePlacement.h"
#include "ui/recorder/CameraBubbleView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVideoSink>

namespace tarnwick {

CameraBubble& CameraBubble::shared()
{
    static CameraBubble bubble;
    return bubble;
}

void CameraBubble::show(const QRectF& area)
{
    if (panel_)
        return;
    const QRect start = BubblePlacement::startFrame(area);
    panel_ = new CameraBubbleView();
    if (QScreen* screen = QGuiApplication::screenAt(start.center()))
        panel_->setScreen(screen);
    panel_->setGeometry(start);
    spot_ = start;
    outside_ = false;
    panel_->setOnDragged([this](const QRect& frame) {
        // Once outside, a drag moves only the window; the spot over the area must survive it.
        if (!outside_)
            spot_ = frame;
    });
    panel_->show();
    panel_->raise();
}

void CameraBubble::attach(QVideoSink* sink, bool mirrored)
{
    if (!panel_ || !sink)
        return;
    panel_->showPictures(*sink, mirrored);
}

void CameraBubble::hide()
{
    if (panel_) {
        panel_->hide();
        // Deletion waits for the event loop, while clearing panel_ below lets show() make a new
        // window at once.
        panel_->deleteLater();
    }
    panel_ = nullptr;
    spot_.reset();
    outside_ = false;
}

bool CameraBubble::moveOutside(const QRectF& area)
{
    if (!panel_)
        return false;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const std::optional<QRect> place = BubblePlacement::outsideFrame(area, screens);
    if (!place)
        return false;
    // Set only after a place was found, so a refused move leaves drags counting.
    outside_ = true;
    panel_->move(place->topLeft());
    return true;
}

CameraBubbleView* CameraBubble::panel() const { return panel_; }

std::optional<QRect> CameraBubble::frame() const
{
    if (!panel_)
        return std::nullopt;
    return panel_->geometry();
}

} // namespace tarnwick
