/*
 * Keeps a row of playback controls and labels in step with one SequencePlayer. The click and
 * selection handlers only call the player; its signals then run refresh, which reads the whole
 * state back, so changes made elsewhere, such as by a key, show up the same way. The label texts
 * come from static functions that need a player but no bar.
 */
#include "ui/player/TransportBar.h"

#include "core/theme/ThemeRoles.h"
#include "media/player/SequencePlayer.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemeText.h"
#include "ui/player/PlayerButtons.h"
#include "ui/menus/ThemedPicker.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>

namespace tarnwick {

namespace {

// The orange of counts that ask for attention.
const QColor kOrange = QColor::fromRgbF(1.0F, 79.0F / 255, 24.0F / 255);

// Makes a label without words; refresh fills it in. The ink is a function rather than a colour, so
// a theme colour is resolved when the function is called, not fixed when the label is made.
ThemeText* text(double size, ThemeText::Face face, std::function<QColor()> ink, QWidget* parent)
{
    ThemeText::Style style;
    style.size = size;
    style.face = face;
    style.tracking = true;
    style.ink = std::move(ink);
    return new ThemeText(style, {}, parent);
}

} // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// constructor makes the rate picker's options from it, in this order.
const QList<double>& TransportBar::rates()
{
    static const QList<double> offered{23.976, 24, 25, 29.97, 30, 48, 50, 60};
    return offered;
}

TransportBar::TransportBar(SequencePlayer& player, QWidget* parent) : QWidget(parent), player_(player)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    // Each option carries its loop mode as an int: the handler below casts it back to the enum,
    // and refresh selects by the same int.
    QList<ThemedPicker::Option> loops;
    for (SequencePlayer::Loop loop : SequencePlayer::allLoops())
        loops.append({QVariant::fromValue(int(loop)), SequencePlayer::rawValue(loop)});
    loop_ = new ThemedPicker(loops, int(player_.loop()), this);
    loop_->setFieldWidth(100);
    connect(loop_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { player_.setLoop(SequencePlayer::Loop(value.toInt())); });
    row->addWidget(loop_);

    auto* start = PlayerButtons::symbol(QStringLiteral("backward.end.fill"), QStringLiteral("Start (Home)"), this);
    // Goes to the in point, which need not be the first frame: with the range marked from index 10
    // to 20, this seeks 10 and the End button 20.
    connect(start, &QToolButton::clicked, this, [this] { player_.seek(player_.inPoint()); });
    auto* previous = PlayerButtons::symbol(QStringLiteral("backward.frame.fill"), QStringLiteral("Previous frame (←)"), this);
    // Steps from the index at the time of the click. On the first frame this asks for -1 and
    // relies on the player to clamp it.
    connect(previous, &QToolButton::clicked, this, [this] { player_.seek(player_.index() - 1); });
    play_ = PlayerButtons::symbol(QStringLiteral("play.fill"), QStringLiteral("Play/Pause (Space)"), this);
    play_->setFixedWidth(28);
    // The player's state is read at each click, so one button both starts and stops. Its symbol is
    // not touched here; refresh swaps it when playingChanged arrives.
    connect(play_, &QToolButton::clicked, this, [this] { player_.playing() ? player_.stop() : player_.play(1); });
    auto* next = PlayerButtons::symbol(QStringLiteral("forward.frame.fill"), QStringLiteral("Next frame (→)"), this);
    connect(next, &QToolButton::clicked, this, [this] { player_.seek(player_.index() + 1); });
    auto* end = PlayerButtons::symbol(QStringLiteral("forward.end.fill"), QStringLiteral("End (End)"), this);
    connect(end, &QToolButton::clicked, this, [this] { player_.seek(player_.outPoint()); });
    auto* markIn = PlayerButtons::titled(QStringLiteral("In"), QStringLiteral("Set in point (I)"), this);
    connect(markIn, &QToolButton::clicked, this, [this] { player_.markIn(); });
    auto* markOut = PlayerButtons::titled(QStringLiteral("Out"), QStringLiteral("Set out point (O)"), this);
    connect(markOut, &QToolButton::clicked, this, [this] { player_.markOut(); });
    auto* reset = PlayerButtons::titled(QStringLiteral("Reset"), {}, this);
    connect(reset, &QToolButton::clicked, this, [this] { player_.resetInOut(); });
    // The order of this list is the order of the buttons from left to right.
    for (QWidget* widget : {static_cast<QWidget*>(start), static_cast<QWidget*>(previous),
                            static_cast<QWidget*>(play_), static_cast<QWidget*>(next), static_cast<QWidget*>(end),
                            static_cast<QWidget*>(markIn), static_cast<QWidget*>(markOut),
                            static_cast<QWidget*>(reset)})
        row->addWidget(widget);
    // Takes up the spare width, which keeps the buttons at the left and the labels and the rate
    // picker at the right.
    row->addStretch(1);

