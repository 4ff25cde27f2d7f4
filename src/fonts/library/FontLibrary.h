#pragma once

#include "fonts/library/FontFace.h"
#include "fonts/library/FontFamily.h"
#include "fonts/library/FontInfoRow.h"
#include "fonts/library/FontLibrarySection.h"
#include "fonts/library/FontLibraryState.h"
#include "fonts/library/FontRegistration.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace tarnwick {

class Clock;
class FolderTreeWatcher;
class FontDescriptors;

// The font library: the font files and folders the user keeps in it, every
// face found there grouped into families, and which font files it has made
// available to every program (activated).
//
// Contract:
// - Main thread for the instance; the state is read from its file when the
//   library is made and saved by every operation that changes it (a save
//   that fails keeps the state in memory). Each observable property has a
//   signal that follows a change of its value and nothing else.
// - Paths are standardized local paths ("." and ".." resolved, letter case
//   kept) and compare as exact text.
// - Fonts under the system's font folders (FontRegistration) count as
//   active always and are never registered or unregistered.
// - A file stays activated until its registration is really gone: one that
//   cannot be unregistered stays in `activated` and sets `lastError`.
// - A rescan reads the watched folders, the built-in roots and the single
//   files on the work pool and publishes faces and families in one step on
//   the main thread; a scan started later always wins over an earlier one
//   that ends after it, and `scanning` clears once no scan runs.
class FontLibrary : public QObject {
    Q_OBJECT
public:
    using Section = FontLibrarySection;
    using Reveal = FontLibraryReveal;

    // Where a library keeps and finds its files.
    struct Places {
        QString stateFile;          // "fonts.json"
        QStringList builtInRoots;   // folders scanned besides the watched ones
        QString libraryRoot;        // where new library folders are made
    };

    // A family name split into a family and a style ("Inter", "SemiBold").
    struct StyleSplit {
        QString family;
        QString style;

        friend bool operator==(const StyleSplit&, const StyleSplit&) = default;
    };

    static constexpr std::chrono::milliseconds kRescanDelay{400};

    // "ttf", "otf", "ttc", "otc", "dfont", "woff", "woff2": a file is a
    // font file when its lower-cased extension is one of them.
    static const QSet<QString>& fontExtensions();

    // The faces of the file, in the file's order, each with its index;
    // empty when it cannot be read as a regular font file. Any thread.
    static QList<FontFace> faces(const QUrl& file);
    static QList<FontFace> faces(const QUrl& file, FontDescriptors& reader);
    // The faces of those of the files that are font files, in list order.
    static QList<FontFace> faces(const QList<QUrl>& files);
    // The faces of every font file below the folder, walked by descriptor:
    // hidden entries are passed over, packages entered, links to folders
    // not followed, and a link to a file only followed when the file lies
    // inside the folder (by identity). Any thread.
    static QList<FontFace> facesInFolder(const QUrl& folder, FontDescriptors& reader);
    // The faces grouped into families: "Inter SemiBold" joins "Inter" as
    // its style when "Inter" is a family of the faces too; faces in face
    // order, families in the localized standard order. Any thread.
    static QList<FontFamily> families(const QList<FontFace>& faces);
    // The family split at its last one or two words when they make a
    // weight word (Typography::weightWords, spaces and "-" left out) and
    // the rest is a known family.
    static std::optional<StyleSplit> splitStyleSuffix(const QString& name, const QSet<QString>& knownFamilies);
    // Whether a font file lies below the folder, looking at no more than
    // `maxEntries` entries (at least one), packages not entered, and
    // giving up once `maxSeconds` have passed on `clock` (read every 100
    // entries). Any thread.
    static bool containsFonts(const QUrl& folder, int maxEntries, double maxSeconds, const Clock& clock);

    FontLibrary(QString stateFile, FontRegistration registration, QObject* parent = nullptr);
    // `clock` times the delayed rescan.
    FontLibrary(Places places, FontRegistration registration, std::shared_ptr<Clock> clock,
                QObject* parent = nullptr);
    ~FontLibrary() override;

