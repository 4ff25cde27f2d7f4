/*
 * Turns the command log into JSON and back, and puts a new item at its front by rewriting the
 * file. An append first obtains the existing items through the store and the decoder, then
 * prepends, trims and saves the result. Decoding is all or nothing: a single bad item rejects the
 * array, and the file is then moved aside instead of being partly kept.
 */
#include "agent/run/AgentHistory.h"

#include "agent/run/StoredJson.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tarnwick::AgentHistory {
namespace {

std::optional<Item> decodedItem(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const std::optional<QDateTime> date = Agent::readStoredDate(object.value(u"date"_s));
    const QJsonValue command = object.value(u"command"_s);
    const QJsonValue lines = object.value(u"lines"_s);
    const QJsonValue failed = object.value(u"failed"_s);
    const QJsonValue ran = object.value(u"ran"_s);
    // toObject gives an empty object for any other JSON type, so the lookups above need no guard
    // and this test can come last. A missing or null "ran" is accepted, but a number or string
    // there rejects the item.
    if (!value.isObject() || !date || !command.isString() || !lines.isArray() || !failed.isBool()
        || !(ran.isUndefined() || ran.isNull() || ran.isBool()))
        return std::nullopt;
    Item item{*date, command.toString(), {}, failed.toBool(), std::nullopt};
    for (const QJsonValue& line : lines.toArray()) {
        if (!line.isString())
            return std::nullopt;
        item.lines.append(line.toString());
    }
    // A null "ran" ends up absent, just like a missing key.
    if (ran.isBool())
        item.ran = ran.toBool();
    return item;
}

// The items the new one goes in front of; none when the file there holds
// something that must not be written over.
std::optional<QList<Item>> earlierItems(const JsonFile& store)
{
    const JsonFile::Contents contents = store.read();
    if (contents.state == JsonFile::Contents::State::missing)
        return QList<Item>();
    // A file that was read but carries a problem text is not decoded; it goes the same way as one
    // that does not decode.
    if (contents.state == JsonFile::Contents::State::read && contents.problem.isEmpty())
        if (std::optional<QList<Item>> items = decoded(contents.data))
            return items;
    // The old file must be out of the way before the caller saves, because that save would replace
    // it. Returning none makes `append` stop without writing.
    if (!store.setAside())
        return std::nullopt;
    return QList<Item>();
}

} // namespace

QUrl fileURL() { return tarnwick::fileURL(AppFolders::applicationDataPath() + u"/command-history.json"_s); }

QByteArray encoded(const QList<Item>& items)
{
    QJsonArray array;
    for (const Item& item : items) {
        QJsonObject object;
        object.insert(u"date"_s, Agent::storedDate(item.date));
        object.insert(u"command"_s, item.command);
        object.insert(u"lines"_s, QJsonArray::fromStringList(item.lines));
        object.insert(u"failed"_s, item.failed);
        if (item.ran)
            object.insert(u"ran"_s, *item.ran);
        array.append(object);
    }
    return Agent::storedJson(QJsonDocument(array), QJsonDocument::Indented);
}

std::optional<QList<Item>> decoded(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed JSON gives a null document, which is rejected here too. An empty array passes and
    // yields an empty list, not none.
    if (!document.isArray())
        return std::nullopt;
    QList<Item> items;
    for (const QJsonValue& value : document.array()) {
        std::optional<Item> item = decodedItem(value);
        if (!item)
            return std::nullopt;
        items.append(std::move(*item));
    }
    return items;
}

void append(const Item& item, const QUrl& file)
{
    const JsonFile store(localPath(file), u".bad-"_s);
    std::optional<QList<Item>> items = earlierItems(store);
    if (!items)
        return;
    items->prepend(item);
    // With 100 items on file the prepend makes 101, and the resize cuts the last one, which is the
    // oldest.
    if (items->size() > kMostItems)
        items->resize(kMostItems);
    try {
        store.saveBytes(encoded(*items));
    } catch (const JsonFile::WriteError&) {
        // The history stays as it was.
    }
}

} // namespace tarnwick::AgentHistory
