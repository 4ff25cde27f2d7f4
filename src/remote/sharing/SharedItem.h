#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace tarnwick {

class Defaults;

// One entry of the share history: what was shared, its link, when and
// where it went. Equal when all six fields are equal.
struct SharedItem {
    QUuid id;                          // new for every share
    QString name;                      // the file sent, or "3 items" for a package
    QString link;                      // what went on the clipboard; unique in the history
    QDateTime date;                    // when the share completed
    QString place;                     // the destination's short name ("Drive")
    std::optional<QStringList> paths;  // the standardised paths shared, before packing

    // The stored form: "id" as the upper-case hyphenated UUID, "date" as
    // seconds since 2001-01-01 UTC, "paths" left out when absent.
    QJsonObject toJson() const;

    // An entry from its stored form; none when any key but "paths" is
    // missing or of the wrong type, which makes the whole history unreadable.
    static std::optional<SharedItem> fromJson(const QJsonObject& object);

    // How long ago `date` was at `now`, in English in every language: "just
    // now", "5 min ago", "3 h ago" (the same day only), "yesterday", else the
    // date as "14 Mar", with the year when it is not this year's.
    static QString ageText(const QDateTime& date, const QDateTime& now);

    // `item` first, then the entries of `history` whose link is not
    // item's, in order, cut to `limit` clamped to 1…10: sharing a link
    // again moves it to the top with its new name, date, place and paths.
    static QList<SharedItem> adding(const SharedItem& item, const QList<SharedItem>& history, int limit);

    // The history as stored under "shareHistory" (data: a JSON array of
    // the stored forms, newest first); empty when there is none or any entry
    // cannot be read.
    static QList<SharedItem> loadHistory(const Defaults& defaults);
    // Stores the history under "shareHistory".
    static void saveHistory(const QList<SharedItem>& history, Defaults& defaults);
    // The most entries the history keeps: "shareHistoryLimit" clamped to
    // 1…10, 3 when it is not stored or not a finite number in range.
    static int historyLimit(const Defaults& defaults);

    friend bool operator==(const SharedItem&, const SharedItem&) = default;
};

} // namespace tarnwick
