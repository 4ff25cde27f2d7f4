#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

// Making font files available to every program of the user, the
// fontconfig way: a symbolic link to each file in a folder of ours inside
// the user's font folder, then the font cache of that folder refreshed in
// the background. Fonts under the system's and the user's own font folders
// are available already and are never linked.
//
// Contract: main thread for the links (one small call each); the cache
// refresh runs on a worker thread and nobody waits for it. Paths are
// standardized local paths; a file's link is found by where it leads.
class FontRegistration {
public:
    // `linkFolder`: where the links go; `systemFolders`: folders whose
    // fonts are always available.
    FontRegistration(QString linkFolder, QStringList systemFolders);

    // $XDG_DATA_HOME/fonts/Tarnwick, beside /usr/share/fonts,
    // /usr/local/share/fonts, $XDG_DATA_HOME/fonts and ~/.fonts.
    static FontRegistration standard();

    const QString& linkFolder() const { return linkFolder_; }
    // Under one of the system folders (a prefix test with "/"), not in ours.
    bool isSystemFont(const QString& path) const;
    bool isRegistered(const QString& path) const;

    // Links the file under a free name (a file already linked counts);
    // the reason when it could not be linked, or is no regular file (gone).
    std::optional<QString> add(const QString& path);
    // Removes every link to the file; the reason of the first that stays.
    std::optional<QString> remove(const QString& path);
    // Has fontconfig read the link folder again, on a worker thread.
    void refresh() const;

private:
    QStringList linksTo(const QString& path) const;

    QString linkFolder_;
    QStringList systemFolders_;
};

} // namespace tarnwick
