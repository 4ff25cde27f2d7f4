/*
 * Shows one event as a time, a rail and a label, and can be filled again and again: the
 * constructor builds the widgets around an empty meeting, and setRow puts in the real one. The
 * popover's content is built by a function that reads meeting_ when it runs, so it shows the
 * meeting of the latest setRow. Presses and dismissals are passed on as signals for the owner to
 * act on.
 */
#include "ui/meetings/DayEventRow.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/meetings/DayCalendarInk.h"
#include "ui/meetings/DayEventDetails.h"
#include "ui/meetings/EventLabel.h"
#include "ui/meetings/EventNode.h"
#include "ui/meetings/TimelineRail.h"

#include <QFontMetricsF>
#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

DayEventRow::DayEventRow(MeetingCenter& center, const QTimeZone& zone, QWidget* parent)
    : QWidget(parent), center_(center), zone_(zone)
{
    ThemeText::Style timeStyle;
    timeStyle.size = 10;
    timeStyle.tracking = true;
    timeStyle.wraps = true;
    timeStyle.lines = 2;
    time_ = new ThemeText(timeStyle);
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    time_->setFixedWidth(timeWidth());
    node_ = new EventNode(meeting_, false);
    rail_ = new TimelineRail(false, false, kGap, kRailWidth, node_, this);
    label_ = new EventLabel;

    auto* layout = new QHBoxLayout(this);
    // Integer halves of the gap: 2 above and 3 below, so stacked rows are exactly 5 apart.
    layout->setContentsMargins(0, kGap / 2, 0, kGap - kGap / 2);
    layout->setSpacing(kSpacing);
    layout->addWidget(time_, 0, Qt::AlignVCenter);
    // The rail is placed by hand over the row's whole height.
    layout->addSpacing(kRailWidth);
    layout->addWidget(label_, 1);

    popover_ = new ThemedPopover(
        *label_, [this] { return new DayEventDetails(meeting_, center_, zone_); }, Qt::RightEdge);
    // On the press: the press that closes another event's popover is the
    // last this label hears of that click.
    connect(label_, &QAbstractButton::pressed, this, &DayEventRow::chosen);
    connect(popover_, &ThemedPopover::dismissed, this, &DayEventRow::dismissed);
}

DayEventRow::~DayEventRow() = default;

void DayEventRow::setRow(const Meeting& meeting, const QString& time, const std::optional<QString>& detail,
                         DayRow::Time state, bool first, bool last)
{
    meeting_ = meeting;
    // Must be set before timeOpacity(), which reads it.
    state_ = state;
    const double opacity = timeOpacity();
    ThemeText::Style timeStyle = time_->style();
    // The opacity is copied into the ink, so it holds until the next setRow, while the colour is
    // read from the theme on each call.
    timeStyle.ink = [opacity] {
        QColor ink = Theme::sidebarTextDim(0.9).resolve();
        // Scales the ink's own alpha instead of replacing it: 0.5 becomes 0.4 on a past row.
        // DayCalendarInk then strengthens the result if it has become too faint.
        ink.setAlphaF(float(ink.alphaF() * opacity));
        return DayCalendarInk::text(ink, false);
    };
    time_->setStyle(timeStyle);
    // Measured again here, because the theme's font or tracking may have changed since the row was
    // built.
    time_->setFixedWidth(timeWidth());
    time_->setText(time);
    node_->setMeeting(meeting, state == DayRow::Time::past);
    rail_->setEnds(first, last);
    label_->setContent(meeting, detail, state);
    label_->setToolTip(meeting.isAllDay ? meeting.title : meeting.title + u" — "_s + meeting.timeRange(zone_));
}

int DayEventRow::timeWidth()
{
    QFont widest = Typography::contentFont(10, QFont::DemiBold);
    widest.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    // Rounded up with one point to spare: an advance of 33.2 gives 35, while one of 28 gives 29
    // and the least width of 31 wins.
    return std::max(kTimeWidth, int(std::ceil(QFontMetricsF(widest).horizontalAdvance(u"00:00"_s))) + 1);
}

double DayEventRow::timeOpacity() const { return state_ == DayRow::Time::past ? 0.8 : 1.0; }

void DayEventRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout only keeps a blank strip for the rail. Placing it here lets it cover the margins
    // too, so the rails of neighbouring rows meet.
    rail_->setGeometry(time_->width() + kSpacing, 0, kRailWidth, height());
}

} // namespace tarnwick
