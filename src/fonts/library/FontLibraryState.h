#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// What the font library keeps between runs, as "fonts.json" in the
// application-data folder: one JSON object with a key per field.
//
// Reading: every key but "favoriteFaces" is required, with a value of its
// type; "favoriteFaces" may be missing or null (none). A file of the
// library's first version, which kept only "files", "folders" and
// "activated" (a missing one read as empty), reads as that version read
// it, with the defaults for the rest. A file that is
// anything else (not JSON, a key missing, a value of another type) is set
// aside (JsonFile) and the defaults are used; one that cannot even be
// set aside is left in place and must not be written over.
struct FontLibraryState {
    QStringList folders;   // watched folders, in the order added
    QStringList files;     // font files held one by one, in the order added
    QStringList activated; // font files the library made available, sorted when activation rewrites it
    QStringList favorites; // families starred whole, in the order starred
    QMap<QString, QStringList> collections; // name → family names in the order added
    QStringList collectionOrder;            // collection names in the order made
    QStringList recent;                     // family names, most recent first, at most 100
    QString previewText = QStringLiteral("The quick brown fox jumps over the lazy dog");
    double previewSize = 42;
    std::optional<QStringList> favoriteFaces; // PostScript names; none until the first face is starred

    friend bool operator==(const FontLibraryState&, const FontLibraryState&) = default;

    struct Loaded;
    static Loaded read(const QString& path);
    // Compact JSON, "favoriteFaces" left out while none. Throws
    // JsonFile::WriteError.
    void save(const QString& path) const;

    // The state with every path of `folders`, `files` and `activated` that
    // lies under the folder `from` moved to the same place under `to`;
    // none when no path moves.
    std::optional<FontLibraryState> rebased(const QString& from, const QString& to) const;
};

struct FontLibraryState::Loaded {
    FontLibraryState state;
    bool leftInPlace = false; // an unusable file that could not be set aside
};

} // namespace tarnwick
