/*
 * Shows a job's progress as a title, a bar and a note. The bar keeps no state: at each paint it
 * asks the card's filled() for the rectangle, so the setters only store values and request a
 * repaint. The existence of sweep_ is itself the indeterminate flag, and while it exists the
 * stored fraction has no effect on the bar.
 */
#include "ui/deck/DeckProgressCard.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/Motion.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QPainter>
#include <QPainterPath>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

class ProgressBar : public QWidget {
public:
    // The reference stays valid because the card owns the bar as a child.
    explicit ProgressBar(const DeckProgressCard& card) : card_(card) { setFixedHeight(6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = height() / 2.0;
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(track, DeckColors::at(Theme::text().resolve(), 0.1));
        QPainterPath done;
        done.addRoundedRect(card_.filled(), radius, radius);
        painter.fillPath(done, signalOrange());
    }

private:
    const DeckProgressCard& card_;
};

} // namespace

DeckProgressCard::DeckProgressCard(const QString& title, double fraction, const QString& note, QWidget* parent)
    : DeckCardBackground({.fill = {}, .outline = false, .padded = true}, parent), fraction_(fraction)
{
    body().setSpacing(12);
    title_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true}, localized(title));
    bar_ = new ProgressBar(*this);
    note_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                          localized(note));
    body().addWidget(title_);
    body().addWidget(bar_);
    body().addWidget(note_);
}

void DeckProgressCard::setFraction(double fraction)
{
    // Kept as given, out of range or not; filled() clamps it for drawing. During a sweep it is
    // stored and shows once the sweep ends.
    fraction_ = fraction;
    bar_->update();
}

void DeckProgressCard::setIndeterminate(bool indeterminate)
{
    if (indeterminate == this->indeterminate())
        return;
    if (indeterminate) {
        // Made even when motion is reduced, since indeterminate() tests the pointer; left
        // unstarted, it makes filled() rest at the middle.
        sweep_ = new QTimer(this);
        sweep_->setInterval(16);
        // A tick only repaints. The position comes from the clock, so late or dropped ticks do not
        // slow the sweep.
        connect(sweep_, &QTimer::timeout, bar_, qOverload<>(&QWidget::update));
        sweepStart_ = QTime::currentTime().msecsSinceStartOfDay();
        if (!Motion::reduced())
            sweep_->start();
    } else {
        delete sweep_;
        sweep_ = nullptr;
    }
    bar_->update();
}

QRectF DeckProgressCard::filled() const
{
    if (sweep_) {
        // For a bar 300 wide the segment is 100 and its left edge runs from -100 to 300. At 300 ms
        // the phase is 0.25 and left is 0; at 600 ms left is 100, the middle third; at 1050 ms
        // left is 250 and the width is cut to 50.
        const double segment = bar_->width() / 3.0;
        double phase = 0.5;
        if (sweep_->isActive()) {
            const double elapsed = QTime::currentTime().msecsSinceStartOfDay() - sweepStart_;
            phase = std::fmod(std::max(elapsed, 0.0), 1200.0) / 1200.0;
        }
        // From wholly before the start to wholly past the end, clipped.
        const double left = -segment + phase * (bar_->width() + segment);
        return QRectF(std::max(left, 0.0), 0, std::min(left + segment, double(bar_->width())) - std::max(left, 0.0),
                      bar_->height());
    }
    const double shown = std::clamp(fraction_, 0.0, 1.0);
    return QRectF(0, 0, bar_->width() * shown, bar_->height());
}

} // namespace tarnwick
