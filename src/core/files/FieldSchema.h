#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// Custom fields: columns a user adds to the lists of a folder. A folder's
// fields (its schema) live in the hidden JSON file ".velloran2-fields.json"
// in the folder or one of its ancestors; each file keeps its own values in
// an attribute (FieldValues.h). Nothing is cached: every lookup reads the
// files again. Any thread.
namespace tarnwick {

// One option of a choice field; `color` picks one of the ten choice colours.
struct FieldChoice {
    QString name;
    qint64 color = 0;

    bool operator==(const FieldChoice&) const = default;
};

struct FieldDefinition {
    enum class Kind { text, choice };

    QString id;   // the key of the field's values in every file
    QString name; // the column title
    Kind kind = Kind::text;
    QList<FieldChoice> choices;
    double width = 120; // the column's initial width in points

    bool operator==(const FieldDefinition&) const = default;
};

struct FieldSchema {
    QList<FieldDefinition> fields;

    bool operator==(const FieldSchema&) const = default;

    // The sidecar file's name.
    static constexpr const char* kFileName = ".velloran2-fields.json";

    // The schema of a sidecar's bytes; none when they are no JSON object
    // with a "fields" array whose fields all have a text "id" and "name".
    // A missing or odd "kind" reads as text, "width" as 120, "choices" as
    // choice objects, else as names coloured by position modulo 8, else none.
    static std::optional<FieldSchema> decode(const QByteArray& json);

    // The schema that applies to `folder` and the folder whose sidecar holds
    // it: the folder's own, else the nearest ancestor's, examining at most
    // `levels` folders and never "/" unless the search starts there. A
    // sidecar with no fields stops the search with none; one that does not
    // decode is passed over.
    static std::optional<std::pair<FieldSchema, QUrl>> nearest(const QUrl& folder, int levels);

    // The folder's own list: empty when it has no sidecar; none when one is
    // there that is not a regular file of bounded size, cannot be read or
    // does not decode (which must then not be written over).
    static std::optional<FieldSchema> own(const QUrl& folder);

    // The sidecar's JSON: {"fields": [...]}, pretty-printed, keys sorted.
    QByteArray encoded() const;

    // Stores the folder's fields, atomically. An empty list removes the
    // folder's sidecar (a missing one is no fault), unless an ancestor's
    // list with fields (within 12 folders) would then apply: the empty list
    // is written to keep it off. Throws the store's WriteError or a
    // PosixError.
    static void write(const QList<FieldDefinition>& fields, const QUrl& folder);
};

} // namespace tarnwick
