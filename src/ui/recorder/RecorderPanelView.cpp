/*
 * Builds the small window that shows and steers one recording. The constructor makes the widgets
 * for all phases once, and follow() then only shows or hides them by the recorder's phase. Clicks
 * go to the recorder and change nothing here directly; its signals come back to follow(), so the
 * panel shows the recorder's state and not a guess at it. A timer calls tick() to renew the
 * elapsed time between those signals.
 */
#include "ui/recorder/RecorderPanelView.h"

#include "capture/recorder/ScreenRecorder.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Motion.h"
#include "ui/kit/RoundedWindow.h"
#include "ui/kit/ThemeText.h"
#include "ui/recorder/RecorderPanelPlacement.h"
#include "ui/recorder/RecordingDot.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace tarnwick {
namespace {

using Phase = ScreenRecorder::Phase;

// A symbol button, 30 × 30 on a faint plate: bright in the text colour,
// else in the dim ink.
class IconButton : public QAbstractButton {
public:
    explicit IconButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
    }
    // Sets the symbol, brightness and tooltip together, and gives icon-only buttons a name for
    // screen readers. It hides QWidget::show() for this type, so visibility is changed through
    // setVisible().
    void show(const QString& symbol, bool bright, const QString& help)
    {
        symbol_ = symbol;
        bright_ = bright;
        setToolTip(help);
        setAccessibleName(help);
        update();
    }
    const QString& symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::cornerRadius();
        painter.setPen(Qt::NoPen);
        painter.setBrush(DeckColors::at(Theme::text().resolve(), 0.08));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        const QColor ink = bright_ ? Theme::text().resolve() : Theme::promptInk().resolve();
        GlyphImage::paint(painter, QRectF(8.5, 8.5, 13, 13), symbol_, ink, false);
    }

private:
    QString symbol_;
    bool bright_ = false;
};

// A titled button on a colour, its title in the ink that reads on it.
class TextButton : public QAbstractButton {
public:
    // `fill` is a function called at each paint, so a repaint after a theme change takes the new
    // colour.
    TextButton(const QString& title, std::function<QColor()> fill, QWidget* parent)
        : QAbstractButton(parent), fill_(std::move(fill))
    {
        setText(title);
        setAccessibleName(title);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        const QFontMetricsF metrics(font());
        // Measured with this class's own font(), which hides QWidget's, with padding of 14 at the
        // sides and 7 above and below. Rounded up so the title is not cut: a title 40.3 wide gives
        // 68.3, so 69.
        setFixedSize(int(std::ceil(14 + metrics.horizontalAdvance(title) + 14)), int(std::ceil(7 + metrics.height() + 7)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::cornerRadius();
        const QColor fill = fill_();
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        painter.setFont(font());
        // rgb() carries the alpha in its top byte; the mask leaves the 24 colour bits.
        painter.setPen(Theme::textOn(ThemeColor(fill.rgb() & 0xFFFFFFu)));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static QFont font()
    {
        QFont font = Typography::contentFont(12, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
        return font;
    }

    std::function<QColor()> fill_;
};

// A small turning arc while the file is written; a still one with reduced
// motion.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        turns_.setInterval(80);
        connect(&turns_, &QTimer::timeout, this, [this] {
            // Twelve steps of 30° make a turn, so one takes 960 ms at 80 ms a step.
            angle_ = (angle_ + 30) % 360;
            update();
        });
    }

protected:
    // The timer runs only between being shown and being hidden, so a hidden spinner causes no
    // wakeups or repaints.
    void showEvent(QShowEvent*) override
    {
        if (!Motion::reduced())
            turns_.start();
    }
    void hideEvent(QHideEvent*) override { turns_.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::promptInk().resolve(), 2, Qt::SolidLine, Qt::RoundCap));
        // drawArc counts in sixteenths of a degree, anticlockwise, so the negative start turns the
        // three-quarter arc clockwise. The inset of 2 keeps the pen's width inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -angle_ * 16, 270 * 16);
    }

private:
    QTimer turns_;
    int angle_ = 0;
};

