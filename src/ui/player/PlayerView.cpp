/*
 * Stacks the toolbar, the canvas and the transport, and turns the player's signals into a picture
 * with its overlays. render takes the playhead's frame from the cache through the renderer to the
 * canvas, then updates the histogram, the probe and the HUD. While that frame is not decoded the
 * last picture stays, and cacheCountChanged and cacheBChanged draw again when the caches bring
 * something new for the playhead. Zoom and pan are kept here: the canvas reports its changes, and
 * setZoom, fit and actualSize send theirs to it. Keys arrive through a handler set on the canvas.
 */
#include "ui/player/PlayerView.h"

#include "core/theme/ThemeRoles.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/player/FrameCanvas.h"
#include "ui/player/HistogramPanel.h"
#include "ui/player/HudLines.h"
#include "ui/player/PlayerHud.h"
#include "ui/player/Timeline.h"
#include "ui/player/TransportBar.h"
#include "ui/player/WipeHandle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

namespace {

constexpr double kExposureStep = 0.5;
constexpr double kExposureLimit = PlayerToolbar::kExposureLimit;
constexpr int kOverlayMargin = 12;

// A band on the theme's chrome colour.
class ChromeBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is looked up at each paint, so a repaint is enough to follow the theme.
        painter.fillRect(rect(), Theme::chrome().resolve());
    }
};

} // namespace

PlayerView::PlayerView(SequencePlayer& player, WindowActions actions, QWidget* parent)
    : QWidget(parent), player_(player)
{
    setMinimumSize(720, 420);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The toolbar is built before the canvas exists, so its constructor may ask the view for the
    // player but must not call fit or actualSize, which go through canvas_.
    stack->addWidget(makeToolbar(std::move(actions)));
    canvas_ = new FrameCanvas(this);
    canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    canvas_->setKeyHandler([this](QKeyEvent* event) { return handleKey(event); });
    // Only stores the values. Calling showZoom here would send them straight back to the canvas
    // they came from.
    connect(canvas_, &FrameCanvas::zoomed, this, [this](double zoom, QSizeF pan) {
        zoom_ = zoom;
        pan_ = pan;
    });
    connect(canvas_, &FrameCanvas::probed, this, &PlayerView::updateProbe);
    stack->addWidget(canvas_, 1);
    stack->addWidget(makeTransport());
    makeOverlays();

    for (auto changed : {&SequencePlayer::indexChanged, &SequencePlayer::exposureChanged, &SequencePlayer::gammaChanged,
                         &SequencePlayer::wipeChanged, &SequencePlayer::channelChanged,
                         &SequencePlayer::transformChanged, &SequencePlayer::compareChanged})
        connect(&player_, changed, this, &PlayerView::render);
    connect(&player_, &SequencePlayer::cacheChanged, this, &PlayerView::cacheCountChanged);
    connect(&player_, &SequencePlayer::cacheBChanged, this, &PlayerView::cacheBChanged);
    // Connected ahead of refreshOverlays: Qt calls slots in the order of their connection, so the
    // panel has its new histogram before it is made visible.
    connect(&player_, &SequencePlayer::showHistogramChanged, this,
            [this] { histogramToggled(player_.showHistogram()); });
    for (auto changed : {&SequencePlayer::showHUDChanged, &SequencePlayer::showHistogramChanged,
                         &SequencePlayer::compareChanged})
        connect(&player_, changed, this, &PlayerView::refreshOverlays);
    for (auto changed : {&SequencePlayer::indexChanged, &SequencePlayer::fpsChanged,
                         &SequencePlayer::playingChanged, &SequencePlayer::measuredFPSChanged,
                         &SequencePlayer::cacheChanged, &SequencePlayer::cacheBytesChanged,
                         &SequencePlayer::sequenceChanged, &SequencePlayer::layerChanged,
                         &SequencePlayer::lastErrorChanged})
        connect(&player_, changed, this, &PlayerView::refreshHud);
    // The count that cacheCountChanged compares with; taken here so that only later changes of the
    // cache count as changes.
    cacheCount_ = player_.cache().size();
    render();
    refreshHud();
    refreshOverlays();
}

