/*
 * Plays one audio file in a pane and keeps a player only while the pane is shown. A show calls
 * `load`, which makes a player and opens the file; the player's `opened` signal then either starts
 * playback and builds the controls, or marks the file as failed. While it is open, a timer copies
 * the player's time and state into `position_` and `playing_`, from which the slider, the time
 * text and the button are fed. Hiding and destruction both go through `close`, so the next show
 * begins with a new player, unless `failed_` is set.
 */
#include "ui/kit/AudioPreview.h"

#include "core/theme/ThemeRoles.h"
#include "platform/audio/MediaAudioPlayer.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/RoundPlayButton.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {

AudioPreview::AudioPreview(const QUrl& url, QWidget* parent)
    : AudioPreview(url, [] { return std::make_unique<MediaAudioPlayer>(); }, parent)
{
}

// The player comes from a factory because a new one is needed each time the preview is shown again
// after being hidden.
AudioPreview::AudioPreview(const QUrl& url, MakePlayer makePlayer, QWidget* parent)
    : QWidget(parent)
    , url_(url)
    , makePlayer_(std::move(makePlayer))
    , symbol_(new GlyphImage(QStringLiteral("waveform"), 54, Theme::accent(), this))
    , name_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .wraps = true}, url.fileName(),
                          this))
    , failure_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                              .wraps = true},
                             {}, this))
    , controlsArea_(new QWidget(this))
    , tick_(new QTimer(this))
{
    name_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // At most two lines of the name.
    name_->setMaximumHeight(int(std::ceil(2 * QFontMetricsF(name_->styledFont()).lineSpacing())));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->hide();
    auto* area = new QVBoxLayout(controlsArea_);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(16);
    controlsArea_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(symbol_, 0, Qt::AlignHCenter);
    column->addWidget(name_);
    column->addWidget(failure_);
    column->addWidget(controlsArea_);
    column->addStretch(1);

    tick_->setInterval(kTickMilliseconds);
    tick_->setTimerType(Qt::PreciseTimer);
    connect(tick_, &QTimer::timeout, this, [this] { tick(); });
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Space), QKeySequence(Qt::SHIFT | Qt::Key_Space)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        // A window shortcut answers wherever the focus is in the window, so these stay off until a
        // file is open, and `close` turns them off again.
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, this, [this] { togglePlay(); });
        shortcuts_.append(shortcut);
    }
}

AudioPreview::~AudioPreview()
{
    // Run here, while the timer, the shortcuts and the controls area still exist: the base class
    // deletes child widgets only after this body.
    close(Drop::now);
}

