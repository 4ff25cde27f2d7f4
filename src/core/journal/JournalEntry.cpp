/*
 * Turns journal entries, with their items and sync steps, into JSON objects and back. Reading goes
 * through one Fields object per JSON object: its getters return some value even when a key is
 * missing or wrong, and clear a common flag instead. A record can therefore be filled in one
 * expression, but has to be thrown away unless ok() holds afterwards. Nested records are read the
 * same way, so one bad element in a list makes the whole entry unreadable.
 */
#include "core/journal/JournalEntry.h"

#include "platform/store/ReferenceDate.h"

#include <QJsonArray>
#include <QLatin1StringView>

#include <array>
#include <utility>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

template <typename T>
QJsonArray arrayOf(const QList<T>& values)
{
    QJsonArray array;
    for (const T& value : values)
        array.append(value.toJson());
    return array;
}

// Reads the keys of one object, remembering whether every required key was
// there with the right type. A JSON null counts as an absent optional key.
class Fields {
public:
    // toObject() gives an empty object for any other kind of value, so the getters can still be
    // called while ok_ is false from the start.
    explicit Fields(const QJsonValue& value) : object_(value.toObject()), ok_(value.isObject()) {}

    // Ask only after the last getter has run: each of them may clear the flag, and none sets it
    // again.
    bool ok() const { return ok_; }

    QString text(QLatin1StringView key) { return require(key, &QJsonValue::isString).toString(); }

    std::optional<QString> optionalText(QLatin1StringView key)
    {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        // Optional covers a missing or null key only; a value of another type still spoils the
        // record.
        if (!value.isString())
            ok_ = false;
        return value.toString();
    }

    bool flag(QLatin1StringView key) { return require(key, &QJsonValue::isBool).toBool(); }

    // A whole number within 64 bits: toInteger() gives its fallback for
    // anything else, so two different fallbacks tell them apart.
    qint64 integer(QLatin1StringView key)
    {
        const QJsonValue value = require(key, &QJsonValue::isDouble);
        // 7 comes back as 7 both times and is taken; 1.5 comes back as 0 and then as 1, and is
        // refused.
        const qint64 number = value.toInteger(0);
        if (number != value.toInteger(1))
            ok_ = false;
        return number;
    }

    QDateTime date(QLatin1StringView key)
    {
        const std::optional<QDateTime> date = ReferenceDate::fromJson(object_.value(key));
        if (!date)
            ok_ = false;
        return date.value_or(QDateTime());
    }

    QUuid uuid(QLatin1StringView key)
    {
        const QString text = this->text(key);
        // Unreadable text gives the null UUID, whose written form differs from that text, so the
        // comparison below refuses it.
        const QUuid id = QUuid::fromString(text);
        // Only the plain 36-character form, in either case.
        if (text.size() != 36 || id.toString(QUuid::WithoutBraces) != text.toLower())
            ok_ = false;
        return id;
    }

    template <typename Kind>
    Kind kind(QLatin1StringView key)
    {
        const std::optional<Kind> kind = fromRawValue<Kind>(text(key));
        if (!kind)
            ok_ = false;
        // The first table entry is returned only because the function needs some value; ok_ is
        // false by then, so callers must not use it. The table must have at least one entry.
        return kind.value_or(RawValueTable<Kind>::entries.front().value);
    }

    template <typename T>
    QList<T> list(QLatin1StringView key)
    {
        return readList<T>(require(key, &QJsonValue::isArray));
    }

    template <typename T>
    std::optional<QList<T>> optionalList(QLatin1StringView key)
    {
        const QJsonValue value = object_.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isArray())
            ok_ = false;
        return readList<T>(value);
    }