QWidget* PlayerView::makeToolbar(WindowActions actions)
{
    auto* band = new ChromeBand(this);
    band->setFixedHeight(kToolbarHeight);
    auto* fill = new QHBoxLayout(band);
    fill->setContentsMargins(0, 0, 0, 0);
    toolbar_ = new PlayerToolbar(*this, std::move(actions), band);
    fill->addWidget(toolbar_);
    return band;
}

QWidget* PlayerView::makeTransport()
{
    auto* band = new ChromeBand(this);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);
    timeline_ = new Timeline(player_, band);
    transport_ = new TransportBar(player_, band);
    column->addWidget(timeline_);
    column->addWidget(transport_);
    return band;
}

void PlayerView::makeOverlays()
{
    // The boxes sit in the picture's corners and let the pointer through.
    auto* corners = new QGridLayout(canvas_);
    corners->setContentsMargins(kOverlayMargin, kOverlayMargin, kOverlayMargin, kOverlayMargin);
    hud_ = new PlayerHud(canvas_);
    histogramPanel_ = new HistogramPanel(canvas_);
    corners->addWidget(hud_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    corners->addWidget(histogramPanel_, 1, 1, Qt::AlignBottom | Qt::AlignRight);
    // The HUD's cell takes all spare width and height, which presses the histogram's cell into the
    // opposite corner.
    corners->setRowStretch(0, 1);
    corners->setColumnStretch(0, 1);
    wipeHandle_ = new WipeHandle(player_, *canvas_);
}

WindowLights& PlayerView::lights() const
{
    return toolbar_->lights();
}

void PlayerView::setZoom(double zoom, QSizeF pan)
{
    zoom_ = zoom;
    pan_ = pan;
    showZoom();
}

void PlayerView::fit()
{
    // Zero is the zoom that stands for fit. The pan keeps its last value here, while actualSize
    // sets it back to zero.
    zoom_ = 0;
    showZoom();
}

void PlayerView::actualSize()
{
    zoom_ = 1;
    pan_ = QSizeF(0, 0);
    showZoom();
}

void PlayerView::showZoom()
{
    canvas_->setZoom(zoom_, pan_);
}

void PlayerView::render()
{
    const FramePtr frame = player_.cache().value(player_.index());
    // lastRendered_ stays on the older frame too, which is how cacheCountChanged later notices
    // that the playhead's frame has not been drawn.
    if (!frame)
        return;
    ++renders_;
    const FramePtr frameB = player_.cacheB().value(player_.index());
    // Empty when no B frame is cached for this index. cacheBChanged then sees a difference as soon
    // as one is in, and draws again.
    lastRenderedB_ = frameB ? std::optional<QUrl>(frameB->url()) : std::nullopt;
    image_ = renderer_.render(frame, frameB.get(), player_);
    canvas_->setImage(image_.value_or(QImage()));
    const auto& exr = frame->exr();
    // A frame without OpenEXR data is shown with square pixels.
    canvas_->setPixelAspect(exr ? exr->pixelAspect : 1);
    lastRendered_ = frame->url();
    if (player_.showHistogram())
        setHistogram(SequencePlayer::histogram(*frame, kHistogramBins, player_.exposure()));
    // The pointer has not moved but the values under it may have: the same pixel is read again,
    // and the probe ends if the player gives none.
    if (probe_)
        probe_ = player_.probe(probe_->x, probe_->y);
    refreshHud();
    Q_EMIT rendered();
}

// Draws only when the playhead's frame is not the one on screen. With frame 12 shown, a frame 13
// decoded ahead raises the count but leaves the playhead's URL the same, so nothing is drawn; with
// frame 11 still shown and 12 just decoded, the URLs differ and render runs.
void PlayerView::cacheCountChanged()
{
    const qsizetype count = player_.cache().size();
    if (count == cacheCount_)
        return;
    cacheCount_ = count;
    const FramePtr frame = player_.cache().value(player_.index());
    const std::optional<QUrl> shown = frame ? std::optional<QUrl>(frame->url()) : std::nullopt;
    if (!image_ || shown != lastRendered_)
        render();
}

void PlayerView::cacheBChanged()
{
    // A comparison waiting for its B frame shows it as soon as it is in.
    if (player_.compare() == SequencePlayer::Compare::none || !image_)
        return;
    const FramePtr frameB = player_.cacheB().value(player_.index());
    // Comparing URLs draws a B frame once when it arrives, and not again at each further change of
    // that cache.
    if (frameB && lastRenderedB_ != frameB->url())
        render();
}

// render skips the histogram while the panel is hidden, so showing it has to compute one for the
// current frame. If that frame is not decoded yet, render does it later.
void PlayerView::histogramToggled(bool shown)
{
    if (!shown)
        return;
    if (const FramePtr frame = player_.cache().value(player_.index()))
        setHistogram(SequencePlayer::histogram(*frame, kHistogramBins, player_.exposure()));
}

void PlayerView::setHistogram(std::vector<std::vector<int>> histogram)
{
    histogram_ = std::move(histogram);
    histogramPanel_->setHistogram(histogram_);
}

void PlayerView::updateProbe(std::optional<QPoint> pixel)
{
    // No pixel clears the probe, and with it the probe's lines in the HUD.
    probe_ = pixel ? player_.probe(pixel->x(), pixel->y()) : std::nullopt;
    refreshHud();
}

void PlayerView::refreshHud()
{
    // A hidden HUD is brought up to date when it is shown again.
    if (player_.showHUD())
        hud_->setLines(HudLines::lines(player_, probe_));
}

void PlayerView::refreshOverlays()
{
    hud_->setVisible(player_.showHUD());
    histogramPanel_->setVisible(player_.showHistogram());
    wipeHandle_->setVisible(player_.compare() == SequencePlayer::Compare::wipe);
    refreshHud();
}

void PlayerView::toggleChannel(SequencePlayer::ChannelView channel)
{
    // Pressing the key of the channel already shown goes back to the full picture.
    player_.setChannel(player_.channel() == channel ? SequencePlayer::ChannelView::rgb : channel);
}

// Returns whether the key was used. Named keys are matched by their code first, and the letters
// after that by the text they type.
bool PlayerView::handleKey(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int step = shift ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Space:
        player_.playing() ? player_.stop() : player_.play(1);
        return true;
    case Qt::Key_Home:
        player_.seek(player_.inPoint());
        return true;
    case Qt::Key_End:
        player_.seek(player_.outPoint());
        return true;
    case Qt::Key_Left:
        // The target is not clamped here: Shift+Left at frame 4 hands seek -6.
        player_.seek(player_.index() - step);
        return true;
    case Qt::Key_Right:
        player_.seek(player_.index() + step);
        return true;
    case Qt::Key_Down:
        // Held to the range of the toolbar's slider before it is written: a step down from -9.8
        // gives -10 and not -10.3.
        player_.setExposure(std::max(player_.exposure() - kExposureStep, -kExposureLimit));
        return true;
    case Qt::Key_Up:
        player_.setExposure(std::min(player_.exposure() + kExposureStep, kExposureLimit));
        return true;
    default:
        break;
    }
    // The character without modifiers, as the keys' letters are meant.
    const QString key = event->text().toLower();
    using Channel = SequencePlayer::ChannelView;
    // The text was made lower case, so Shift and Caps Lock do not matter for letters. A key that
    // types nothing matches none of these and ends in false.
    if (key == u"i")
        player_.markIn();
    else if (key == u"o")
        player_.markOut();
    else if (key == u"j")
        player_.play(-1);
    else if (key == u"k")
        player_.stop();
    else if (key == u"l")
        player_.play(1);
    else if (key == u"f")
        fit();
    else if (key == u"1")
        actualSize();
    else if (key == u"r")
        toggleChannel(Channel::red);
    else if (key == u"g")
        toggleChannel(Channel::green);
    else if (key == u"b")
        toggleChannel(Channel::blue);
    else if (key == u"a")
        toggleChannel(Channel::alpha);
    else if (key == u"c")
        player_.setChannel(Channel::rgb);
    else if (key == u"h")
        player_.setShowHUD(!player_.showHUD());
    else if (key == u"e") {
        player_.setExposure(0);
        player_.setGamma(1);
    } else
        return false;
    return true;
}

void PlayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::base().resolve());
    const double radius = WindowCorners::cornerRadius(Theme::resolved().style);
    painter.setPen(QPen(Theme::stroke().resolve(), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen one pixel wide is centred on its path. The half pixel inset puts the line on whole
    // pixels inside the widget: at a width of 720 it runs from 0.5 to 719.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tarnwick
