/*
 * Keeps the user's custom actions in memory and reads them from a JSON file that is seeded with
 * starter entries when nothing is at its path. A reload runs in a fixed order: install the
 * defaults if needed, read the file within a size limit, decode it, then replace the one shared
 * list that callers see. Decoding is all or nothing, and both an unreadable file and a bad one end
 * as an empty list. The starter text is assembled by hand, so its keys and words have to stay in
 * step with what the decoder accepts.
 */
#include "files/customactions/CustomAction.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The single list behind reload() and all(), built on first use. It has no lock, so both belong on
// one thread.
QList<CustomAction>& loaded()
{
    static QList<CustomAction> actions;
    return actions;
}

// The Drive web address a file's item identifier leads to.
constexpr auto kDriveHost = "https://drive.google.com";
// Stands for the user's own filespace until they write theirs.
constexpr auto kSampleFilespace = "my-filespace";
// Where Drive for desktop keeps an item's identifier (the user namespace
// of the file's extended attributes).
constexpr auto kDriveIDAttribute = "user.com.google.drivefs.item-id#S";

// The initialisers are positional: title, kind, run, appliesTo, enabled, note. Reordering the
// struct's fields would break them.
QList<CustomAction> starters()
{
    // A shell prefix that ends in "&&": what is appended to it runs only if the attribute was read
    // and is not empty, so a file without an identifier yields no link.
    const QString readID = u"id=$(getfattr --only-values -n '"_s + QLatin1String(kDriveIDAttribute)
                           + u"' {path} 2>/dev/null) && [ -n \"$id\" ] && "_s;
    return {
        {u"Copy Google Drive link"_s, CustomAction::Kind::shell,
         readID + u"printf '"_s + QLatin1String(kDriveHost) + u"/open?id=%s&usp=drive_fs' \"$id\" | xclip -selection clipboard"_s,
         CustomAction::Applies::any, true,
         u"Идентификатор файла Google Drive хранит в расширенном атрибуте com.google.drivefs.item-id — ссылка собирается из него."_s},
        {u"Open in Google Drive"_s, CustomAction::Kind::shell,
         readID + u"xdg-open \""_s + QLatin1String(kDriveHost) + u"/open?id=$id\""_s, CustomAction::Applies::any, true,
         std::nullopt},
        {u"Pin in Lucid"_s, CustomAction::Kind::url,
         u"lucid://"_s + QLatin1String(kSampleFilespace) + u"/fs/pin?paths={paths}"_s, CustomAction::Applies::any, false,
         u"Замените «"_s + QLatin1String(kSampleFilespace)
             + u"» на имя своего филспейса. Формат взят из расширения Lucid для файлового менеджера."_s},
        {u"Open in VS Code"_s, CustomAction::Kind::shell, u"code {paths}"_s, CustomAction::Applies::any, false,
         std::nullopt},
    };
}