    // The program's library, made on first use with "fonts.json" in the
    // application-data folder, the Google Fonts folder "google-fonts" there
    // as its built-in root, "Font Library" there for new folders and the
    // standard registration. Making it only reads the state.
    static FontLibrary& shared();

    // Observable.
    const FontLibraryState& state() const { return state_; }
    // For the font manager's own fields (the preview size): does not save.
    void setState(const FontLibraryState& state);
    const QList<FontFace>& faces() const { return faces_; }
    const QList<FontFamily>& families() const { return families_; }
    bool scanning() const { return scanning_; }
    const QSet<QString>& activated() const { return activated_; }
    const std::optional<Reveal>& pendingReveal() const { return pendingReveal_; }
    void setPendingReveal(const std::optional<Reveal>& reveal);
    // The reason of the latest refused registration change, "" after a
    // change where nothing was refused.
    const QString& lastError() const { return lastError_; }

    const QString& stateFile() const { return places_.stateFile; }
    const QStringList& builtInRoots() const { return places_.builtInRoots; }
    const QString& libraryRoot() const { return places_.libraryRoot; }
    const FontRegistration& registration() const { return registration_; }
    QList<QUrl> folderURLs() const;
    QList<QUrl> fileURLs() const;
    // The folders a watcher looks at now.
    QStringList watchedFolders() const;
    bool rescanPending() const { return rescanPending_; }
    // How many rescans have started since the library was made.
    quint64 scansStarted() const { return scansStarted_; }

    // Writes the state; a failure keeps it in memory for the next save.
    void save();

    // Once after launch: moves stored paths from the data folder's earlier
    // names ("Velloran", "Moorcrest") to the current one, registers every
    // activated file again (failures ignored), rescans and watches.
    void start();
    // Rewrites the stored paths under the sibling folders of `dataFolder`
    // named after the earlier names, unregistering the old ones.
    void migratePaths(const QString& dataFolder);

    void rescan();
    // A rescan kRescanDelay from now, unless one is waiting already.
    void scheduleRescan();

    // One of the single files, or inside a watched folder or a built-in root.
    bool covers(const QUrl& file) const;
    // A folder becomes a watched folder, a font file a single file;
    // anything else (missing, another kind) is ignored.
    void add(const QUrl& item);
    void addFolder(const QUrl& folder);
    // Fonts activated from the folder stay activated.
    void removeFolder(const QUrl& folder);
    // Removes every single-file entry equal to the file's path.
    void forget(const QUrl& file);
    // Makes a new folder in the library root named after `name` (spaces at
    // the ends trimmed, "/" made "-", " 2", " 3" … added while taken) and
    // watches it; none for a name left empty or a folder not made.
    std::optional<QUrl> newFolder(const QString& name);
    // One watcher for each watched folder, and no others.
    void syncWatchers();

    // Activated by the library, or a system font.
    bool isActive(const QUrl& file) const;
    // Takes the font files among `files` that the library does not cover
    // into its single files, activates all of them and rescans. The
    // families of every face read (active before or not).
    QList<FontFamily> activate(const QList<QUrl>& files);
    // Activates or deactivates the font files among `files`, adding none
    // to the library; the families of the faces read.
    QList<FontFamily> setActive(bool active, const QList<QUrl>& files);
    // The same for the files of the faces.
    void setActive(bool active, const QList<FontFace>& faces);

    // Stars, collections, recent families and the preview text; each saves.
    // A face is starred by PostScript name, the first copy of a name
    // unstarred; a family by name, every copy unstarred.
    void toggleFavoriteFace(const FontFace& face);
    void toggleFavorite(const QString& family);
    // Takes the face out of the comparison list: its own star, else its
    // family's.
    void unstar(const FontFace& face);
    void clearFavorites();
    // The comparison list of the current state and families.
    QList<FontFace> starredFaces() const;
    // An empty collection, the name trimmed of spaces and tabs; none for a
    // name left empty or taken.
    void createCollection(const QString& name);
    void deleteCollection(const QString& name);
    void addToCollection(const QString& family, const QString& collection);
    // The family first among the recent ones, which keep at most 100.
    void noteRecent(const QString& family);
    void setPreviewText(const QString& text);