ThemeText* text(double size, QFont::Weight weight, bool tracking, std::function<QColor()> ink = {})
{
    return new ThemeText({.size = size, .weight = weight, .tracking = tracking, .ink = std::move(ink)});
}

} // namespace

// The recorder is held by reference and must outlive the panel. The widget has no parent, so
// whoever makes it must see to its deletion.
RecorderPanelView::RecorderPanelView(ScreenRecorder& recorder, RecorderArea area, std::shared_ptr<Clock> clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      recorder_(recorder),
      area_(std::move(area)),
      clock_(std::move(clock))
{
    setObjectName(QStringLiteral("recorderPanel"));
    // Goes with WindowDoesNotAcceptFocus above and NoFocus on the buttons: neither showing the
    // panel nor clicking it should take the keyboard from the window being recorded.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(RecorderPanelPlacement::size);
    auto* rounded = new RoundedWindow(*this, Theme::cornerRadius());
    // Another theme's style rounds the panel and its buttons anew.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this, rounded] {
        rounded->setRadius(Theme::cornerRadius());
        update();
    });
    const auto dim = [] { return Theme::promptInk().resolve(); };

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    countdown_ = text(26, QFont::DemiBold, false);
    // A floor on the width, so a narrow digit does not pull in the texts beside it as the count
    // runs down.
    countdown_->setMinimumWidth(30);
    row->addWidget(countdown_);
    dot_ = new RecordingDot(this);
    row->addWidget(dot_);
    spinner_ = new Spinner(this);
    row->addWidget(spinner_);

    auto* column = new QVBoxLayout();
    column->setSpacing(1);
    starts_ = text(11, QFont::Normal, true);
    starts_->setText(localized(QStringLiteral("Recording starts…")));
    elapsed_ = text(15, QFont::DemiBold, false);
    saving_ = text(11, QFont::Normal, true, dim);
    saving_->setText(localized(QStringLiteral("Saving…")));
    areaLabel_ = text(10, QFont::Normal, true, dim);
    areaLabel_->setText(area_.label());
    // The stretches above and below keep the visible lines centred together, since hidden widgets
    // take no room in the layout.
    column->addStretch(1);
    column->addWidget(starts_);
    column->addWidget(elapsed_);
    column->addWidget(saving_);
    column->addWidget(areaLabel_);
    column->addStretch(1);
    // The texts were made without a parent; joining the row's layout makes them children of this
    // widget, which then deletes them.
    row->addLayout(column, 1);

    auto* cancel = new TextButton(localized(QStringLiteral("Cancel")), [] { return Theme::promptInk().resolve(); }, this);
    connect(cancel, &QAbstractButton::clicked, this, [this] { recorder_.cancelStart(); });
    cancel_ = cancel;
    auto* mic = new IconButton(this);
    // Toggles from the recorder's state at the moment of the click; the symbol changes when
    // micMutedChanged reaches follow().
    connect(mic, &QAbstractButton::clicked, this, [this] { recorder_.setMicMuted(!recorder_.micMuted()); });
    mic_ = mic;
    auto* pause = new IconButton(this);
    connect(pause, &QAbstractButton::clicked, this, [this] { recorder_.togglePause(); });
    pause_ = pause;
    auto* stop = new TextButton(localized(QStringLiteral("Stop")), [] { return Theme::dangerFill(); }, this);
    connect(stop, &QAbstractButton::clicked, this, [this] { recorder_.stop(); });
    stop_ = stop;
    for (QWidget* button : {cancel_, mic_, pause_, stop_})
        row->addWidget(button, 0, Qt::AlignVCenter);

    // All three signals share one slot because follow() reads the whole state afresh, so it does
    // not matter which comes first or whether one comes twice.
    connect(&recorder_, &ScreenRecorder::phaseChanged, this, &RecorderPanelView::follow);
    connect(&recorder_, &ScreenRecorder::pausedChanged, this, &RecorderPanelView::follow);
    connect(&recorder_, &ScreenRecorder::micMutedChanged, this, &RecorderPanelView::follow);
    // The timer keeps firing while a menu is open or a window dragged.
    ticks_.setInterval(500);
    // The default coarse timer may be off by 5 %, 25 ms here. The text changes once a second, so
    // ticking twice a second shows a new second about half a second late at worst.
    ticks_.setTimerType(Qt::PreciseTimer);
    connect(&ticks_, &QTimer::timeout, this, &RecorderPanelView::tick);
    ticks_.start();
    // The signals tell only of later changes, so the present state is read once here. It must come
    // last, since follow() uses all the widgets made above.
    follow();
}

