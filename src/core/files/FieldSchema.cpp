/*
 * Reads and writes a folder's field definitions, kept as JSON in a sidecar file inside it. nearest
 * climbs from a folder until a sidecar decodes, own looks at the folder alone, and write stores
 * what encoded produces. An empty field list has a meaning of its own: it ends the climb, so a
 * folder can be without the fields it would otherwise inherit, and write relies on this.
 */
#include "core/files/FieldSchema.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/JsonFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

#include <unistd.h>

namespace tarnwick {
namespace {

// A folder's field definitions: a few dozen fields and their choices.
constexpr qint64 kMostSidecarBytes = 4 * 1024 * 1024;

// All or nothing: a single element of another form gives none, which lets the caller try the list
// as plain names. An empty array gives an empty list.
std::optional<QList<FieldChoice>> choiceObjects(const QJsonArray& array)
{
    QList<FieldChoice> choices;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        const QJsonValue color = object.value(QStringLiteral("color"));
        // JSON numbers are doubles, so a colour must be whole: 3.0 passes, 2.5 rejects the list.
        if (!value.isObject() || !name.isString() || !color.isDouble()
            || color.toDouble() != double(qint64(color.toDouble())))
            return std::nullopt;
        choices.append({name.toString(), qint64(color.toDouble())});
    }
    return choices;
}

std::optional<QList<FieldChoice>> choiceNames(const QJsonArray& array)
{
    QList<FieldChoice> choices;
    for (const QJsonValue& value : array) {
        if (!value.isString())
            return std::nullopt;
        // The size is read before the append, so colours run from 0 to 7 and the ninth name gets 0
        // again.
        choices.append({value.toString(), qint64(choices.size() % 8)});
    }
    return choices;
}

// Never rejects the field: a value that is no array, or an array mixing objects and strings, gives
// no choices.
QList<FieldChoice> choices(const QJsonValue& value)
{
    if (!value.isArray())
        return {};
    const QJsonArray array = value.toArray();
    if (auto objects = choiceObjects(array))
        return *objects;
    return choiceNames(array).value_or(QList<FieldChoice>());
}

// A read error gives none, which nearest takes as no sidecar here.
std::optional<QByteArray> readSidecar(const QString& folder)
{
    const WholeFile file =
        readWholeFile(nativePath(childPath(folder, QLatin1StringView(FieldSchema::kFileName))), kMostSidecarBytes);
    return file.error == 0 ? std::optional(file.content) : std::nullopt;
}

} // namespace

// Strict about `id` and `name`: one field without them rejects the whole schema. Another `kind` or
// a `width` that is no number just leaves the default of FieldDefinition.
std::optional<FieldSchema> FieldSchema::decode(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed JSON gives a null document, whose object() is empty, so this lookup may come
    // before the test.
    const QJsonValue fields = document.object().value(QStringLiteral("fields"));
    if (!document.isObject() || !fields.isArray())
        return std::nullopt;
    FieldSchema schema;
    for (const QJsonValue& value : fields.toArray()) {
        const QJsonObject object = value.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        const QJsonValue name = object.value(QStringLiteral("name"));
        if (!value.isObject() || !id.isString() || !name.isString())
            return std::nullopt;
        FieldDefinition field;
        field.id = id.toString();
        field.name = name.toString();
        if (object.value(QStringLiteral("kind")) == QStringLiteral("choice"))
            field.kind = FieldDefinition::Kind::choice;
        if (const QJsonValue width = object.value(QStringLiteral("width")); width.isDouble())
            field.width = width.toDouble();
        field.choices = choices(object.value(QStringLiteral("choices")));
        schema.fields.append(std::move(field));
    }
    return schema;
}

// `levels` counts the starting folder, so 1 looks at that folder alone. A sidecar that does not
// decode is passed over like a missing one.
std::optional<std::pair<FieldSchema, QUrl>> FieldSchema::nearest(const QUrl& folder, int levels)
{
    if (levels <= 0)
        return std::nullopt;
    QUrl current = fileURL(standardizedPath(folder));
    for (int examined = 1;; ++examined) {
        if (const auto bytes = readSidecar(standardizedPath(current))) {
            if (std::optional<FieldSchema> schema = decode(*bytes)) {
                if (schema->fields.isEmpty())
                    return std::nullopt;
                return std::pair(std::move(*schema), current);
            }
        }
        const QString parent = parentPath(current);
        // The climb stops short of "/", whose sidecar is read only when the search starts there.
        if (parent == standardizedPath(current) || parent == u"/" || examined >= levels)
            return std::nullopt;
        current = fileURL(parent);
    }
}

// A missing file gives an empty schema, but one that cannot be read or decoded gives none, so
// callers can tell no definitions from unknown ones.
std::optional<FieldSchema> FieldSchema::own(const QUrl& folder)
{
    const JsonFile::Contents contents =
        JsonFile(childPath(standardizedPath(folder), QLatin1StringView(kFileName)), QString()).read();
    if (contents.state == JsonFile::Contents::State::missing)
        return FieldSchema();
    if (contents.state != JsonFile::Contents::State::read || !contents.problem.isEmpty())
        return std::nullopt;
    return decode(contents.data);
}

// Choices are written in the object form, so a list read as plain names comes out with its colours
// spelled out.
QByteArray FieldSchema::encoded() const
{
    QJsonArray array;
    for (const FieldDefinition& field : fields) {
        QJsonArray choices;
        for (const FieldChoice& choice : field.choices)
            choices.append(QJsonObject{{QStringLiteral("name"), choice.name}, {QStringLiteral("color"), choice.color}});
        array.append(QJsonObject{
            {QStringLiteral("id"), field.id},
            {QStringLiteral("name"), field.name},
            {QStringLiteral("kind"),
             field.kind == FieldDefinition::Kind::choice ? QStringLiteral("choice") : QStringLiteral("text")},
            {QStringLiteral("choices"), choices},
            {QStringLiteral("width"), field.width},
        });
    }
    // QJsonObject keeps its keys sorted.
    return QJsonDocument(QJsonObject{{QStringLiteral("fields"), array}}).toJson(QJsonDocument::Indented);
}

void FieldSchema::write(const QList<FieldDefinition>& fields, const QUrl& folder)
{
    const QString path = childPath(standardizedPath(folder), QLatin1StringView(kFileName));
    const QString parent = parentPath(folder);
    // At the root the parent is the folder itself, so nothing is inherited. nearest also gives
    // none when the closest ancestor sidecar is an empty list, and then no empty list is needed
    // here either.
    const bool inherits = parent != standardizedPath(folder) && nearest(fileURL(parent), 12).has_value();
    if (fields.isEmpty() && !inherits) {
        // With no fields and none to inherit the sidecar is removed, and one that was never there
        // counts as success. When an ancestor has fields, the empty list is saved below instead;
        // deleting the file would bring the ancestor's fields back.
        if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT)
            throw PosixError(errno, errorReason(errno));
        return;
    }
    JsonFile(path, QString()).saveBytes(FieldSchema{fields}.encoded());
}

} // namespace tarnwick
