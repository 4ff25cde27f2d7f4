/*
 * Parses iCalendar data with libical and lists the occurrences that touch a time window, with the
 * calendar's name and colour. read() finds the calendar component and gives it to a Reader, which
 * first notes the occurrences replaced by a copy of their own and then expands each event that is
 * not cancelled. Expansion gathers starts from rules and extra dates, drops excluded, repeated and
 * replaced ones, and keeps those inside the window. Times are compared as instants, so the same
 * moment written in two zones counts as one. color() reads the colour texts of calendars and
 * events alike.
 */
#include "platform/calendar/IcsCalendar.h"

#include <QColor>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::IcsCalendar {

namespace {

// Freeing a component frees its children too, so the parsed root is the one component that needs
// an owner.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
struct IteratorFree {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

QString fromIcal(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// An empty value counts as absent, which lets callers fall back to another property.
std::optional<QString> property(icalcomponent* component, icalproperty_kind kind)
{
    icalproperty* found = icalcomponent_get_first_property(component, kind);
    if (!found)
        return std::nullopt;
    const QString value = fromIcal(icalproperty_get_value_as_string(found));
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

std::optional<QString> extension(icalcomponent* component, const char* name)
{
    for (icalproperty* each = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); each;
         each = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
        // Names match without regard to case, and an empty value does not end the search: a later
        // property of the same name may still answer.
        if (qstricmp(icalproperty_get_x_name(each), name) == 0) {
            const QString value = fromIcal(icalproperty_get_x(each));
            if (!value.isEmpty())
                return value;
        }
    }
    return std::nullopt;
}

// An instant of the data: UTC, a zone the data or the system knows, or
// else local; a date is the start of that day, local.
QDateTime instant(const icaltimetype& time)
{
    const QDate day(time.year, time.month, time.day);
    // Tested first, since a date has no time of day to convert. For the rest, 09:00 in a zone two
    // hours ahead of UTC becomes 07:00 UTC, while a time without a zone stays 09:00 local.
    if (time.is_date)
        return day.startOfDay();
    if (icaltime_is_utc(time) || time.zone)
        return QDateTime::fromSecsSinceEpoch(
            qint64(icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone())),
            QTimeZone::utc());
    return QDateTime(day, QTime(time.hour, time.minute, time.second));
}

// The zone libical resolved for a property's time (its VTIMEZONE, else the
// built-in one of its TZID), kept with the time.
icaltimetype propertyTime(icalproperty* property, icalcomponent* event)
{
    return icalproperty_get_datetime_with_component(property, event);
}

Person person(icalproperty* property, const char* value)
{
    Person made;
    made.address = fromIcal(value);
    // "mailto:" is seven characters long; an address written without it is kept whole.
    if (made.address.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
        made.address = made.address.mid(7);
    if (icalparameter* cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER))
        made.name = fromIcal(icalparameter_get_cn(cn));
    if (icalparameter* status = icalproperty_get_first_parameter(property, ICAL_PARTSTAT_PARAMETER)) {
        // A status libical keeps as text is taken as written, otherwise its enumeration value is
        // spelled out. Upper case makes "accepted" and "ACCEPTED" the same to callers.
        made.participation = fromIcal(icalparameter_get_xvalue(status));
        if (made.participation.isEmpty())
            made.participation = fromIcal(icalparameter_enum_to_string(icalparameter_get_partstat(status)));
        made.participation = made.participation.toUpper();
    }
    return made;
}

// What every occurrence of an event shares.
Occurrence details(icalcomponent* event)
{
    // Start, end and isAllDay stay unset here; expand() fills them in on a copy for each
    // occurrence.
    Occurrence made;
    made.uid = fromIcal(icalcomponent_get_uid(event));
    made.summary = fromIcal(icalcomponent_get_summary(event));
    made.url = property(event, ICAL_URL_PROPERTY);
    made.location = property(event, ICAL_LOCATION_PROPERTY);
    made.description = property(event, ICAL_DESCRIPTION_PROPERTY);
    if (icalproperty* organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
        made.organizer = person(organizer, icalproperty_get_organizer(organizer));
    for (icalproperty* each = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); each;
         each = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
        made.attendees.append(person(each, icalproperty_get_attendee(each)));
    if (const std::optional<QString> text = property(event, ICAL_COLOR_PROPERTY))
        made.color = color(*text);
    return made;
}

struct Window {
    QDateTime from;
    QDateTime to;

    // Both edges are open: with a window from 10:00 to 12:00, an event ending at 10:00 or starting
    // at 12:00 is out, and one from 09:00 to 10:01 is in.
    bool holds(const QDateTime& start, const QDateTime& end) const { return end > from && start < to; }
};

// Expands the events of one calendar for one window. It borrows the calendar component, which must
// outlive it, and is meant for a single occurrences() call, because replaced_ and steps_ carry
// over from event to event.
class Reader {
public:
    Reader(icalcomponent* calendar, const Window& window) : calendar_(calendar), window_(window) {}

    QList<Occurrence> occurrences()
    {
        // The occurrences that a copy of their own replaces.
        for (icalcomponent* event = first(); event; event = next()) {
            // A pass of its own, because a copy may stand before or after the event it belongs to.
            // Cancelled copies are noted as well: the second pass skips them, so their occurrence
            // disappears instead of returning from the rule.
            if (icalproperty* replaced = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                replaced_.insert(key(fromIcal(icalcomponent_get_uid(event)), instant(propertyTime(replaced, event))));
        }
        QList<Occurrence> found;
        for (icalcomponent* event = first(); event; event = next()) {
            if (icalcomponent_get_status(event) != ICAL_STATUS_CANCELLED)
                expand(event, found);
        }
        return found;
    }

private:
    // libical keeps the position of this walk inside the calendar component, so two walks over its
    // events must not be interleaved.
    icalcomponent* first() { return icalcomponent_get_first_component(calendar_, ICAL_VEVENT_COMPONENT); }
    icalcomponent* next() { return icalcomponent_get_next_component(calendar_, ICAL_VEVENT_COMPONENT); }

    static QString key(const QString& uid, const QDateTime& start)
    {
        // Built from the instant, not the written time, so a copy may name the replaced start in
        // another zone than the rule uses.
        return uid + u'@' + QString::number(start.toMSecsSinceEpoch());
    }

    // Appends the event's occurrences within the window to `found`; an event without a start adds
    // nothing.
    void expand(icalcomponent* event, QList<Occurrence>& found)
    {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        if (icaltime_is_null_time(start))
            return;
        icaltimetype end = icalcomponent_get_dtend(event);
        const Occurrence shared = details(event);
        const QDateTime first = instant(start);
        // Without an end, an all-day event lasts one day and a timed one has no length. An end
        // before the start is pulled up to the start, so neither `days` nor `length` is negative.
        QDateTime last = icaltime_is_null_time(end) ? (start.is_date ? first.addDays(1) : first) : instant(end);
        if (last < first)
            last = first;
        // All-day events are measured in days because a day can have 23 or 25 hours when the
        // clocks change. One from 3 June to 5 June has 2 days, so a repeat on 10 June ends as 12
        // June begins.
        const qint64 days = start.is_date ? first.date().daysTo(last.date()) : 0;
        const qint64 length = first.msecsTo(last);
        const auto add = [&](const QDateTime& at) {
            const QDateTime ends = start.is_date ? at.date().addDays(days).startOfDay() : at.addMSecs(length);
            if (!window_.holds(at, ends))
                return;
            Occurrence occurrence = shared;
            occurrence.start = at;
            occurrence.end = ends;
            occurrence.isAllDay = start.is_date;
            found.append(std::move(occurrence));
        };
        const bool copy = !icaltime_is_null_time(icalcomponent_get_recurrenceid(event));
        if (copy) {
            // A copy stands for one occurrence, so rules do not apply. It also bypasses replaced_,
            // which holds its own key when the copy has not moved.
            add(first);
            return;
        }
        // A start this much before the window still reaches into it.
        const QDateTime earliest = window_.from.addMSecs(-length).addDays(-days - 1);
        QList<QDateTime> starts = ruleStarts(event, start, earliest);
        if (starts.isEmpty())
            starts.append(first);
        for (icalproperty* each = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); each;
             each = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            const icaldatetimeperiodtype date = icalproperty_get_rdate(each);
            // An extra date is either a time or a period. Of a period only the start is used; the
            // length comes from the event.
            icaltimetype time = icaltime_is_null_time(date.time) ? date.period.start : date.time;
            if (!icaltime_is_null_time(time)) {
                if (!time.zone && !icaltime_is_utc(time))
                    time = propertyTime(each, event);
                starts.append(instant(time));
            }
        }
        QSet<qint64> excluded;
        for (icalproperty* each = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); each;
             each = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.insert(instant(propertyTime(each, event)).toMSecsSinceEpoch());
        // The same start can come up twice, as when a rule yields the first start that
        // ruleStarts() already added, or an extra date repeats one of the rule's.
        QSet<qint64> seen;
        for (const QDateTime& at : std::as_const(starts)) {
            const qint64 key = at.toMSecsSinceEpoch();
            if (excluded.contains(key) || seen.contains(key) || replaced_.contains(Reader::key(shared.uid, at)))
                continue;
            seen.insert(key);
            add(at);
        }
    }

    // The starts the event's rules give up to the window's end, the first
    // start among them; none without a rule.
    QList<QDateTime> ruleStarts(icalcomponent* event, const icaltimetype& start, const QDateTime& earliest)
    {
        QList<QDateTime> starts;
        for (icalproperty* each = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); each;
             each = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(each);
            const std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(icalrecur_iterator_new(rule, start));
            if (!iterator)
                continue;
            // Added once for all rules, even when it lies before the window; add() drops it there.
            // It also keeps the list from being empty, which expand() takes to mean that no rule
            // applied.
            if (starts.isEmpty())
                starts.append(instant(start));
            // A rule without a count may start at the window, so that an old
            // rule costs no more than a new one.
            if (rule.count == 0 && earliest > instant(start))
                icalrecur_iterator_set_start(
                    iterator.get(), icaltime_from_timet_with_zone(time_t(earliest.toSecsSinceEpoch()), start.is_date,
                                                                  start.is_date ? nullptr : start.zone));
            // Bounds the work on rules that run on without end. kMaxOccurrences limits one event's
            // list and kMaxSteps the steps of all events together; at either limit the starts
            // found so far are kept.
            for (; steps_ < kMaxSteps && starts.size() < kMaxOccurrences; ++steps_) {
                icaltimetype next = icalrecur_iterator_next(iterator.get());
                if (icaltime_is_null_time(next))
                    break;
                // Put back so that instant() reads each start as it reads the first: a 09:00
                // meeting stays at 09:00 in its zone across a clock change, although its UTC time
                // shifts.
                next.zone = start.zone;
                next.is_date = start.is_date;
                const QDateTime at = instant(next);
                // A rule yields its starts in ascending order, so nothing after this one can fall
                // inside the window.
                if (at >= window_.to)
                    break;
                if (at >= earliest)
                    starts.append(at);
            }
        }
        return starts;
    }

    icalcomponent* calendar_;
    Window window_;
    QSet<QString> replaced_;
    // Counts over the whole calendar, not per event, so many small rules share one allowance.
    int steps_ = 0;
};

// Undoes sRGB's transfer curve: 0.5 becomes about 0.214. The curve is mirrored for negative
// values, which wide-gamut colours produce, since a fractional power of a negative number is not
// defined.
double fromGamma(double value)
{
    const double size = std::abs(value);
    const double linear = size <= 0.04045 ? size / 12.92 : std::pow((size + 0.055) / 1.055, 2.4);
    return std::copysign(linear, value);
}

double toGamma(double value)
{
    const double size = std::abs(value);
    const double encoded = size <= 0.0031308 ? size * 12.92 : 1.055 * std::pow(size, 1 / 2.4) - 0.055;
    return std::copysign(encoded, value);
}

// Display P3 components (sRGB's curve, P3's primaries, D65) in sRGB's.
Rgb fromDisplayP3(double red, double green, double blue)
{
    const double r = fromGamma(red), g = fromGamma(green), b = fromGamma(blue);
    // Each row sums to 1 within rounding, so greys and white keep their values. Nothing is
    // clamped: pure P3 red comes out as about (1.093, −0.227, −0.150), beyond sRGB's range.
    return {toGamma(1.2249401 * r - 0.2249404 * g), toGamma(-0.0420569 * r + 1.0420571 * g),
            toGamma(-0.0196376 * r - 0.0786361 * g + 1.0982735 * b)};
}

} // namespace

// None means the data holds no calendar; a calendar without events in the window still answers,
// with an empty list.
std::optional<Calendar> read(const QByteArray& data, const QDateTime& from, const QDateTime& to)
{
    // A static initialiser, so this process-wide setting is made once, before the first parse.
    static const bool lenient = [] {
        // libical's errors are the data's, never a reason to stop the program.
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(lenient);
    const std::unique_ptr<icalcomponent, ComponentFree> root(icalparser_parse_string(data.constData()));
    if (!root)
        return std::nullopt;
    icalcomponent* calendar = root.get();
    // The parser may return a wrapper around several components; the first calendar inside it is
    // the one read.
    if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        calendar = icalcomponent_get_first_component(calendar, ICAL_VCALENDAR_COMPONENT);
    if (!calendar)
        return std::nullopt;
    Calendar made;
    made.name = property(calendar, ICAL_NAME_PROPERTY);
    if (!made.name)
        made.name = extension(calendar, "X-WR-CALNAME");
    std::optional<QString> colorText = property(calendar, ICAL_COLOR_PROPERTY);
    // The first property with a value decides. If color() cannot read that text, the later ones
    // are not tried.
    if (!colorText)
        colorText = extension(calendar, "X-APPLE-CALENDAR-COLOR");
    if (!colorText)
        colorText = extension(calendar, "X-OUTLOOK-COLOR");
    if (colorText)
        made.color = color(*colorText);
    made.occurrences = Reader(calendar, {from, to}).occurrences();
    return made;
}

// Reads the CSS forms color(srgb …) and color(display-p3 …), hex colours and the names QColor
// knows. Components from color() may lie outside 0…1, and an opacity is accepted but dropped.
std::optional<Rgb> color(const QString& text)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression space(
        uR"(^color\(\s*(srgb|display-p3)\s+(-?[0-9.]+)\s+(-?[0-9.]+)\s+(-?[0-9.]+)\s*(?:/\s*[0-9.%]+\s*)?\)$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = space.match(trimmed); match.hasMatch()) {
        bool ok[3] = {};
        const double red = match.captured(2).toDouble(&ok[0]);
        const double green = match.captured(3).toDouble(&ok[1]);
        const double blue = match.captured(4).toDouble(&ok[2]);
        // The pattern admits any run of digits and dots, so "1.2.3" gets this far and is refused
        // here.
        if (!ok[0] || !ok[1] || !ok[2])
            return std::nullopt;
        if (match.captured(1).compare(u"srgb"_s, Qt::CaseInsensitive) == 0)
            return Rgb{red, green, blue};
        return fromDisplayP3(red, green, blue);
    }
    // "#RRGGBBAA": the colour without its opacity (Qt would read the
    // first pair as the opacity).
    const QString name = trimmed.size() == 9 && trimmed.startsWith(u'#') ? trimmed.left(7) : trimmed;
    const QColor parsed = QColor::fromString(name);
    if (!parsed.isValid())
        return std::nullopt;
    // Channels are fractions of full strength: "#336699" gives 0.2, 0.4 and 0.6.
    return Rgb{parsed.redF(), parsed.greenF(), parsed.blueF()};
}

} // namespace tarnwick::IcsCalendar
