/*
 * Plays one video at a time in a single tool window that is built once and then reused. Each open
 * makes a fresh QMediaPlayer, connects its signals to the slider and the play button, and sends
 * its frames through one video sink into the picture. Closing or hiding the window runs stop,
 * which lets the player go and keeps the window. The pointer player_ ties this together: it is
 * null while nothing is open, and the player's duration, position and state handlers compare their
 * own player with it, so late signals from a replaced player change nothing.
 */
#include "ui/media/MomentPlayer.h"

#include "core/theme/ThemeRoles.h"
#include "platform/audio/MediaAudioPlayer.h"
#include "platform/text/Localization.h"
#include "ui/kit/FittedPicture.h"
#include "ui/preview/FloatingWindows.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>

namespace tarnwick {
namespace {

// A frame step at the usual rates.
constexpr qint64 kFrameStep = 40;

// The window: closing it stops the player, wherever the close came from.
class MomentPanel : public QWidget {
public:
    // Without a parent the panel is a top-level window. The callback runs from both event handlers
    // below, so it must bear being called twice for one closing.
    explicit MomentPanel(std::function<void()> closing) : QWidget(nullptr, Qt::Tool), closing_(std::move(closing)) {}

protected:
    // Closing a visible window also hides it, so hideEvent follows with a second call, which finds
    // player_ already null and returns.
    void closeEvent(QCloseEvent* event) override
    {
        closing_();
        QWidget::closeEvent(event);
    }
    // A plain hide() sends no close event, so without this handler the sound would go on behind a
    // hidden window.
    void hideEvent(QHideEvent* event) override
    {
        closing_();
        QWidget::hideEvent(event);
    }

private:
    std::function<void()> closing_;
};

// The button's text is only a symbol, so the translated tip doubles as the name a screen reader
// speaks.
QToolButton* controlButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(localized(tip));
    button->setAccessibleName(localized(tip));
    button->setAutoRaise(true);
    return button;
}

} // namespace

MomentPlayer& MomentPlayer::shared()
{
    // Held through a plain pointer, so no static destructor tears the player and its widgets down
    // after QApplication has ended.
    static auto* player = new MomentPlayer;
    return *player;
}

// Defined here because turning the QPointer into a QMediaPlayer* needs the complete type, which
// the header only declares.
QMediaPlayer* MomentPlayer::player() const
{
    return player_;
}

QString MomentPlayer::momentTime(double seconds)
{
    // The finite test has to come before the cast, since converting infinity or NaN to an integer
    // is undefined. The fraction is cut off, not rounded: 75.9 becomes 75 and reads "1:15".
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString MomentPlayer::title(const QUrl& url, std::optional<double> seconds)
{
    const QString name = url.fileName();
    return seconds ? name + QStringLiteral("  ·  ") + momentTime(*seconds) : name;
}

// Builds the window and sets picture_, sink_, play_ and position_, which are children of the panel
// and live as long as it does. open calls this before it touches any of them.
void MomentPlayer::makePanel()
{
    auto* panel = new MomentPanel([this] { stop(); });
    // The window has to survive its own closing, because the next open reuses it together with the
    // plain pointers to its children.
    panel->setAttribute(Qt::WA_DeleteOnClose, false);
    panel->resize(kWidth, kHeight);
    panel->setMinimumSize(kMinimumWidth, kMinimumHeight);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);

    picture_ = new FittedPicture(panel);
    sink_ = new QVideoSink(panel);
    connect(sink_, &QVideoSink::videoFrameChanged, panel, [this](const QVideoFrame& frame) {
        picture_->setPicture(frame.toImage());
    });

    auto* back = controlButton(QStringLiteral("◀︎"), QStringLiteral("One frame back"), panel);
    play_ = controlButton(QStringLiteral("▶︎"), QStringLiteral("Play"), panel);
    auto* forward = controlButton(QStringLiteral("▶︎|"), QStringLiteral("One frame forward"), panel);
    position_ = new QSlider(Qt::Horizontal, panel);
    // Pausing first keeps playback from running on past the frame that was stepped to. A step back
    // from 20 ms would land at -20, so the target is held at 0.
    const auto step = [this](qint64 by) {
        if (player_) {
            player_->pause();
            player_->setPosition(std::max<qint64>(0, player_->position() + by));
        }
    };
    connect(back, &QAbstractButton::clicked, panel, [step] { step(-kFrameStep); });
    connect(forward, &QAbstractButton::clicked, panel, [step] { step(kFrameStep); });
    connect(play_, &QAbstractButton::clicked, panel, [this] {
        if (!player_)
            return;
        if (player_->playbackState() == QMediaPlayer::PlayingState)
            player_->pause();
        else
            player_->play();
    });
    // sliderMoved comes only from the user's dragging, not from setValue, so showPosition can move
    // the slider without causing a seek.
    connect(position_, &QSlider::sliderMoved, panel, [this](int value) {
        if (player_)
            player_->setPosition(value);
    });

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(10, 4, 10, 8);
    controls->addWidget(back);
    controls->addWidget(play_);
    controls->addWidget(forward);
    controls->addWidget(position_, 1);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(picture_, 1);
    column->addLayout(controls);
    panel_ = panel;
}

