/*
 * Shows the present moment as a row among the events. Its column widths, gaps and margins come
 * from DayEventRow, so a change there moves both kinds of row together and the rail stays
 * unbroken. The constructor builds the parts, setRow fills in the time and the next-meeting text,
 * and resizeEvent places the rail, which is outside the layout.
 */
#include "ui/meetings/DayNowRow.h"

#include "capture/calendar/DayCalendar.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/DayEventRow.h"
#include "ui/meetings/NowDot.h"
#include "ui/meetings/TimelineRail.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The accent line from the dot towards the next-meeting text, 1.5 points.
class AccentLine : public QWidget {
public:
    // The widget is 2 tall for a 1.5 stroke, which paintEvent centres with 0.25 above and below.
    // The colour is resolved at each paint, so a theme change needs no more than the repaint
    // connected here.
    AccentLine()
    {
        setMinimumWidth(DayNowRow::kLeastLine);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(2);
        // qOverload<> picks the update() without arguments among QWidget's overloads.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, (height() - 1.5) / 2, width(), 1.5), Theme::sidebarAccent().resolve());
    }
};

} // namespace

DayNowRow::DayNowRow(const QTimeZone& zone, QWidget* parent) : QWidget(parent), zone_(zone)
{
    ThemeText::Style timeStyle;
    timeStyle.size = 10;
    timeStyle.weight = QFont::DemiBold;
    timeStyle.tracking = true;
    timeStyle.ink = [] { return Theme::sidebarText(1).resolve(); };
    time_ = new ThemeText(timeStyle);
    time_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width is measured for this row's semibold, the heavier of the two time styles, so the
    // event rows' times fit it as well.
    time_->setFixedWidth(DayEventRow::timeWidth());
    rail_ = new TimelineRail(false, false, DayEventRow::kGap, DayEventRow::kRailWidth, new NowDot, this);
    line_ = new AccentLine;
    ThemeText::Style nextStyle;
    nextStyle.size = 10;
    nextStyle.weight = QFont::Medium;
    nextStyle.tracking = true;
    nextStyle.ink = [] { return Theme::sidebarText(1).resolve(); };
    next_ = new ThemeText(nextStyle);
    // Fixed at its hint's width, so the text keeps its full length and the line beside it shrinks
    // instead, down to kLeastLine.
    next_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, DayEventRow::kGap / 2, 0, DayEventRow::kGap - DayEventRow::kGap / 2);
    layout->setSpacing(DayEventRow::kSpacing);
    layout->addWidget(time_, 0, Qt::AlignVCenter);
    layout->addSpacing(DayEventRow::kRailWidth);
    layout->addWidget(line_, 1, Qt::AlignVCenter);
    layout->addWidget(next_, 0, Qt::AlignVCenter);
}

void DayNowRow::setRow(const QDateTime& now, const std::optional<QDateTime>& next, bool first, bool last)
{
    time_->setFixedWidth(DayEventRow::timeWidth());
    // Converted to the row's zone first: 14:05 UTC reads 16:05 in a zone two hours ahead. The
    // padded 24-hour form always has five characters, the shape timeWidth() measures.
    time_->setText(now.toTimeZone(zone_).toString(u"HH:mm"_s));
    next_->setText(DayCalendar::nextText(now, next));
    rail_->setEnds(first, last);
}

void DayNowRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The same offset as in DayEventRow, which keeps the dot in line with the events' nodes.
    rail_->setGeometry(time_->width() + DayEventRow::kSpacing, 0, DayEventRow::kRailWidth, height());
}

} // namespace tarnwick
