/*
 * Makes, places and takes down the single recorder panel. show() collects the screens' frames,
 * lets RecorderPanelPlacement choose the panel's frame from them and moves a new view there;
 * panel_ decides whether one is already open.
 */
#include "ui/recorder/RecorderPanel.h"

#include "ui/recorder/RecorderPanelPlacement.h"
#include "ui/recorder/RecorderPanelView.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarnwick {

RecorderPanel& RecorderPanel::shared()
{
    static RecorderPanel panel;
    return panel;
}

RecorderPanelView* RecorderPanel::show(ScreenRecorder& recorder, const RecorderArea& area,
                                       const std::optional<QRectF>& rect, std::shared_ptr<Clock> clock)
{
    if (panel_)
        return panel_;
    QList<RecorderPanelPlacement::Screen> screens;
    qsizetype primary = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        // Taken before the append, so the size is the index this screen is about to get.
        if (screen == QGuiApplication::primaryScreen())
            primary = screens.size();
        screens.append({screen->geometry(), screen->availableGeometry()});
    }
    const QRect frame = RecorderPanelPlacement::frame(rect, screens, primary);
    panel_ = new RecorderPanelView(recorder, area, std::move(clock));
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        panel_->setScreen(screen);
    panel_->move(frame.topLeft());
    panel_->show();
    panel_->raise();
    return panel_;
}

void RecorderPanel::close()
{
    if (!panel_)
        return;
    panel_->hide();
    // Deletion waits for the event loop, so the panel's own handlers may call close(). Clearing
    // panel_ at once lets the next show() make a new panel.
    panel_->deleteLater();
    panel_ = nullptr;
}

} // namespace tarnwick