void MomentPlayer::open(const QUrl& url, std::optional<double> seconds)
{
    closeFloatingWindows(FloatingWindowKind::momentPlayer, nullptr);
    // Before the panel's video sink, which already picks the backend.
    useFfmpegMediaBackend();
    if (!panel_)
        makePanel();
    // The old player goes once control is back in the event loop; until then its signals fail the
    // comparison with player_ in the handlers below.
    if (player_)
        player_->deleteLater();
    auto* player = new QMediaPlayer(panel_);
    // Without an output device Qt's sink would fail on every buffer.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        player->setAudioOutput(new QAudioOutput(player));
    player->setVideoOutput(sink_);
    // Seconds become whole milliseconds, so 75.25 gives 75250. A missing, negative or non-finite
    // time gives 0, which means no seek below.
    moment_ = seconds && std::isfinite(*seconds) && *seconds > 0 ? qint64(std::llround(*seconds * 1000)) : 0;
    // The slider counts milliseconds in an int, so longer durations are capped at INT_MAX, a
    // little under 25 days.
    connect(player, &QMediaPlayer::durationChanged, panel_, [this, player](qint64 duration) {
        if (player == player_)
            position_->setRange(0, int(std::min<qint64>(duration, INT_MAX)));
    });
    connect(player, &QMediaPlayer::positionChanged, panel_, [this, player] {
        if (player == player_)
            showPosition();
    });
    connect(player, &QMediaPlayer::playbackStateChanged, panel_, [this, player] {
        if (player == player_)
            showPosition();
    });
    // The file opens in the background; the moment is sought once it is there.
    const qint64 moment = moment_;
    // The moment is captured by value, so a later open that changes moment_ cannot redirect this
    // player's seek.
    connect(player, &QMediaPlayer::mediaStatusChanged, panel_, [player, moment](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia && moment > 0)
            player->setPosition(moment);
    });
    // Set before the source, so that signals sent while the source is being set already pass the
    // handlers' comparison.
    player_ = player;
    player->setSource(url);
    if (moment > 0)
        player->setPosition(moment);
    panel_->setWindowTitle(title(url, seconds));
    // Only a hidden window is sized and centred; one on screen stays where the user put it. The
    // size is settled first because the offset is half the panel's current size, (400, 240) at 800
    // × 480.
    if (!panel_->isVisible()) {
        panel_->resize(kWidth, kHeight);
        fitToScreen(*panel_);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            panel_->move(screen->availableGeometry().center() - QPoint(panel_->width() / 2, panel_->height() / 2));
        panel_->show();
    }
    panel_->raise();
    panel_->activateWindow();
    showPosition();
}

void MomentPlayer::stop()
{
    if (!player_)
        return;
    QMediaPlayer* player = player_;
    // Cleared before pause, whose state change would otherwise reach showPosition, and so that a
    // nested stop returns at once.
    player_ = nullptr;
    player->pause();
    // The cast picks the sink overload, as a bare nullptr would be ambiguous. Detaching keeps
    // further frames of this player out of the shared sink.
    player->setVideoOutput(static_cast<QVideoSink*>(nullptr));
    player->deleteLater();
}

void MomentPlayer::showPosition()
{
    const bool playing = player_ && player_->playbackState() == QMediaPlayer::PlayingState;
    play_->setText(playing ? QStringLiteral("❚❚") : QStringLiteral("▶︎"));
    play_->setToolTip(localized(playing ? QStringLiteral("Pause") : QStringLiteral("Play")));
    // While the user holds the handle it is left alone, or playback would pull it away from the
    // mouse.
    if (player_ && !position_->isSliderDown())
        position_->setValue(int(std::min<qint64>(player_->position(), INT_MAX)));
}

} // namespace tarnwick