QString AudioPreview::timeText(double seconds)
{
    // Fractions are cut, not rounded, and anything negative, infinite or not a number counts as 0.
    // So 125.9 gives 2:05, NaN gives 0:00, and 3725 gives 62:05, since minutes do not roll over
    // into hours.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::trunc(seconds)) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

void AudioPreview::showEvent(QShowEvent* event)
{
    failure_->setText(localized(QStringLiteral("This computer can't play this file.")));
    QWidget::showEvent(event);
    load();
}

void AudioPreview::hideEvent(QHideEvent* event)
{
    close(Drop::now);
    QWidget::hideEvent(event);
}

void AudioPreview::load()
{
    // A second show without a hide between keeps the running player, and a file marked as failed
    // is not tried again.
    if (player_ || failed_)
        return;
    player_ = makePlayer_();
    // Connected before `open`, so that an answer given during that call is not missed.
    connect(player_.get(), &AudioPlayer::opened, this, [this](bool playable) { opened(playable); });
    tick_->start();
    player_->open(url_);
}

void AudioPreview::opened(bool playable)
{
    if (!playable) {
        failed_ = true;
        // Told by the player itself, from inside its own signal.
        close(Drop::later);
        failure_->show();
        return;
    }
    player_->play();
    open_ = true;
    playing_ = true;
    position_ = player_->currentTime();
    // Comes after `playing_` and `position_` are set, because the new slider, time text and button
    // take their first state from them.
    buildControls();
    for (QShortcut* shortcut : std::as_const(shortcuts_))
        shortcut->setEnabled(true);
}

void AudioPreview::close(Drop drop)
{
    // May run more than once, for example on hiding and again on destruction; with no player left,
    // the remaining steps change nothing further.
    tick_->stop();
    for (QShortcut* shortcut : std::as_const(shortcuts_))
        shortcut->setEnabled(false);
    if (player_) {
        // The player's answer must not come back to a preview that left.
        disconnect(player_.get(), nullptr, this, nullptr);
        player_->stop();
        // Deleting the player inside its own signal would return into a destroyed object, so that
        // case gives it up to the event loop. Either way `player_` is empty at once, and a later
        // `load` can make a new one.
        if (drop == Drop::later)
            player_.release()->deleteLater();
        else
            player_.reset();
    }
    open_ = false;
    dropControls();
}

void AudioPreview::togglePlay()
{
    // `open_` is set in the same call that builds the controls and cleared in the one that drops
    // them, so this test also guards the use of `button_`.
    if (!player_ || !open_)
        return;
    if (player_->isPlaying())
        player_->pause();
    else
        player_->play();
    // Asked of the player instead of assumed, so the button stays truthful if `play` or `pause`
    // had no effect.
    playing_ = player_->isPlaying();
    button_->setShowsPause(playing_);
}

void AudioPreview::tick()
{
    // The timer already runs while the file is being opened; those early ticks have nothing to
    // show and end here.
    if (!player_ || !open_)
        return;
    position_ = player_->currentTime();
    // Polling also catches a player that stops without a click, at the end of the file for
    // instance, and turns the button back.
    playing_ = player_->isPlaying();
    button_->setShowsPause(playing_);
    showPosition();
}

void AudioPreview::showPosition()
{
    elapsed_->setText(timeText(position_));
    // The slider fetches `position_` through its binding, so a repaint is enough to move it.
    slider_->update();
}

void AudioPreview::buildControls()
{
    // Clears an earlier set first, so building twice cannot leave two rows of controls in the
    // area.
    dropControls();
    auto* controls = new QWidget(controlsArea_);
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The slider reads `position_` and not the player, which lets a drag show at once, without
    // waiting for the seek or the next tick. A duration shorter than `kLeastRange` gives way to it
    // as the end of the range.
    slider_ = new ThemeSlider(ThemeSlider::Binding{[this] { return position_; },
                                                   [this](double seconds) {
                                                       position_ = seconds;
                                                       if (player_)
                                                           player_->setCurrentTime(seconds);
                                                       showPosition();
                                                   }},
                              0, std::max(player_->duration(), kLeastRange), std::nullopt, ThemeSlider::Marks::none(),
                              [](bool) {}, std::nullopt, controls);
    slider_->setMaximumWidth(kSliderWidth);
    slider_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As wide as the pane allows up to its cap, centred.
    auto* sliderRow = new QHBoxLayout;
    // With stretch 0 beside the slider's 1, the outer spaces get room only once the slider has
    // reached its maximum width.
    sliderRow->addStretch(0);
    sliderRow->addWidget(slider_, 1);
    sliderRow->addStretch(0);
    column->addLayout(sliderRow);

    const ThemeText::Style times{.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }};
    elapsed_ = new ThemeText(times, timeText(position_), controls);
    // Written once, from the duration known at opening; ticks refresh the elapsed time only.
    total_ = new ThemeText(times, timeText(player_->duration()), controls);
    button_ = new RoundPlayButton(controls);
    button_->setShowsPause(playing_);
    button_->setAccessibleName(localized(QStringLiteral("Play or pause")));
    connect(button_, &QAbstractButton::clicked, this, [this] { togglePlay(); });
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addStretch(1);
    row->addWidget(elapsed_, 0, Qt::AlignVCenter);
    row->addWidget(button_, 0, Qt::AlignVCenter);
    row->addWidget(total_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    // Everything built above has `controls` as its parent, so removing this one widget takes the
    // whole set away.
    controlsArea_->layout()->addWidget(controls);
    controls_ = controls;
    controlsArea_->show();
}

void AudioPreview::dropControls()
{
    if (controls_)
        delete controls_;
    // These four were children of the deleted widget; clearing them leaves no pointer to a
    // destroyed object until `buildControls` fills them again.
    slider_ = nullptr;
    button_ = nullptr;
    elapsed_ = nullptr;
    total_ = nullptr;
    controlsArea_->hide();
}

} // namespace tarnwick
