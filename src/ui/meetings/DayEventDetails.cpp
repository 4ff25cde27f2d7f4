/*
 * Builds the popover's content for one meeting from top to bottom, all in the constructor. Nothing
 * refreshes it later, so a changed meeting needs a new widget. The meeting is copied into the
 * widget, but the center is only referenced by the join button's handler and has to outlive it.
 */
#include "ui/meetings/DayEventDetails.h"

#include "capture/calendar/DayCalendar.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/Workspace.h"
#include "platform/text/Localization.h"
#include "remote/google/MeetingCenter.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorDot.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/EventColors.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

QColor dim() { return Theme::sidebarTextDim(0.9).resolve(); }

// Makes a text in the style the parts share. Callers that need wrapping or eliding take a copy of
// the style, change it and set it back.
ThemeText* text(const QString& shown, double size, QFont::Weight weight = QFont::Normal,
                std::function<QColor()> ink = {})
{
    ThemeText::Style style;
    style.size = size;
    style.weight = weight;
    style.tracking = true;
    style.ink = std::move(ink);
    return new ThemeText(style, shown);
}

// Puts a small mark before a label. The lead has no stretch and the label has all of it, so a long
// label gets the whole remaining width.
QWidget* row(QWidget* lead, QWidget* label)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(lead, 0, Qt::AlignVCenter);
    layout->addWidget(label, 1);
    return line;
}

} // namespace

DayEventDetails::DayEventDetails(const Meeting& meeting, MeetingCenter& center, const QTimeZone& zone, QWidget* parent)
    : QWidget(parent), meeting_(meeting)
{
    // sizeNotes works out the notes' width from this same constant, so the two must stay equal.
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(8);

    title_ = text(meeting_.title, 14, QFont::DemiBold);
    // The lambda is called on the spot: it takes the current style, switches wrapping on and hands
    // the result to setStyle.
    title_->setStyle([&] {
        ThemeText::Style style = title_->style();
        style.wraps = true;
        return style;
    }());
    layout->addWidget(title_);
    time_ = text(meeting_.isAllDay ? localized(u"All day"_s) : meeting_.timeRange(zone), 12, QFont::Normal, dim);
    layout->addWidget(time_);

    if (!meeting_.calendar.isEmpty()) {
        calendar_ = text(meeting_.calendar, 12);
        // The dot's colour function holds its own copy of the meeting, so it does not depend on
        // this widget's lifetime.
        layout->addWidget(row(new ColorDot(8, [meeting = meeting_] { return EventColors::eventColor(meeting); }), calendar_));
    }
    if (meeting_.location) {
        location_ = text(*meeting_.location, 12);
        ThemeText::Style style = location_->style();
        style.wraps = true;
        location_->setStyle(style);
        location_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(row(new GlyphImage(u"mappin.and.ellipse"_s, 12, dim()), location_));
    }
    if (meeting_.link) {
        join_ = new SheetButton(localized(u"Join"_s), SheetButtonStyle::Weight::primary);
        // The center copies what it needs before it waits.
        connect(join_, &QAbstractButton::clicked, this, [this, &center] { center.join(meeting_); });
        layout->addWidget(join_, 0, Qt::AlignLeft);
    }
    if (!meeting_.attendees.isEmpty()) {
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        // mid() stops at the end of a shorter list, so fewer than eight names need no special
        // case.
        for (const QString& name : meeting_.attendees.mid(0, kAttendeesShown)) {
            ThemeText* line = text(name, 12);
            ThemeText::Style style = line->style();
            style.elide = Qt::ElideRight;
            line->setStyle(style);
            attendees_.append(line);
            names->addWidget(line);
        }
        // The size is signed, so a short list gives a negative number and no line. With 11
        // attendees the line reads 3 more, with exactly 8 it is left out.
        if (const qsizetype more = meeting_.attendees.size() - kAttendeesShown; more > 0) {
            ThemeText* line = text(localizedNumbers(u"+%lld more"_s, {qint64(more)}), 12, QFont::Normal, dim);
            attendees_.append(line);
            names->addWidget(line);
        }
        layout->addLayout(names);
    }
    if (meeting_.notes) {
        notesText_ = text(*meeting_.notes, 12);
        ThemeText::Style style = notesText_->style();
        style.wraps = true;
        notesText_->setStyle(style);
        notesText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The area is at least kNotesLeast tall, and a short text is stretched to fill it; without
        // the top alignment it would float in the middle.
        notesText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        notes_ = new QScrollArea;
        notes_->setFrameShape(QFrame::NoFrame);
        // The text wraps to the area's width, so only vertical scrolling is needed.
        notes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        notes_->setWidgetResizable(true);
        notes_->setWidget(notesText_);
        notes_->viewport()->setAutoFillBackground(false);
        // Has to come after setWidget, which switches this property on for the widget it takes;
        // set earlier, it would be undone and the text would paint its own background.
        notesText_->setAutoFillBackground(false);
        layout->addWidget(notes_);
        // Called only once the text has its wrapping style and the area exists, as the height is
        // measured from the wrapped text.
        sizeNotes();
    }
    if (const std::optional<QUrl> page = DayCalendar::calendarPage(meeting_)) {
        page_ = new SheetButton(localized(u"Open in Google Calendar"_s), SheetButtonStyle::Weight::normal);
        // The handler keeps a copy of the address, as page is local to this block.
        connect(page_, &QAbstractButton::clicked, this, [url = *page] { Workspace::open(url); });
        layout->addWidget(page_, 0, Qt::AlignLeft);
    }
}

// Fits the notes' area to its text within limits. The inner width is 300 - 2 * 14 = 272; a text 40
// tall there gets 60, one of 150 gets 150, and one of 500 gets 220 and scrolls.
void DayEventDetails::sizeNotes()
{
    if (!notes_)
        return;
    const int inner = kWidth - 2 * kPadding;
    const int wanted = notesText_->heightForWidth(inner);
    notes_->setFixedHeight(std::clamp(wanted, kNotesLeast, kNotesMost));
}

} // namespace tarnwick
