/*
 * Keeps a single undoable command on disk as JSON and restores it on request. Saving replaces the
 * file with the encoded command, and reading sends its bytes back through the decoder. Anything
 * that does not read or decode becomes an absent value, and failed writes are swallowed, so
 * callers have no errors to handle.
 */
#include "agent/run/AgentUndo.h"

#include "agent/run/EntryJson.h"
#include "agent/run/StoredJson.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"

#include <QJsonArray>
#include <QJsonObject>


#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::AgentUndo {

QUrl fileURL() { return tarnwick::fileURL(AppFolders::applicationDataPath() + QStringLiteral("/last-command.json")); }

QByteArray encoded(const Saved& saved)
{
    QJsonObject object;
    object.insert(u"date"_s, Agent::storedDate(saved.date));
    object.insert(u"command"_s, saved.command);
    // The journal arrives as JSON bytes; parsing them again nests it as a real array instead of a
    // quoted string.
    object.insert(u"journal"_s, QJsonDocument::fromJson(Agent::journalJson(saved.journal)).array());
    return Agent::storedJson(QJsonDocument(object), QJsonDocument::Compact);
}

std::optional<Saved> decoded(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonObject object = document.object();
    const std::optional<QDateTime> date = Agent::readStoredDate(object.value(u"date"_s));
    const QJsonValue command = object.value(u"command"_s);
    if (!document.isObject() || !date || !command.isString() || !object.value(u"journal"_s).isArray())
        return std::nullopt;
    try {
        // A decoding error drops the whole command, so no partial journal reaches the caller.
        return Saved{*date, command.toString(), Agent::readJournal(object.value(u"journal"_s), {u"journal"_s})};
    } catch (const Agent::EntryDecodingError&) {
        return std::nullopt;
    }
}

void save(const Saved& saved, const QUrl& file)
{
    try {
        JsonFile(localPath(file), QString()).saveBytes(encoded(saved));
    } catch (const JsonFile::WriteError&) {
        // The earlier command stays the one to undo.
    }
}

std::optional<Saved> read(const QUrl& file)
{
    const JsonFile::Contents contents = JsonFile(localPath(file), QString()).read();
    if (contents.state != JsonFile::Contents::State::read)
        return std::nullopt;
    return decoded(contents.data);
}

// The result of unlink is ignored, which is why a missing file passes quietly.
void remove(const QUrl& file) { ::unlink(nativePath(file).constData()); }

void removeIfHolds(const Agent::Journal& journal, const QUrl& file)
{
    // Only the journals are compared: the stored date has lost its fractions of a second, so
    // comparing whole Saved values could miss a match.
    if (const std::optional<Saved> saved = read(file); saved && saved->journal == journal)
        remove(file);
}

} // namespace tarnwick::AgentUndo
