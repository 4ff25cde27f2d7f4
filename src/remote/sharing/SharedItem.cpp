/*
 * Converts share history entries to and from JSON, keeps the list short and free of repeated
 * links, and words the age of an entry. A caller loads the history, passes it through adding with
 * the limit from historyLimit, and saves the result; adding itself stores nothing. Loading is all
 * or nothing, so entries are checked strictly on the way in.
 */
#include "remote/sharing/SharedItem.h"

#include "platform/store/Defaults.h"
#include "platform/store/ReferenceDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tarnwick {

QJsonObject SharedItem::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("name"), name},
        {QStringLiteral("link"), link},
        {QStringLiteral("date"), ReferenceDate::toJson(date)},
        {QStringLiteral("place"), place},
    };
    if (paths)
        object.insert(QStringLiteral("paths"), QJsonArray::fromStringList(*paths));
    return object;
}

std::optional<SharedItem> SharedItem::fromJson(const QJsonObject& object)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue link = object.value(QStringLiteral("link"));
    const QJsonValue place = object.value(QStringLiteral("place"));
    const std::optional<QDateTime> date = ReferenceDate::fromJson(object.value(QStringLiteral("date")));
    // Text that is no UUID parses to a null one, which the test below rejects together with keys
    // that are missing or hold another type.
    const QUuid uuid = QUuid::fromString(id.toString());
    if (!id.isString() || uuid.isNull() || !name.isString() || !link.isString() || !place.isString() || !date)
        return std::nullopt;
    SharedItem item{uuid, name.toString(), link.toString(), *date, place.toString(), std::nullopt};
    // An absent key leaves paths unset, but one that is present must be an array of strings;
    // anything else rejects the entry. An empty array is kept as an empty list, distinct from
    // none.
    if (object.contains(QStringLiteral("paths"))) {
        const QJsonValue paths = object.value(QStringLiteral("paths"));
        if (!paths.isArray())
            return std::nullopt;
        QStringList list;
        for (const QJsonValue path : paths.toArray()) {
            if (!path.isString())
                return std::nullopt;
            list.append(path.toString());
        }
        item.paths = list;
    }
    return item;
}

QString SharedItem::ageText(const QDateTime& date, const QDateTime& now)
{
    // Negative when date lies after now, as when the clock was set back; such an entry falls into
    // the first case and reads "just now".
    const double elapsed = double(date.msecsTo(now)) / 1000.0;
    if (elapsed < 60)
        return QStringLiteral("just now");
    if (elapsed < 3600)
        return QString::number(qint64(std::floor(elapsed / 60))) + QStringLiteral(" min ago");
    // From an hour on, local calendar days count, not only elapsed time. At 00:30, a share made at
    // 23:00 is 5400 seconds old and reads "yesterday", not "1 h ago".
    const QDate day = date.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return QString::number(qint64(std::floor(elapsed / 3600))) + QStringLiteral(" h ago");
    if (day == today.addDays(-1))
        return QStringLiteral("yesterday");
    const QString format = day.year() == today.year() ? QStringLiteral("d MMM") : QStringLiteral("d MMM yyyy");
    // The C locale keeps the month names English whatever the user's language.
    return QLocale::c().toString(day, format);
}

namespace {

const QString kHistoryKey = QStringLiteral("shareHistory");
const QString kLimitKey = QStringLiteral("shareHistoryLimit");

} // namespace

QList<SharedItem> SharedItem::adding(const SharedItem& item, const QList<SharedItem>& history, int limit)
{
    // A limit of 0 or less still keeps one entry, so the new item is never cut off.
    const qsizetype kept = std::clamp(limit, 1, 10);
    QList<SharedItem> result{item};
    for (const SharedItem& earlier : history) {
        // Stops before appending, so the new item counts towards the limit: with a limit of 3, at
        // most two earlier entries stay, and those with the same link use up no place.
        if (result.size() >= kept)
            break;
        if (earlier.link != item.link)
            result.append(earlier);
    }
    return result;
}

QList<SharedItem> SharedItem::loadHistory(const Defaults& defaults)
{
    const std::optional<QByteArray> stored = defaults.data(kHistoryKey);
    if (!stored)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    if (!document.isArray())
        return {};
    QList<SharedItem> history;
    for (const QJsonValue entry : document.array()) {
        const std::optional<SharedItem> item = entry.isObject() ? fromJson(entry.toObject()) : std::nullopt;
        // One damaged entry makes the whole document unreadable.
        if (!item)
            return {};
        history.append(*item);
    }
    return history;
}

void SharedItem::saveHistory(const QList<SharedItem>& history, Defaults& defaults)
{
    QJsonArray entries;
    for (const SharedItem& item : history)
        entries.append(item.toJson());
    defaults.set(kHistoryKey, QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

int SharedItem::historyLimit(const Defaults& defaults)
{
    // Clamped as a 64-bit number before the conversion to int, so a huge stored value becomes 10
    // instead of wrapping.
    const std::optional<qint64> stored = defaults.storedInteger(kLimitKey);
    return stored ? int(std::clamp<qint64>(*stored, 1, 10)) : 3;
}

} // namespace tarnwick
