#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tarnwick {

// What the font manager lists, in this order; a collection carries its
// name and a folder its URL.
struct FontLibrarySection {
    enum class Kind { all, recent, favorites, active, inactive, collection, folder, google, files };

    Kind kind = Kind::all;
    QString collection; // for a collection
    QUrl folder;        // for a folder

    static FontLibrarySection of(Kind kind) { return {kind, {}, {}}; }
    static FontLibrarySection ofCollection(QString name) { return {Kind::collection, std::move(name), {}}; }
    static FontLibrarySection ofFolder(QUrl folder) { return {Kind::folder, {}, std::move(folder)}; }

    friend bool operator==(const FontLibrarySection&, const FontLibrarySection&) = default;
};

inline size_t qHash(const FontLibrarySection& section, size_t seed = 0)
{
    return qHashMulti(seed, int(section.kind), section.collection, section.folder);
}

// A request that the font manager show a section and, maybe, one family in
// it; the id, made with the request, tells two alike requests apart.
struct FontLibraryReveal {
    QUuid id = QUuid::createUuid();
    FontLibrarySection section;
    std::optional<QString> family;

    friend bool operator==(const FontLibraryReveal&, const FontLibraryReveal&) = default;
};

} // namespace tarnwick
