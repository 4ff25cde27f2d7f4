#pragma once

#include "media/player/FrameRenderer.h"
#include "media/player/SequencePlayer.h"
#include "ui/player/PlayerToolbar.h"

#include <QImage>
#include <QSizeF>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;

namespace tarnwick {

class FrameCanvas;
class HistogramPanel;
class PlayerHud;
class Timeline;
class TransportBar;
class WipeHandle;
class WindowLights;

// The player window's content: the toolbar band (PlayerToolbar), the
// picture (FrameCanvas) under the HUD, the histogram and the wipe's
// handle, and the transport band (the timeline over the transport row), on
// the theme's base inside a rounded outline. It renders the frame at the
// playhead whenever the playhead, a viewing setting or the decoded frame
// there changes, keeps the probe, the HUD and the histogram up to date
// with it, and turns keys into player commands.
//
// Contract: zoom, pan, the probe and the histogram are the view's own and
// survive a new sequence; a frame not decoded yet leaves the last picture
// in place; while comparing, a B frame decoded after its A frame is drawn
// as soon as it arrives. Main thread.
class PlayerView : public QWidget {
    Q_OBJECT
public:
    using WindowActions = PlayerToolbar::WindowActions;

    static constexpr int kToolbarHeight = 44;
    static constexpr int kHistogramBins = 64;

    PlayerView(SequencePlayer& player, WindowActions actions, QWidget* parent = nullptr);

    SequencePlayer& player() const { return player_; }
    FrameCanvas& canvas() const { return *canvas_; }
    Timeline& timeline() const { return *timeline_; }
    TransportBar& transport() const { return *transport_; }
    WindowLights& lights() const;
    PlayerToolbar& toolbar() const { return *toolbar_; }
    PlayerHud& hud() const { return *hud_; }
    HistogramPanel& histogramPanel() const { return *histogramPanel_; }
    WipeHandle& wipeHandle() const { return *wipeHandle_; }

    const std::optional<QImage>& image() const { return image_; }
    double zoom() const { return zoom_; }
    QSizeF pan() const { return pan_; }
    void setZoom(double zoom, QSizeF pan);
    // Zoom 0, the pan kept; zoom 1 about the centre.
    void fit();
    void actualSize();
    const std::optional<SequencePlayer::Probe>& probe() const { return probe_; }
    const std::vector<std::vector<int>>& histogram() const { return histogram_; }
    const std::optional<QUrl>& lastRendered() const { return lastRendered_; }
    // How many renders ran, for the tests of when they run.
    int renders() const { return renders_; }

    // The frame at the playhead through the renderer, with B beside it.
    void render();
    // The histogram of the frame at the playhead, when it is decoded.
    void histogramToggled(bool shown);
    void updateProbe(std::optional<QPoint> pixel);
    // A key of the player's table: true when used.
    bool handleKey(QKeyEvent* event);

Q_SIGNALS:
    void rendered();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeToolbar(WindowActions actions);
    QWidget* makeTransport();
    void makeOverlays();
    void cacheCountChanged();
    void cacheBChanged();
    void setHistogram(std::vector<std::vector<int>> histogram);
    void refreshHud();
    void refreshOverlays();
    void toggleChannel(SequencePlayer::ChannelView channel);
    void showZoom();

    SequencePlayer& player_;
    FrameRenderer renderer_;
    PlayerToolbar* toolbar_ = nullptr;
    FrameCanvas* canvas_ = nullptr;
    PlayerHud* hud_ = nullptr;
    HistogramPanel* histogramPanel_ = nullptr;
    WipeHandle* wipeHandle_ = nullptr;
    Timeline* timeline_ = nullptr;
    TransportBar* transport_ = nullptr;
    std::optional<QImage> image_;
    double zoom_ = 0;
    QSizeF pan_{0, 0};
    std::optional<SequencePlayer::Probe> probe_;
    std::vector<std::vector<int>> histogram_;
    std::optional<QUrl> lastRendered_;
    // The B frame drawn into `image_`, none when it showed A alone.
    std::optional<QUrl> lastRenderedB_;
    qsizetype cacheCount_ = 0;
    int renders_ = 0;
};

} // namespace tarnwick