QString RecorderPanelView::elapsedText(double seconds, bool paused)
{
    // NaN, infinity and negative times count as 0; converting the first two to an integer would be
    // undefined. 65.9 truncates to 65, then 65 / 60 = 1 and 65 % 60 = 5 give "1:05".
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    QString text = QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    if (paused)
        text += QStringLiteral(" · ") + localized(QStringLiteral("Paused"));
    return text;
}

// isVisibleTo(this) tells whether the text would show once the panel does, so this also answers
// before the window is on screen.
QString RecorderPanelView::countdownText() const { return countdown_->isVisibleTo(this) ? countdown_->text() : QString(); }

QString RecorderPanelView::headText() const
{
    // follow() shows each of these in a different phase, so at most one is visible and the order
    // does not matter.
    for (const ThemeText* line : {starts_, elapsed_, saving_}) {
        if (line->isVisibleTo(this))
            return line->text();
    }
    return {};
}

QString RecorderPanelView::areaText() const { return areaLabel_->isVisibleTo(this) ? areaLabel_->text() : QString(); }

// The timer runs in every phase, so other phases are passed over here. The time is worked out anew
// from the clock, not added up by ticks, so a late or lost tick leaves no error behind.
void RecorderPanelView::tick()
{
    if (recorder_.phase().kind == Phase::recording)
        elapsed_->setText(elapsedText(recorder_.elapsed(clock_->date()), recorder_.isPaused()));
}

// Brings every widget in line with the recorder. It only reads the recorder and sets values, so
// calling it again without a change does no harm.
void RecorderPanelView::follow()
{
    const Phase& phase = recorder_.phase();
    const bool counting = phase.kind == Phase::countdown;
    const bool recording = phase.kind == Phase::recording;
    const bool saving = phase.kind == Phase::saving;
    // Set in every phase, but seen only in the countdown.
    countdown_->setText(QString::number(phase.secondsLeft));
    countdown_->setVisible(counting);
    starts_->setVisible(counting);
    cancel_->setVisible(counting);
    dot_->setVisible(recording);
    elapsed_->setVisible(recording);
    mic_->setVisible(recording && recorder_.microphone);
    pause_->setVisible(recording);
    stop_->setVisible(recording);
    areaLabel_->setVisible(counting || recording);
    spinner_->setVisible(saving);
    saving_->setVisible(saving);

    const bool muted = recorder_.micMuted();
    // The fields are plain QWidget pointers; the casts here and below hold because the constructor
    // puts IconButtons in mic_ and pause_. The microphone button is bright while sound is
    // recorded.
    static_cast<IconButton*>(mic_)->show(
        muted ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"), !muted,
        muted ? localized(QStringLiteral("Turn the microphone back on")) : localized(QStringLiteral("Mute the microphone")));
    const bool paused = recorder_.isPaused();
    // Here bright means paused, the state that waits for the user: the symbol shows what a click
    // will do, not what is going on.
    static_cast<IconButton*>(pause_)->show(
        paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"), paused,
        paused ? localized(QStringLiteral("Resume")) : localized(QStringLiteral("Pause — the video continues without a gap")));
    // Renews the time at once, so "Paused" comes and goes with the click and not up to half a
    // second later.
    tick();
}

void RecorderPanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    // Its edge in the controls' outline ink: it lies over any desktop.
    painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
    painter.setBrush(Theme::elevated().resolve());
    // The inset of half a pixel centres the 1 wide pen on the outermost pixels, so the edge is
    // neither blurred nor cut off by the window.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tarnwick
