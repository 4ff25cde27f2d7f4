#include "ui/player/PlayerView.h"

#include "core/theme/ThemeRoles.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/chrome/WindowLights.h"
#include "ui/kit/ThemeText.h"
#include "ui/player/FrameCanvas.h"
#include "ui/player/Timeline.h"
#include "ui/player/TransportBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

namespace {

constexpr double kExposureStep = 0.5;
constexpr double kExposureLimit = 10;

// A band on the theme's chrome colour.
class ChromeBand : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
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
    stack->addWidget(makeToolbar(std::move(actions)));
    canvas_ = new FrameCanvas(this);
    canvas_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    canvas_->setKeyHandler([this](QKeyEvent* event) { return handleKey(event); });
    connect(canvas_, &FrameCanvas::zoomed, this, [this](double zoom, QSizeF pan) {
        zoom_ = zoom;
        pan_ = pan;
    });
    connect(canvas_, &FrameCanvas::probed, this, &PlayerView::updateProbe);
    stack->addWidget(canvas_, 1);
    stack->addWidget(makeTransport());

    for (auto changed : {&SequencePlayer::indexChanged, &SequencePlayer::exposureChanged, &SequencePlayer::gammaChanged,
                         &SequencePlayer::wipeChanged, &SequencePlayer::channelChanged,
                         &SequencePlayer::transformChanged, &SequencePlayer::compareChanged})
        connect(&player_, changed, this, &PlayerView::render);
    connect(&player_, &SequencePlayer::cacheChanged, this, &PlayerView::cacheCountChanged);
    connect(&player_, &SequencePlayer::showHistogramChanged, this,
            [this] { histogramToggled(player_.showHistogram()); });
    connect(&player_, &SequencePlayer::sequenceChanged, this,
            [this] { title_->setText(player_.sequence().displayName()); });
    cacheCount_ = player_.cache().size();
    render();
}

QWidget* PlayerView::makeToolbar(WindowActions actions)
{
    toolbar_ = new ChromeBand(this);
    toolbar_->setFixedHeight(kToolbarHeight);
    auto* row = new QHBoxLayout(toolbar_);
    row->setContentsMargins(12 + 7, 0, 12, 0);
    row->setSpacing(10);
    lights_ = new WindowLights(std::move(actions.close), std::move(actions.minimize), std::move(actions.zoom),
                               toolbar_);
    row->addWidget(lights_);
    row->addSpacing(14);
    ThemeText::Style style;
    style.size = 13;
    style.weight = QFont::DemiBold;
    style.tracking = true;
    style.elide = Qt::ElideMiddle;
    // The name is the files', shown as it is.
    title_ = new ThemeText(style, player_.sequence().displayName(), toolbar_);
    row->addWidget(title_);
    auto* drag = new WindowDragArea(toolbar_);
    drag->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(drag, 1);
    return toolbar_;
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

void PlayerView::setZoom(double zoom, QSizeF pan)
{
    zoom_ = zoom;
    pan_ = pan;
    showZoom();
}

void PlayerView::showZoom()
{
    canvas_->setZoom(zoom_, pan_);
}

void PlayerView::render()
{
    const FramePtr frame = player_.cache().value(player_.index());
    if (!frame)
        return;
    ++renders_;
    const FramePtr frameB = player_.cacheB().value(player_.index());
    image_ = renderer_.render(*frame, frameB.get(), player_);
    canvas_->setImage(image_.value_or(QImage()));
    const auto& exr = frame->exr();
    canvas_->setPixelAspect(exr ? exr->pixelAspect : 1);
    lastRendered_ = frame->url();
    if (player_.showHistogram())
        histogram_ = SequencePlayer::histogram(*frame, kHistogramBins, player_.exposure());
    if (probe_)
        probe_ = player_.probe(probe_->x, probe_->y);
    Q_EMIT rendered();
}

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

void PlayerView::histogramToggled(bool shown)
{
    if (!shown)
        return;
    if (const FramePtr frame = player_.cache().value(player_.index()))
        histogram_ = SequencePlayer::histogram(*frame, kHistogramBins, player_.exposure());
}

void PlayerView::updateProbe(std::optional<QPoint> pixel)
{
    probe_ = pixel ? player_.probe(pixel->x(), pixel->y()) : std::nullopt;
}

void PlayerView::toggleChannel(SequencePlayer::ChannelView channel)
{
    player_.setChannel(player_.channel() == channel ? SequencePlayer::ChannelView::rgb : channel);
}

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
        player_.seek(player_.index() - step);
        return true;
    case Qt::Key_Right:
        player_.seek(player_.index() + step);
        return true;
    case Qt::Key_Down:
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
    else if (key == u"f") {
        zoom_ = 0;
        showZoom();
    } else if (key == u"1") {
        zoom_ = 1;
        pan_ = QSizeF(0, 0);
        showZoom();
    } else if (key == u"r")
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
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tarnwick