private:
    // A missing key gives an undefined value, which fails each of the type tests passed in here,
    // so an absent key and a wrong type are refused alike.
    QJsonValue require(QLatin1StringView key, bool (QJsonValue::*hasType)() const)
    {
        const QJsonValue value = object_.value(key);
        if (!(value.*hasType)())
            ok_ = false;
        return value;
    }

    template <typename T>
    QList<T> readList(const QJsonValue& value)
    {
        QList<T> list;
        for (const QJsonValue& element : value.toArray()) {
            const std::optional<T> decoded = T::fromJson(element);
            // Gives up at the first unreadable element, since a list that merely left it out would
            // look complete.
            if (!decoded) {
                ok_ = false;
                return {};
            }
            list.append(*decoded);
        }
        return list;
    }

    QJsonObject object_;
    bool ok_;
};

// An absent text leaves its key out, which optionalText() reads back as none.
void insertIfPresent(QJsonObject& object, QLatin1StringView key, const std::optional<QString>& text)
{
    if (text)
        object.insert(key, *text);
}

} // namespace

QJsonObject SyncOp::toJson() const
{
    QJsonObject object{
        {"kind"_L1, rawValue(kind)},
        {"path"_L1, path},
        {"size"_L1, size},
        {"mtimeNs"_L1, mtimeNs},
    };
    insertIfPresent(object, "trashPath"_L1, trashPath);
    return object;
}

std::optional<SyncOp> SyncOp::fromJson(const QJsonValue& value)
{
    Fields fields(value);
    // The designators must follow the order in which the struct declares its members, here and in
    // the other readers.
    SyncOp op{
        .kind = fields.kind<SyncOp::Kind>("kind"_L1),
        .path = fields.text("path"_L1),
        .trashPath = fields.optionalText("trashPath"_L1),
        .size = fields.integer("size"_L1),
        .mtimeNs = fields.integer("mtimeNs"_L1),
    };
    if (!fields.ok())
        return std::nullopt;
    return op;
}

QJsonObject JournalEntry::Item::toJson() const
{
    QJsonObject object;
    insertIfPresent(object, "from"_L1, from);
    insertIfPresent(object, "to"_L1, to);
    return object;
}

std::optional<JournalEntry::Item> JournalEntry::Item::fromJson(const QJsonValue& value)
{
    // Both sides are optional, so an empty object reads as an item with neither path; only a value
    // that is no object, or a side that is neither text nor null, is refused.
    Fields fields(value);
    Item item{.from = fields.optionalText("from"_L1), .to = fields.optionalText("to"_L1)};
    if (!fields.ok())
        return std::nullopt;
    return item;
}

QStringList JournalEntry::paths() const
{
    QStringList paths;
    for (const Item& item : items) {
        // An item with both sides gives two paths, from before to, and one with neither gives
        // none, so positions in the result do not match positions in items.
        if (item.from)
            paths.append(*item.from);
        if (item.to)
            paths.append(*item.to);
    }
    return paths;
}

QJsonObject JournalEntry::toJson() const
{
    // The id is written in upper case, while Fields::uuid() accepts either case.
    QJsonObject object{
        {"id"_L1, id.toString(QUuid::WithoutBraces).toUpper()},
        {"date"_L1, ReferenceDate::toJson(date)},
        {"kind"_L1, rawValue(kind)},
        {"items"_L1, arrayOf(items)},
        {"undone"_L1, undone},
    };
    insertIfPresent(object, "note"_L1, note);
    // An empty list is written as an empty array and a missing one not at all, so the two stay
    // distinct when read back.
    if (replaced)
        object.insert("replaced"_L1, arrayOf(*replaced));
    if (syncOps)
        object.insert("syncOps"_L1, arrayOf(*syncOps));
    return object;
}

std::optional<JournalEntry> JournalEntry::fromJson(const QJsonValue& value)
{
    Fields fields(value);
    JournalEntry entry{
        .id = fields.uuid("id"_L1),
        .date = fields.date("date"_L1),
        .kind = fields.kind<JournalEntry::Kind>("kind"_L1),
        .items = fields.list<Item>("items"_L1),
        .note = fields.optionalText("note"_L1),
        .undone = fields.flag("undone"_L1),
        .replaced = fields.optionalList<Item>("replaced"_L1),
        .syncOps = fields.optionalList<SyncOp>("syncOps"_L1),
    };
    if (!fields.ok())
        return std::nullopt;
    return entry;
}

} // namespace tarnwick
