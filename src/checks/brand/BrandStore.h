#pragma once

#include "checks/brand/BrandGuide.h"
#include "platform/Error.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

class Defaults;

// The setting holding the id of the brand guide whose logo the safe-zone
// check looks for; absent means no logo guide.
inline constexpr const char* kLogoGuideKey = "preflightLogoGuideID";

// Tells that a guide was saved or another guide made current; emitted on
// the thread that did it, with nothing attached: listeners read again.
class BrandStoreChanges : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

// The brand guides on disk: one folder per guide inside the brands folder,
// named by the guide's id, holding its brand.json and its logo files. It
// keeps no guides in memory and no lock: every call goes to the disk, so
// what callers hold are copies, and any thread may call.
//
// A guide's id and its logo file names each name one entry of a folder:
// empty, ".", "..", a "/" or a NUL (or more than 255 bytes) would reach
// another entry, outside the brands folder even, so such a guide is
// refused by save and addLogo, skipped by list, has no logo locations, and
// a current id of that form is ignored.
class BrandStore {
public:
    // The sentence names the guide and what went wrong.
    class Failure : public Error {
    public:
        using Error::Error;
    };

    // The brands folder (brandsFolder) and the standard defaults.
    BrandStore();
    // Makes `root` and the folders above it; a failure is left to the calls.
    BrandStore(QString root, Defaults& defaults);

    // $XDG_DATA_HOME/Tarnwick/brands.
    static QString brandsFolder();
    // The one object that signals every store's changes.
    static BrandStoreChanges& changes();

    const QString& root() const { return root_; }

    // Every readable guide, most recently updated first, guides of equal
    // times in the folder's order. Entries that are not folders, folders
    // without a readable brand.json and refused ids are passed over; a
    // folder's name need not be its guide's id.
    QList<BrandGuide> list() const;
    // The guide in the folder named by `id` when `id` is a single entry
    // name and that folder's brand.json reads; none otherwise.
    std::optional<BrandGuide> guide(const QString& id) const;
    // The guide named by "currentBrandID" when its brand.json reads, else
    // the newest guide; none without guides.
    std::optional<BrandGuide> current() const;
    // Writes a copy of the guide with `updated` now, whole and atomically,
    // into the folder named by its id (made when missing), then makes it
    // current and signals; a failed save does neither. Throws Failure.
    void save(const BrandGuide& guide) const;
    // Makes the guide current, as a save does, without writing it, and
    // signals, even when it already was current.
    void makeCurrent(const BrandGuide& guide) const;
    // Copies the file at `source` (a link to one is followed) into the
    // guide's folder under its name, or the first of "name 2.ext",
    // "name 3.ext" ... that no entry holds when it is copied (a dangling
    // link holds one), and appends that name to the guide's logo files. The
    // guide is not saved; on a failure it is left as it was. Throws Failure.
    void addLogo(const QString& source, BrandGuide& guide) const;
    // Where each of the guide's logo files lies, whether there or not; names
    // that are no single entry are left out.
    QList<QUrl> logoURLs(const BrandGuide& guide) const;
    // Where the file `name` of the guide's folder lies, whether there or
    // not; none when the id or the name is no single entry.
    std::optional<QUrl> fileURL(const BrandGuide& guide, const QString& name) const;
    // Writes `bytes` whole and atomically as the file `name` of the guide's
    // folder (made when missing), replacing the entry of that name itself,
    // never what a link there leads to. Throws Failure.
    void saveFile(const BrandGuide& guide, const QString& name, const QByteArray& bytes) const;

    // The guide as a sentence names it: its name, else its id.
    static QString title(const BrandGuide& guide);

private:
    QString folderOf(const QString& id) const;

    QString root_;
    Defaults* defaults_;
};

} // namespace tarnwick
