#pragma once

#include <QString>
#include <QStringList>

namespace tarnwick {

// What the font library keeps between runs, as "fonts.json" in the
// application-data folder: {"files", "folders", "activated"}, each a list
// of paths. A damaged file is set aside (JsonFile) and reads as empty.
struct FontLibraryState {
    QStringList files;     // font files held one by one
    QStringList folders;   // folders whose fonts the library holds
    QStringList activated; // font files the library made available

    friend bool operator==(const FontLibraryState&, const FontLibraryState&) = default;

    static FontLibraryState read(const QString& path);
    // Throws JsonFile::WriteError.
    void save(const QString& path) const;
};

} // namespace tarnwick