    number_ = text(13, ThemeText::Face::content, {}, this);
    range_ = text(11, ThemeText::Face::interface, [] { return Theme::textDim().resolve(); }, this);
    timecode_ = text(13, ThemeText::Face::content, {}, this);
    row->addWidget(number_);
    row->addWidget(range_);
    row->addWidget(timecode_);

    QList<ThemedPicker::Option> offered;
    // %g drops trailing zeros, so 24 reads "24 fps" while 23.976 keeps its decimals. The option's
    // value is the double itself, not the title.
    for (double rate : rates())
        offered.append({rate, QString::asprintf("%g fps", rate)});
    rate_ = new ThemedPicker(offered, player_.fps(), this);
    rate_->setFieldWidth(100);
    connect(rate_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { player_.setFps(value.toDouble()); });
    row->addWidget(rate_);
    missing_ = text(11, ThemeText::Face::interface, [] { return kOrange; }, this);
    row->addWidget(missing_);

    // The loop variable has a single type, so a signal added here must have the same signature as
    // the others.
    for (auto changed : {&SequencePlayer::indexChanged, &SequencePlayer::fpsChanged, &SequencePlayer::sequenceChanged,
                         &SequencePlayer::playingChanged, &SequencePlayer::loopChanged})
        connect(&player_, changed, this, &TransportBar::refresh);
    // No signal has arrived yet, so the first state is filled in directly.
    refresh();
}

QString TransportBar::frameNumberText(const SequencePlayer& player)
{
    // Reads 0 while the player has no current frame number.
    return localizedNumbers(QStringLiteral("%lld"), {player.currentFrameNumber().value_or(0)});
}

QString TransportBar::rangeText(const SequencePlayer& player)
{
    const QList<qint64>& frames = player.sequence().frames;
    // first and last must not be called on an empty list, so an empty sequence reads "/ 0–0".
    return localizedNumbers(QStringLiteral("/ %lld–%lld"),
                            {frames.isEmpty() ? 0 : frames.first(), frames.isEmpty() ? 0 : frames.last()});
}

QString TransportBar::timecodeText(const SequencePlayer& player)
{
    const double fps = player.fps();
    // The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
    // get through.
    if (!std::isfinite(fps) || fps <= 0)
        return QStringLiteral("—");
    // Counts from the index, not the frame number: a sequence whose first frame is 1001 still
    // starts at index 0.
    return SequencePlayer::timecode(player.index(), fps);
}

QString TransportBar::missingText(const SequencePlayer& player)
{
    const qint64 missing = player.sequence().missingCount();
    // The empty string also tells refresh to hide the label.
    return missing > 0 ? localizedNumbers(QStringLiteral("%lld missing"), {missing}) : QString();
}

QToolButton* TransportBar::button(const QString& symbolOrTitle) const
{
    // Matches the object name among the bar's direct children, and gives null when no button has
    // that name.
    return findChild<QToolButton*>(symbolOrTitle, Qt::FindDirectChildrenOnly);
}

void TransportBar::refresh()
{
    loop_->setSelection(int(player_.loop()));
    rate_->setSelection(player_.fps());
    // The symbol shows what a click will do, not the current state: pause while playing.
    const QString symbol = player_.playing() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
    PlayerButtons::setSymbol(*play_, symbol);
    number_->setText(frameNumberText(player_));
    range_->setText(rangeText(player_));
    timecode_->setText(timecodeText(player_));
    const QString missing = missingText(player_);
    missing_->setText(missing);
    // A hidden label takes no room in the layout, so no gap is left at the row's end.
    missing_->setVisible(!missing.isEmpty());
}

} // namespace tarnwick
