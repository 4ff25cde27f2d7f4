#pragma once

#include "remote/google/MeetingLink.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <optional>

namespace tarnwick {

// One meeting, whichever calendar it came from: Google's or one of the
// desktop's. A plain value, compared field by field; any thread.
struct Meeting {
    QString id;    // the occurrence's identity within its source
    QString title; // never empty
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    std::optional<MeetingLink> link;
    QString calendar; // the name of the calendar it belongs to
    bool declined = false;
    std::optional<QString> location; // never empty when present
    std::optional<QString> notes;    // never empty when present
    // The other people, organiser first, no repeats, never the user.
    QStringList attendees;
    std::optional<QUrl> webURL;
    // "#" and six upper-case hexadecimal digits.
    std::optional<QString> colorHex;

    bool operator==(const Meeting&) const = default;

    // The title of an event that has none.
    static QString untitled();

    // The id, "@" and the start in whole seconds since 1970: what tells two
    // reminders, and two merged calendars' copies, apart.
    QString reminderKey() const;

    // Event-description HTML as text: line breaks for "<br>", "</p>" and
    // "</div>" (lower case only), an anchor as its target between spaces,
    // any other tag as a space, then the six common entities. A text with
    // neither "<" nor "&" is returned as it is.
    static QString plainText(const QString& html);

    // The meetings that are not all-day, not declined and not over at
    // `now`, by start, then by title in code-point order.
    static QList<Meeting> upcoming(const QList<Meeting>& meetings, const QDateTime& now);
    // The meeting the header shows: the first upcoming one that has begun
    // and can be joined, else the first still to begin, else the first.
    static std::optional<Meeting> featured(const QList<Meeting>& meetings, const QDateTime& now);

    // It has a link, `now` is at most 300 seconds before the start and
    // before the end.
    bool isJoinable(const QDateTime& now) const;
    static constexpr qint64 kJoinEarlySeconds = 300;

    // "now" while under way, "1m" … "59m" or "1h" (minutes rounded up) up
    // to an hour before the start; none otherwise. Not translated.
    std::optional<QString> countdown(const QDateTime& now) const;

    // "09:30–10:15" in `zone`.
    QString timeRange(const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

} // namespace tarnwick
