/*
 * Shows the day's meetings as a card of rows that follows the clock. Data changes, paging, a new
 * size and the minute tick all lead to render(), which reads the services afresh, picks the hint,
 * the list or the empty line, and passes the visible rows to placeRows(). That reuses the row
 * widgets while the row ids stay the same and otherwise rebuilds them. shown_ and rowWidgets_ run
 * in parallel, index by index, and opened_ remembers whose popover is open across a rebuild.
 */
#include "ui/meetings/DayCalendarCard.h"

#include "capture/calendar/CalendarSize.h"
#include "capture/calendar/DayCalendar.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "state/AppState.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/meetings/DayCalendarHeader.h"
#include "ui/meetings/DayCalendarInk.h"
#include "ui/meetings/DayEventRow.h"
#include "ui/meetings/DayNowRow.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/settings/SettingsFrame.h"

#include <QPainter>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr qint64 kMinute = 60'000;

QColor dim() { return DayCalendarInk::text(Theme::sidebarTextDim(0.9).resolve(), false); }

} // namespace

// The settings closure holds the app by reference, so the app must outlive the card.
DayCalendarCard* DayCalendarCard::make(AppState& app, QWidget* parent)
{
    return new DayCalendarCard({MeetingCenter::shared(), MeetingCalendar::shared(), app.d(), Clock::system(),
                                [&app] { SettingsFrame::shared().show(app, u"meetings"_s); }},
                               parent);
}

DayCalendarCard::DayCalendarCard(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), zone_(QTimeZone::systemTimeZone())
{
    // A fixed vertical policy makes the layout around the card take its size hint as the height,
    // so each change of content has to announce a new hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    header_ = new DayCalendarHeader;

    ThemeText::Style hintStyle;
    hintStyle.size = 12;
    hintStyle.tracking = true;
    hintStyle.wraps = true;
    hintStyle.ink = [] { return Theme::sidebarText(1).resolve(); };
    hint_ = new PlainTextButton(hintStyle, {}, QMargins(0, 4, 0, 4));
    hint_->setToolTip(localized(u"Open Settings ▸ Meetings"_s));

    list_ = new QWidget;
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    // Each row carries half the gap to its neighbours.
    listLayout_->setSpacing(0);

    ThemeText::Style emptyStyle;
    emptyStyle.size = 12;
    emptyStyle.tracking = true;
    emptyStyle.ink = dim;
    empty_ = new ThemeText(emptyStyle, localized(u"No events today"_s));
    empty_->setContentsMargins(0, 4, 0, 4);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    layout->addWidget(header_);
    layout->addWidget(hint_);
    layout->addWidget(list_);
    layout->addWidget(empty_);

    connect(header_, &DayCalendarHeader::nowClicked, this, [this] {
        shift_ = 0;
        render();
    });
    connect(header_, &DayCalendarHeader::earlierClicked, this, [this] {
        --shift_;
        render();
    });
    connect(header_, &DayCalendarHeader::laterClicked, this, [this] {
        ++shift_;
        render();
    });
    connect(header_, &DayCalendarHeader::refreshClicked, this, [this] { services_.center.refresh(); });
    connect(hint_, &QAbstractButton::clicked, this, [this] {
        if (services_.openSettings)
            services_.openSettings();
    });
    connect(&services_.center, &MeetingCenter::changed, this, &DayCalendarCard::render);
    connect(&services_.calendar, &MeetingCalendar::changed, this, &DayCalendarCard::render);
    connect(&services_.defaults, &Defaults::changed, this, [this](const QString& key) {
        if (key != CalendarSize::kKey)
            return;
        // The shift was paged under the old size's row limit, so a new size starts again from the
        // unshifted window.
        shift_ = 0;
        render();
    });
    // New colours need only a repaint of the card's background here, not new rows.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    // Drawn at once, since ticking() first renders when the current minute ends.
    render();
    ticking();
}

// The flag is shared with the sleeping coroutine, which may wake after the card is gone and must
// learn of that without touching it.
DayCalendarCard::~DayCalendarCard() { *alive_ = false; }

