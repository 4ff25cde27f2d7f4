/*
 * Joins the pill, the bell and the popover into one header control. evaluate is the single place
 * that derives the display: it reads the clock, picks the featured meeting and passes the result
 * to pill and bell, and it runs on construction, on changes of the centre or calendar and on the
 * timeline's ticks. The popover's state lives in showList_, which the bell's clicks, the popover's
 * close action and its dismissal all update. This widget also paints the pill's ring, since the
 * ring reaches beyond the pill's own bounds.
 */
#include "ui/meetings/MeetingButton.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/meetings/ClockTimeline.h"
#include "ui/meetings/JoinPill.h"
#include "ui/meetings/MeetingBell.h"
#include "ui/meetings/MeetingsPopover.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

MeetingButton::MeetingButton(AppState& app, QWidget* parent) : MeetingButton(MeetingsContext::shared(app), parent) {}

MeetingButton::MeetingButton(MeetingsContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), pill_(new JoinPill(this)), bell_(new MeetingBell(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(kSpacing);
    row->addWidget(pill_, 0, Qt::AlignVCenter);
    row->addWidget(bell_, 0, Qt::AlignVCenter);
    // Hidden explicitly so that it does not appear along with the parent before a joinable meeting
    // has been found.
    pill_->hide();
    popover_ = new ThemedPopover(
        *bell_, [this] { return new MeetingsPopover(context_, [this] { setShowList(false); }); }, Qt::BottomEdge);
    // The popover has already gone here, so the state is cleared directly rather than through
    // setShowList, which would ask it to close again.
    connect(popover_, &ThemedPopover::dismissed, this, [this] {
        showList_ = false;
        bell_->setOpen(false);
    });
    connect(bell_, &QAbstractButton::clicked, this, [this] { setShowList(!showList_); });
    connect(pill_, &QAbstractButton::clicked, this, [this] { context_.center.join(pill_->meeting()); });
    connect(pill_, &JoinPill::ringChanged, this, qOverload<>(&QWidget::update));
    connect(&context_.center, &MeetingCenter::changed, this, &MeetingButton::evaluate);
    connect(&context_.calendar, &MeetingCalendar::changed, this, &MeetingButton::evaluate);
    evaluate();
    new ClockTimeline(context_.clock, kTick, [this] { evaluate(); }, this);
}

void MeetingButton::setShowList(bool show)
{
    if (show == showList_)
        return;
    // Stored before the popover is told, so a call back into setShowList with the same value
    // returns at once.
    showList_ = show;
    bell_->setOpen(show);
    popover_->setPresented(show);
}

void MeetingButton::evaluate()
{
    const QDateTime now = context_.clock->date();
    featured_ = Meeting::featured(context_.center.meetings(), now);
    const bool joinable = featured_ && featured_->isJoinable(now);
    // The pill takes the countdown's place: once the meeting can be joined the bell gets none.
    const std::optional<QString> countdown = featured_ && !joinable ? featured_->countdown(now) : std::nullopt;
    const bool alerting = joinable && context_.center.alerting() == featured_->reminderKey();
    // Comes before setVisible, because showing the pill runs its restartPulse, which reads the
    // alerting flag set here. While nothing is joinable the hidden pill keeps its last meeting.
    if (joinable)
        pill_->setMeeting(*featured_, alerting);
    pill_->setVisible(joinable);
    bell_->present(context_.calendar.source() != MeetingSource::off, countdown);
    // The two-argument arg() fills both places in one pass, so a title that itself contains "%2"
    // is left as it is.
    bell_->setToolTip(featured_ ? localized(u"Next: %1 at %2"_s).arg(featured_->title, featured_->timeRange())
                                : localized(u"Meetings"_s));
    // Must follow setVisible, as ringRoom depends on whether the pill is hidden.
    layout()->setContentsMargins(ringRoom());
    update();
}

QMargins MeetingButton::ringRoom() const
{
    // isHidden tells whether the pill itself was hidden, whatever the state of its parents, so the
    // room is right even before this widget is first shown.
    if (pill_->isHidden())
        return {};
    const QSize pill = pill_->sizeHint();
    const double scale = 1.0 + JoinPill::kRingGrowth;
    // Half of what the ring at its widest has beyond the pill. For the 28-point height: (28 + 6) ×
    // 1.18 = 40.12, less 28 is 12.12, and half of that rounds up to 7.
    const int side = int(std::ceil(((pill.width() + 2 * JoinPill::kRingOutset) * scale - pill.width()) / 2));
    const int band = int(std::ceil(((pill.height() + 2 * JoinPill::kRingOutset) * scale - pill.height()) / 2));
    // No room is kept on the right, where the ring may run under the bell: children are painted
    // over their parent.
    return QMargins(side, band, 0, band);
}

// The alert ring lies behind the pill and around it.
void MeetingButton::paintEvent(QPaintEvent*)
{
    const double opacity = pill_->isVisible() ? pill_->ringOpacity() : 0.0;
    if (opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const QRectF ring = QRectF(pill_->geometry()).adjusted(-JoinPill::kRingOutset, -JoinPill::kRingOutset,
                                                           JoinPill::kRingOutset, JoinPill::kRingOutset);
    // Moving the centre to the origin and back makes the ring grow evenly around the pill; scaling
    // alone would push it away from the top left corner.
    painter.translate(ring.center());
    painter.scale(pill_->ringScale(), pill_->ringScale());
    painter.translate(-ring.center());
    QPainterPath shape;
    // The 2-point pen reaches one point to either side, so this inset keeps its outer edge on the
    // ring's rectangle. The pen is scaled too, up to 2.36 points.
    const QRectF inside = ring.adjusted(1, 1, -1, -1);
    shape.addRoundedRect(inside, JoinPill::ringRadius() - 1, JoinPill::ringRadius() - 1);
    painter.setPen(QPen(Theme::accent(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace tarnwick