    // The families a section lists, from the last published scan.
    QList<FontFamily> families(const Section& section) const;
    // The sub-folders of a watched folder with scanned faces anywhere below
    // them, in the localized standard order.
    QList<QUrl> subfolders(const QUrl& folder) const;
    // The faces starred by PostScript name (the first face of each, in
    // starring order), then the representative of each starred family that
    // has no starred face of its own.
    static QList<FontFace> comparisonFaces(const QStringList& starredFaces, const QStringList& starredFamilies,
                                           const QList<FontFamily>& families);
    // Under one of the system font folders (FontRegistration).
    bool isSystemFont(const QUrl& file) const;
    // Some face's file activated by the library, or a system font.
    bool isAnyActive(const QList<FontFace>& faces) const;

    // A face's information, read from its file afresh: its name rows
    // ("Full name", "PostScript", "Designer", "Manufacturer", "Version",
    // "Copyright", "License", "Trademark", those it has), "Glyphs",
    // "Weight" ("700 italic · monospaced") and "File" (name and size);
    // none when the file no longer has the face. Any thread.
    static QList<FontInfoRow> infoRows(const FontFace& face);
    // The first `limit` characters the face maps in Basic Latin, Latin-1
    // and Extended-A and -B, Greek, Cyrillic, General Punctuation,
    // Currency and Letterlike Symbols, in that order. Any thread.
    static QStringList sampleCharacters(const FontFace& face, int limit);
    // The face drawn at a point size: its own bytes (a collection's member
    // split out, a web font unpacked) added to this process's fonts once
    // per face id, never to the user's, then Qt's family of them in the
    // face's style; none when the file no longer has the face or Qt cannot
    // take it. The fonts added are dropped at each published scan.
    std::optional<QFont> font(const FontFace& face, double size);
    // The faces' formats, each once, sorted, joined by "/" ("OTF/TTF").
    static QString familyFormats(const QList<FontFace>& faces);

Q_SIGNALS:
    void stateChanged();
    void facesChanged();
    void familiesChanged();
    void scanningChanged();
    void activatedChanged();
    void pendingRevealChanged();
    void lastErrorChanged();

private:
    struct ScanResult {
        QList<FontFace> faces;
        QList<FontFamily> families;
    };
    static ScanResult scan(const QList<QUrl>& roots, const QList<QUrl>& files);
    static QCoro::Task<> rescanLater(QPointer<FontLibrary> library, std::shared_ptr<Clock> clock);
    void publish(quint64 generation, ScanResult result);
    void forgetDrawnFaces();

    // Sets the state, notifying when it differs, and saves.
    void commit(FontLibraryState state);
    void setScanning(bool scanning);
    void setActivated(QSet<QString> activated);
    void setLastError(const QString& error);

    Places places_;
    FontRegistration registration_;
    std::shared_ptr<Clock> clock_;
    FontLibraryState state_;
    bool keepStateFile_ = false; // an unusable file that could not be set aside
    QList<FontFace> faces_;
    QList<FontFamily> families_;
    bool scanning_ = false;
    QSet<QString> activated_;
    std::optional<Reveal> pendingReveal_;
    QString lastError_;
    std::map<QString, std::unique_ptr<FolderTreeWatcher>> watchers_;
    bool rescanPending_ = false;
    // The faces `font` added to the process, by face id; none for a face
    // that could not be added.
    struct DrawnFace {
        int id;
        QString family;
    };
    QHash<QString, std::optional<DrawnFace>> drawnFaces_;
    quint64 scansStarted_ = 0;
    quint64 publishedScan_ = 0;
    int scansRunning_ = 0;
};

} // namespace tarnwick
