#pragma once

#include "fonts/library/FontFace.h"
#include "fonts/library/FontFamily.h"
#include "fonts/library/FontLibraryState.h"
#include "fonts/library/FontRegistration.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

namespace tarnwick {

// The font library: the font files and folders the user keeps in it, and
// which font files it has made available to every program (activated).
//
// Contract:
// - Main thread for the instance; the state is read from its file when the
//   library is made and saved after every change (a save that fails keeps
//   the state in memory). `changed` follows every change.
// - Paths are standardized local paths ("." and ".." resolved, letter case
//   kept) and compare as exact text.
// - Fonts under the system's font folders (FontRegistration) count as
//   active always and are never registered or unregistered.
// - A file stays activated until its registration is really gone: one that
//   cannot be unregistered stays in `activated` and sets `lastError`.
class FontLibrary : public QObject {
    Q_OBJECT
public:
    // "ttf", "otf", "ttc", "otc", "dfont", "woff", "woff2": a file is a
    // font file when its lower-cased extension is one of them.
    static const QSet<QString>& fontExtensions();

    // The faces FreeType finds in the file, in the file's order; empty when
    // it cannot be opened or holds none. Holds no state; any thread.
    static QList<FontFace> faces(const QUrl& file);
    // The faces of those of the files that are font files, in list order.
    static QList<FontFace> faces(const QList<QUrl>& files);

    // `stateFile`: where the state is kept ("fonts.json").
    FontLibrary(QString stateFile, FontRegistration registration, QObject* parent = nullptr);

    // The program's library, made on first use with "fonts.json" in the
    // application-data folder and the standard registration.
    static FontLibrary& shared();

    const FontLibraryState& state() const { return state_; }
    const QSet<QString>& activated() const { return activated_; }
    // The reason of the latest refused registration change, "" after a
    // change where nothing was refused.
    const QString& lastError() const { return lastError_; }
    const FontRegistration& registration() const { return registration_; }

    // Activated by the library, or a system font.
    bool isActive(const QUrl& file) const;
    // One of the single files, or inside one of the library's folders.
    bool covers(const QUrl& file) const;

    // Takes the font files among `files` that the library does not cover
    // into its single files, then activates all of them. The families of
    // every face read (active before or not), sorted by name.
    QList<FontFamily> activate(const QList<QUrl>& files);
    // Activates or deactivates the font files among `files`, adding none
    // to the library; the families of the faces read.
    QList<FontFamily> setActive(bool active, const QList<QUrl>& files);
    // The same for the files of the faces.
    void setActive(bool active, const QList<FontFace>& faces);
    // Removes every single-file entry equal to the file's path.
    void forget(const QUrl& file);

Q_SIGNALS:
    void changed();

private:
    void save();

    const QString stateFile_;
    FontRegistration registration_;
    FontLibraryState state_;
    QSet<QString> activated_;
    QString lastError_;
};

} // namespace tarnwick
