/*
 * Paints one meeting as a clickable plate with two text children on it. setContent stores the
 * meeting and its time state and pushes styles and strings into the children; fill, outline and
 * cornerRadius then work out the plate from that stored state and the current theme whenever
 * paintEvent runs. Size questions go to the layout, so the height follows the wrapped title. A
 * theme change leads to a repaint here, without another setContent.
 */
#include "ui/meetings/EventLabel.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/DayCalendarInk.h"
#include "ui/meetings/EventColors.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Multiplies the alpha the colour already has instead of replacing it, so calls can be nested: an
// opaque colour faded by 0.04 and then by 0.8 ends at 0.032.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

EventLabel::EventLabel(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ThemeText::Style titleStyle;
    titleStyle.size = 12;
    titleStyle.weight = QFont::Medium;
    titleStyle.tracking = true;
    titleStyle.wraps = true;
    titleStyle.lines = 2;
    title_ = new ThemeText(titleStyle);
    ThemeText::Style detailStyle;
    detailStyle.size = 10;
    detailStyle.tracking = true;
    detailStyle.elide = Qt::ElideRight;
    detail_ = new ThemeText(detailStyle);
    // The children cover most of the plate; without this a press on the text would go to them
    // rather than to the button.
    for (ThemeText* text : {title_, detail_})
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 7, 8, 7);
    layout->setSpacing(1);
    layout->addWidget(title_);
    layout->addWidget(detail_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes the parent layout ask heightForWidth, without which a title wrapping to a second line
    // would not get its extra height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void EventLabel::setContent(const Meeting& meeting, const std::optional<QString>& detail, DayRow::Time time)
{
    meeting_ = meeting;
    time_ = time;
    // Has to follow the assignment of time_, which opacity() reads; earlier it would give the
    // previous content's value.
    const double opacity = this->opacity();
    const bool declined = meeting.declined;

    // Starts from the style set in the constructor, so size, wrapping and line limit carry over
    // and just the strike-out and ink change.
    ThemeText::Style titleStyle = title_->style();
    titleStyle.strikeOut = declined;
    // The theme colour is resolved inside the closure, at the time it is called, while declined
    // and opacity are captured by value and stay as they were at this setContent.
    titleStyle.ink = [declined, opacity] {
        return DayCalendarInk::text(
            faded(declined ? Theme::sidebarTextDim(0.9).resolve() : Theme::sidebarText(1).resolve(), opacity), true);
    };
    title_->setStyle(titleStyle);
    title_->setText(meeting.title);

    QStringList parts;
    if (detail)
        parts << *detail;
    if (meeting.location)
        parts << *meeting.location;
    ThemeText::Style detailStyle = detail_->style();
    detailStyle.ink = [opacity] { return DayCalendarInk::text(faded(Theme::sidebarTextDim(0.9).resolve(), opacity), true); };
    detail_->setStyle(detailStyle);
    detail_->setText(parts.join(u" · "_s));
    detail_->setVisible(!parts.isEmpty());
    // paintEvent does not draw the button's own text; it is kept in step with the title because
    // Qt's accessibility reads a button's name from it.
    setText(meeting.title);
    updateGeometry();
    update();
}

bool EventLabel::isLive() const { return time_ == DayRow::Time::current && !meeting_.isAllDay; }

QColor EventLabel::fill() const
{
    // A live label is current and therefore never past, so its opacity factor is 1 and the tint
    // stays at 0.14. The 0.8 factor can affect just the other branch.
    return faded(isLive() ? faded(EventColors::eventColor(meeting_), 0.14) : faded(Theme::sidebarText(1).resolve(), 0.04),
                 opacity());
}

QColor EventLabel::outline() const
{
    // Moved toward the text until the plate's edge stands out at 3:1.
    return DayCalendarInk::edge(faded(
        isLive() ? EventColors::eventColor(meeting_) : faded(Theme::sidebarText(1).resolve(), 0.10), opacity()));
}

double EventLabel::cornerRadius()
{
    if (Theme::isInstrument())
        return 14;
    return Theme::isTeenage() ? 8 : 10;
}

QSize EventLabel::sizeHint() const { return layout()->totalSizeHint(); }

// A minimum width of 0 lets the row squeeze the label below its text width; the height still
// respects the layout.
QSize EventLabel::minimumSizeHint() const { return {0, layout()->totalMinimumSize().height()}; }

int EventLabel::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void EventLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius();
    const QRectF plate(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawRoundedRect(plate, radius, radius);
    // Stroked inside the plate.
    painter.setPen(QPen(outline(), 1));
    painter.setBrush(Qt::NoBrush);
    // Half of the 1-point pen falls on either side of the path, so a half-point inset keeps the
    // stroke within the widget. The radius shrinks by the same half, 10 to 9.5, to stay concentric
    // with the plate.
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

} // namespace tarnwick
