/*
 * Shows a running recording: the elapsed time and a level bar for each recorded side. Two inputs
 * drive it: a one-second timer and the recorder's start time signal both rewrite the time, and its
 * levels signal passes new values to the rows. A level row clamps its value and hands it to an
 * eased value, whose changes repaint the bar. Rows exist only for the sides asked for at
 * construction; the pointer of the other side stays null and is skipped.
 */
#include "ui/callnotes/CallNotesLive.h"

#include "capture/calls/CallRecorder.h"
#include "capture/transcripts/TranscriptSegments.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/callnotes/CallNotesLooks.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/EasedValue.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The red dot before the time.
class RecordingDot : public QWidget {
public:
    RecordingDot() { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Read at each paint, so a repaint after a theme change picks up the new colour.
        painter.setBrush(Theme::danger());
        painter.drawEllipse(QRectF(rect()));
    }
};

} // namespace

CallNotesLevelRow::CallNotesLevelRow(const QString& label, QColor colour, QWidget* parent)
    : QWidget(parent)
    , label_(CallNotesLooks::smallText(localized(label), CallNotesLooks::dimInk, false))
    , colour_(colour)
    , shown_(new EasedValue(0, this))
{
    // filled reads the eased value while painting, so each change of it needs a repaint.
    // qOverload<> picks the update that takes no arguments.
    connect(shown_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    label_->setFixedWidth(int(kLabelWidth));
    line->addWidget(label_, 0, Qt::AlignVCenter);
    // Keeps the label at the left; the space after it holds no widget, as paintEvent draws the bar
    // there.
    line->addStretch(1);
    setMinimumHeight(label_->sizeHint().height());
}

void CallNotesLevelRow::setLevel(double level, bool animated)
{
    // A level of 1.3 becomes 1 and one of -0.2 becomes 0, so the bar's target stays within the
    // track.
    level_ = std::clamp(level, 0.0, 1.0);
    shown_->moveTo(level_, kMove, QEasingCurve(QEasingCurve::Linear), animated);
}

QRectF CallNotesLevelRow::track() const
{
    // The 10 matches the spacing of the row's layout. A row 246 wide gets a track of 200 starting
    // at 46; one narrower than 46 gets a track of no width rather than a negative one.
    const double left = kLabelWidth + 10;
    return QRectF(left, (height() - kBarHeight) / 2, std::max(0.0, width() - left), kBarHeight);
}

QRectF CallNotesLevelRow::filled() const
{
    const QRectF bar = track();
    // On a track of 200 a value of 0.5 fills 100, while 0.01 would fill 2 and is raised to 4. The
    // outer min comes last, so the least fill cannot pass the end of a track shorter than 4.
    return QRectF(bar.left(), bar.top(), std::min(bar.width(), std::max(kLeastFill, bar.width() * shown_->value())),
                  bar.height());
}

void CallNotesLevelRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double corner = kBarHeight / 2;
    // The whole track is painted first and the coloured part over it; the other order would tint
    // the level's colour.
    painter.setBrush(DeckColors::at(CallNotesLooks::textInk(), 0.08));
    painter.drawRoundedRect(track(), corner, corner);
    painter.setBrush(colour_);
    painter.drawRoundedRect(filled(), corner, corner);
}

CallNotesLive::CallNotesLive(CallRecorder& recorder, bool mic, bool system, QWidget* parent)
    : QWidget(parent)
    , recorder_(recorder)
    , elapsed_(new DeckHeroNumber(QString(), std::nullopt, CallNotesLooks::textInk))
    , timer_(new QTimer(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* time = new QWidget;
    auto* line = new QHBoxLayout(time);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new RecordingDot, 0, Qt::AlignVCenter);
    line->addWidget(elapsed_, 1);
    column->addWidget(time);
    if (mic) {
        mic_ = new CallNotesLevelRow(u"Me"_s, signalOrange());
        column->addWidget(mic_);
    }
    if (system) {
        system_ = new CallNotesLevelRow(u"Call"_s, CallNotesLooks::otherSpeakerBlue());
        column->addWidget(system_);
    }
    connect(timer_, &QTimer::timeout, this, &CallNotesLive::tick);
    // The start time can change between two ticks; following the signal shows it without waiting
    // for the next second.
    connect(&recorder_, &CallRecorder::startedAtChanged, this, &CallNotesLive::tick);
    connect(&recorder_, &CallRecorder::levelsChanged, this, &CallNotesLive::followLevels);
    timer_->start(1000);
    // The timer first fires after a second and the signals wait for a change, so both are run once
    // to fill the card at once.
    tick();
    followLevels();
}

QString CallNotesLive::elapsedText(const QDateTime& now) const
{
    // A start 90500 milliseconds before `now` gives 90.5 seconds; without a start time the display
    // gets 0.
    const std::optional<QDateTime>& started = recorder_.startedAt();
    return ClipFinder::timeText(started ? double(started->msecsTo(now)) / 1000 : 0);
}

void CallNotesLive::tick() { elapsed_->setValue(elapsedText(QDateTime::currentDateTime())); }

void CallNotesLive::followLevels()
{
    if (mic_)
        mic_->setLevel(recorder_.micLevel());
    if (system_)
        system_->setLevel(recorder_.systemLevel());
}

} // namespace tarnwick
