/*
 * Shows a preview player's frames on a black stage, with a play button, a scrubber and the time
 * below. The playback state lives in the player: the controls call play, pause or seek on it, and
 * its signals bring the show methods, which copy its state into the widgets. player_ turns null
 * when the player is destroyed, so it is tested before use, and the show methods then fall back to
 * zero times and an empty picture.
 */
#include "ui/studio/StudioPlayerView.h"

#include "core/theme/ThemeRoles.h"
#include "media/player/StudioPreviewPlayer.h"
#include "platform/text/Localization.h"
#include "ui/kit/FittedPicture.h"
#include "ui/kit/RoundPlayButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/studio/StudioSheetState.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

// The shortest range the slider spans, so an empty item still draws one.
constexpr double kLeastRange = 0.1;

// The video's stage: black around the picture, as a player letterboxes.
class Stage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

} // namespace

StudioPlayerView::StudioPlayerView(StudioPreviewPlayer* player, QWidget* parent) : QWidget(parent)
{
    auto* stage = new Stage(this);
    stage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stage->setMinimumSize(160, 90);
    picture_ = new FittedPicture(stage);
    auto* stageLayout = new QVBoxLayout(stage);
    stageLayout->setContentsMargins(0, 0, 0, 0);
    stageLayout->addWidget(picture_);

    play_ = new RoundPlayButton(this);
    play_->setAccessibleName(localized(u"Play"_s));
    connect(play_, &QAbstractButton::clicked, this, &StudioPlayerView::togglePlay);

    // The slider gets functions rather than a value: one reads the player's time, the other seeks.
    // After a seek the time text is refreshed at once instead of waiting for the player's signal.
    scrubber_ = new ThemeSlider(
        ThemeSlider::Binding{[this] { return player_ ? player_->currentTime() : 0.0; },
                             [this](double seconds) {
                                 if (player_)
                                     player_->seek(seconds);
                                 showTime();
                             }},
        0, kLeastRange, std::nullopt, ThemeSlider::Marks::none(),
        [this](bool dragging) {
            if (!player_)
                return;
            if (dragging) {
                // The rate must be read before pause(), or the drag would forget that the player
                // was running.
                resumeAfterDrag_ = player_->rate() > 0;
                player_->pause();
            } else if (resumeAfterDrag_) {
                // Cleared before playing on, so that a later drag starts from a fresh state.
                resumeAfterDrag_ = false;
                player_->play();
            }
        },
        signalOrange(), this);
    scrubber_->setAccessibleName(localized(u"Position"_s));
    scrubber_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The ink is a function, so the theme's colour is looked up when asked for and not fixed at
    // construction.
    time_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}, {}, this);
    note_ = new ThemeText(
        {.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true}, {}, this);
    // Hidden by hand because setPlayer() returns early for a null player, and showNote() would
    // then not run.
    note_->hide();

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    controls->addWidget(play_);
    controls->addWidget(scrubber_, 1);
    controls->addWidget(time_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(stage, 1);
    column->addLayout(controls);
    column->addWidget(note_);

    setPlayer(player);
}

StudioPlayerView::~StudioPlayerView() = default;

void StudioPlayerView::setPlayer(StudioPreviewPlayer* player)
{
    if (player == player_)
        return;
    // Without this the former player, if still alive, would go on driving the view.
    if (player_)
        disconnect(player_, nullptr, this, nullptr);
    player_ = player;
    if (player_) {
        connect(player_, &StudioPreviewPlayer::frameChanged, this, &StudioPlayerView::showFrame);
        connect(player_, &StudioPreviewPlayer::timeChanged, this, &StudioPlayerView::showTime);
        connect(player_, &StudioPreviewPlayer::rateChanged, this, &StudioPlayerView::showRate);
        connect(player_, &StudioPreviewPlayer::currentItemChanged, this, &StudioPlayerView::showItem);
        connect(player_, &StudioPreviewPlayer::soundNoteChanged, this, &StudioPlayerView::showNote);
    }
    // The signals tell of later changes only, so the new player's present state is fetched once
    // here. The time needs no call of its own, as showItem() refreshes it.
    showItem();
    showFrame();
    showRate();
    showNote();
}

void StudioPlayerView::showFrame()
{
    picture_->setPicture(player_ ? player_->currentFrame() : QImage());
    showTime();
}

void StudioPlayerView::showItem()
{
    const double length = player_ && player_->currentItem() ? player_->currentItem()->duration() : 0.0;
    // A length of 0 gives the range 0 to 0.1, a length of 12.5 gives 0 to 12.5.
    scrubber_->setRange(0, std::max(length, kLeastRange));
    showTime();
}

void StudioPlayerView::showTime()
{
    const double length = player_ && player_->currentItem() ? player_->currentItem()->duration() : 0.0;
    const double now = player_ ? player_->currentTime() : 0.0;
    // The text uses the item's real length, not the slider's widened range. Four seconds into an
    // item of seven reads "0:04 / 0:07".
    time_->setText(StudioSheetState::clockText(now) + u" / "_s + StudioSheetState::clockText(length));
    // The slider reads its position through its binding, so it needs a repaint to follow the
    // player.
    scrubber_->update();
}

void StudioPlayerView::showRate()
{
    const bool playing = player_ && player_->rate() > 0;
    play_->setShowsPause(playing);
    // The name tells what a press will do, so it is the opposite of the current state.
    play_->setAccessibleName(playing ? localized(u"Pause"_s) : localized(u"Play"_s));
    showTime();
}

void StudioPlayerView::showNote()
{
    const std::optional<QString> note = player_ ? player_->soundNote() : std::nullopt;
    note_->setText(note.value_or(QString()));
    // Visibility depends on whether there is a note, not on its text: an empty one would still be
    // shown.
    note_->setVisible(note.has_value());
}

void StudioPlayerView::togglePlay()
{
    if (!player_)
        return;
    // The player's rate decides, not the button's look, which changes only when rateChanged
    // reaches showRate().
    if (player_->rate() > 0)
        player_->pause();
    else
        player_->play();
}

} // namespace tarnwick