// Keeps its own copies of flag and clock, because after the wait the members may no longer exist;
// the flag is checked before render().
QCoro::Task<> DayCalendarCard::ticking()
{
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<Clock> clock = services_.clock;
    for (;;) {
        // Sleeping for the rest of the minute keeps the ticks on its boundary: at 10:15:42.300 it
        // is 42,300 ms in and waits 17,700. Measuring anew on each round keeps delays from adding
        // up.
        const qint64 intoMinute = clock->date().toMSecsSinceEpoch() % kMinute;
        co_await clock->sleep(std::chrono::milliseconds(kMinute - intoMinute));
        if (!*alive)
            co_return;
        render();
    }
}

std::optional<QString> DayCalendarCard::setupHint() const
{
    // An error outranks the source, so it shows even while signed in; an empty error text counts
    // as none.
    const std::optional<QString>& error = services_.calendar.lastError();
    if (error && !error->isEmpty())
        return *error;
    // Returned untranslated, because render() looks up whatever hint it gets.
    const QString connect = u"Connect a calendar in Settings ▸ Meetings"_s;
    switch (MeetingSource::Value(services_.calendar.source())) {
    case MeetingSource::off: return connect;
    case MeetingSource::google: return services_.calendar.isSignedIn() ? std::nullopt : std::optional(connect);
    case MeetingSource::calendar: return std::nullopt;
    }
    return std::nullopt;
}

void DayCalendarCard::render()
{
    // Read once, so the split, the rows, the header's date and the remaining times all speak of
    // the same moment.
    const QDateTime now = services_.clock->date();
    const DayCalendar::Split day = DayCalendar::split(services_.center.meetings(), now, zone_);
    const QList<DayRow> rows = DayCalendar::rows(day.allDay, day.blocks, now);
    const CalendarSize size = CalendarSize::stored(services_.defaults.text(QString(CalendarSize::kKey)));
    const DayCalendar::Window window = DayCalendar::window(rows, size.rowLimit(), size.showsAll(), shift_);
    // Takes the first block that starts strictly after now, so the blocks must come in order of
    // start. At 10:00, with blocks at 09:30, 10:00 and 11:00, it is 11:00.
    std::optional<QDateTime> next;
    for (const DayBlock& block : day.blocks) {
        if (block.start > now) {
            next = block.start;
            break;
        }
    }
    const bool refreshing = services_.center.isRefreshing();
    header_->setState(now.toTimeZone(zone_).date(), shift_ != 0, window.earlier, window.later, refreshing);

    const std::optional<QString> hint = setupHint();
    // Exactly one of hint, list and empty line is visible. A refresh counts as listed even without
    // events, so "No events today" does not show before the answer is in.
    const bool listed = !hint && (!day.allDay.isEmpty() || !day.blocks.isEmpty() || refreshing);
    if (hint)
        hint_->setLabel(localized(*hint));
    hint_->setVisible(hint.has_value());
    empty_->setVisible(!hint && !listed);
    list_->setVisible(listed);
    // Without a list, an empty one is passed on, which also removes the rows left from before.
    placeRows(listed ? window.rows : QList<DayRow>{}, now, next);
}