// A text as a JSON string, quotes and escapes included.
QByteArray jsonString(const QString& text)
{
    // The text is wrapped in an array so that Qt does the escaping, then the brackets are cut off:
    // for x the document is ["x"], 5 bytes, and mid(1, 3) leaves "x" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

std::optional<QString> stringField(const QJsonObject& object, QLatin1StringView key)
{
    // A missing key gives an undefined value, which fails the same test as a number or null; an
    // empty string passes.
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Turns one array entry into an action, or none at the first rule it breaks. Keys it does not know
// are ignored.
std::optional<CustomAction> decodeAction(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const std::optional<QString> title = stringField(object, "title"_L1);
    const std::optional<QString> kind = stringField(object, "kind"_L1);
    const std::optional<QString> run = stringField(object, "run"_L1);
    const std::optional<QString> applies = stringField(object, "appliesTo"_L1);
    const QJsonValue enabled = object.value("enabled"_L1);
    if (!title || !kind || !run || !applies || !enabled.isBool())
        return std::nullopt;
    // Only words listed in the RawValueTable entries become a case, such as "url" or "shell" here.
    const std::optional<CustomAction::Kind> kindCase = CustomAction::Kind::fromRawValue(*kind);
    const std::optional<CustomAction::Applies> appliesCase = CustomAction::Applies::fromRawValue(*applies);
    if (!kindCase || !appliesCase)
        return std::nullopt;
    // A note that is missing or null is none; one of another type is wrong.
    const QJsonValue note = object.value("note"_L1);
    if (!note.isUndefined() && !note.isNull() && !note.isString())
        return std::nullopt;
    return CustomAction{*title, *kindCase, *run, *appliesCase, enabled.toBool(),
                        note.isString() ? std::optional<QString>(note.toString()) : std::nullopt};
}

// The whole file when it is a regular file of a sane size; none otherwise.
std::optional<QByteArray> readFile(const QUrl& url)
{
    QFile file;
    if (openRegularFile(file, nativePath(url)) != ContentOpen::opened)
        return std::nullopt;
    if (file.size() > CustomAction::kMaxFileBytes)
        return std::nullopt;
    // Asks for one byte more than the limit because the file may have grown since size() was
    // checked: getting 4,194,305 bytes shows it is now too large, where a read of exactly the
    // limit would silently cut it off.
    QByteArray bytes = file.read(CustomAction::kMaxFileBytes + 1);
    if (bytes.size() > CustomAction::kMaxFileBytes || file.error() != QFile::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QUrl CustomAction::fileURL() { return QUrl::fromLocalFile(AppFolders::applicationDataPath() + u"/actions.json"_s); }

void CustomAction::installDefaultsIfMissing()
{
    const QUrl url = fileURL();
    if (entryExists(url))
        return;
    QDir().mkpath(QFileInfo(url.toLocalFile()).absolutePath());
    // Only a new file: whatever appeared at the path meanwhile is the user's.
    QFile file(url.toLocalFile());
    // NewOnly makes creation fail if an entry exists by now, which closes the gap between the
    // check above and this open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    file.write(defaultText());
}

void CustomAction::reload()
{
    installDefaultsIfMissing();
    const std::optional<QByteArray> bytes = readFile(fileURL());
    // Assigns into the same list object, so a reference from all() stays valid and shows the new
    // actions, while references to single elements do not survive.
    loaded() = bytes ? decode(*bytes).value_or(QList<CustomAction>{}) : QList<CustomAction>{};
}

const QList<CustomAction>& CustomAction::all() { return loaded(); }

QByteArray CustomAction::defaultText()
{
    QByteArray text = "[\n";
    const QList<CustomAction> actions = starters();
    for (qsizetype index = 0; index < actions.size(); ++index) {
        const CustomAction& action = actions[index];
        text += "  {\n";
        text += "    \"title\" : " + jsonString(action.title) + ",\n";
        text += "    \"kind\" : " + jsonString(action.kind.rawValue()) + ",\n";
        text += "    \"run\" : " + jsonString(action.run) + ",\n";
        text += "    \"appliesTo\" : " + jsonString(action.appliesTo.rawValue()) + ",\n";
        // Ends without a comma, since this may be the last key; a note brings its own. The
        // QByteArray is needed because two plain literals cannot be joined with +.
        text += QByteArray("    \"enabled\" : ") + (action.enabled ? "true" : "false");
        if (action.note)
            text += ",\n    \"note\" : " + jsonString(*action.note);
        text += "\n  }";
        // JSON allows no comma after the last entry: with four starters, indexes 0 to 2 get one
        // and index 3 does not.
        text += index + 1 < actions.size() ? ",\n" : "\n";
    }
    text += "]";
    return text;
}

// An empty array is a valid, empty list, which differs from none. One bad entry among several good
// ones gives none for the whole text.
std::optional<QList<CustomAction>> CustomAction::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<CustomAction> actions;
    for (const QJsonValue& value : document.array()) {
        const std::optional<CustomAction> action = decodeAction(value);
        if (!action)
            return std::nullopt;
        actions.append(*action);
    }
    return actions;
}

} // namespace tarnwick
