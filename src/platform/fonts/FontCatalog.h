#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// One face of a family as the font library lists it.
struct FontMember {
    QString postScriptName;
    QString styleName;

    bool operator==(const FontMember&) const = default;
};

// A snapshot of the installed families and their faces.
struct FontTable {
    QStringList families;                      // sorted, each once
    QHash<QString, QList<FontMember>> members; // by family name

    QList<FontMember> membersOf(const QString& family) const { return members.value(family); }
};

// The installed fonts as fontconfig knows them (the application's own
// registered fonts included). A face file that names several families
// (a typographic family and its legacy one, "DejaVu Sans" and "DejaVu Sans
// Condensed") is a member of each, with the style paired with that name.
// Members of a family are ordered lightest first, normal width before
// narrower, upright before slanted. `installed` asks afresh on every call;
// the PostScript name lookups keep their answers until it is called again.
// Any thread.
namespace FontCatalog {

FontTable installed();

// The face with this PostScript name at a point size, when fontconfig
// knows the name and Qt, asked for its family and style, makes that very
// face; none otherwise.
std::optional<QFont> face(const QString& postScriptName, double pointSize);

// The family Qt knows the face of this PostScript name by; none when it is
// not installed.
std::optional<QString> familyOf(const QString& postScriptName);

} // namespace FontCatalog
} // namespace tarnwick