void DayCalendarCard::placeRows(const QList<DayRow>& rows, const QDateTime& now, const std::optional<QDateTime>& next)
{
    QStringList ids;
    for (const DayRow& row : rows)
        ids << row.id();
    QStringList shownIds;
    for (const DayRow& row : shown_)
        shownIds << row.id();
    // Comparing ids in order tells whether the widgets still fit. If they do, a minute tick only
    // updates them, and an open popover keeps its row.
    const bool rebuilt = ids != shownIds;
    if (rebuilt) {
        // Deleting a widget also takes it out of its layout, so the list layout needs no cleaning
        // of its own.
        for (QWidget* widget : std::as_const(rowWidgets_))
            delete widget;
        rowWidgets_.clear();
        for (const DayRow& row : rows) {
            QWidget* made;
            if (row.isNow()) {
                made = new DayNowRow(zone_);
            } else {
                auto* event = new DayEventRow(services_.center, zone_);
                // Captured by value, as the row belongs to a list that is gone by the time of a
                // click.
                const QString id = row.id();
                connect(event, &DayEventRow::chosen, this, [this, id] { choose(id); });
                connect(event, &DayEventRow::dismissed, this, [this, id] { closed(id); });
                made = event;
            }
            listLayout_->addWidget(made);
            // A child added to a shown card stays hidden until told.
            made->show();
            rowWidgets_.append(made);
        }
    }
    // Replaced even without a rebuild, since rows with the same ids can carry new times or states.
    shown_ = rows;
    const qsizetype count = rows.size();
    for (qsizetype at = 0; at < count; ++at) {
        const DayRow& row = rows[at];
        const bool first = at == 0;
        const bool last = at == count - 1;
        // The casts rest on the parallel lists: the widget at an index was made for a row with
        // this id, so it is of the matching kind.
        if (row.isNow()) {
            static_cast<DayNowRow*>(rowWidgets_[at])->setRow(now, next, first, last);
            continue;
        }
        auto* widget = static_cast<DayEventRow*>(rowWidgets_[at]);
        if (const DayRow::AllDay* allDay = row.allDay()) {
            widget->setRow(allDay->meeting, localized(u"All day"_s), std::nullopt, row.time, first, last);
        } else {
            const DayBlock& block = row.event()->block;
            // The time left is held to at least 60 seconds, so a meeting with 20 seconds to go is
            // shown as having a minute. Other events show their full length instead.
            const QString detail =
                row.time == DayRow::Time::current
                    ? localized(u"ends in %1"_s)
                          .arg(DayCalendar::durationText(std::max(double(now.msecsTo(block.end)) / 1000, 60.0)))
                    : DayCalendar::durationText(double(block.start.msecsTo(block.end)) / 1000);
            widget->setRow(block.meeting, block.start.toTimeZone(zone_).toString(u"HH:mm"_s), detail, row.time,
                           first, last);
        }
        // Brings the popover back on a freshly built row when its id is the open one, and closes
        // it on the others.
        widget->popover().setPresented(opened_ == row.id());
    }
    // Texts change height with the minute too ("ends in" lines, wrapping);
    // the layouts forget their measures now, not on their next event.
    for (QWidget* row : std::as_const(rowWidgets_))
        row->updateGeometry();
    listLayout_->invalidate();
    list_->updateGeometry();
    layout()->invalidate();
    // Remembered so that a resize caused by this very change finds the same height and asks for no
    // further layout.
    hintedHeight_ = sizeHint().height();
    updateGeometry();
}

void DayCalendarCard::choose(const QString& id)
{
    // Set before the other popovers close: a dismissal from the former row then no longer matches
    // in closed() and cannot clear the new choice.
    opened_ = id;
    for (qsizetype at = 0; at < shown_.size(); ++at) {
        if (!shown_[at].isNow())
            static_cast<DayEventRow*>(rowWidgets_[at])->popover().setPresented(shown_[at].id() == id);
    }
}

void DayCalendarCard::closed(const QString& id)
{
    // Only the row that is still the open one may clear the memory; a late dismissal from another
    // is ignored.
    if (opened_ == id)
        opened_.reset();
}

double DayCalendarCard::cornerRadius()
{
    if (Theme::isInstrument())
        return 16;
    return Theme::isTeenage() ? 10 : 12;
}

void DayCalendarCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::sidebarCard().resolve());
    painter.drawRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
}

// The base hint does not know how the texts wrap at the card's real width, so once there is a
// width the height is worked out for it.
QSize DayCalendarCard::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (width() > 0 && hasHeightForWidth())
        hint.setHeight(heightForWidth(width()));
    return hint;
}

void DayCalendarCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can wrap a title onto another line, or unwrap it.
    const int height = sizeHint().height();
    // Asking for a new layout only when the height differs keeps resizing and layout from setting
    // each other off without end.
    if (height != hintedHeight_) {
        hintedHeight_ = height;
        updateGeometry();
    }
}

// Starting the centre here, not in the constructor, means a card that is made but not shown leaves
// it alone; each later showing calls start() again.
void DayCalendarCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    services_.center.start();
}

} // namespace tarnwick
