#pragma once

#include "fonts/google/GoogleFamily.h"
#include "fonts/google/GoogleHosts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tarnwick {

class Defaults;

// The program's link to the Google Fonts service: the catalogue of families
// it offers, kept on disk as the last good answer ("catalog.json") and read
// before the network is asked, and the families whose style files were
// downloaded into the Google Fonts folder, one sub-folder per family. It
// never touches the font library: the library scans that folder as one of
// its roots, and whoever asked for a download asks for the rescan.
//
// Lives on the main thread; every signal says one property changed, and
// only when its value did (the pending queue signals every change). The
// network and the disk are used from coroutines whose blocking steps run on
// the work pool; their results are applied on the main thread in one step,
// and dropped when the object has gone meanwhile.
class GoogleFonts : public QObject {
    Q_OBJECT
public:
    // The cache's freshness: a younger cache spares the network.
    static constexpr qint64 kCacheSeconds = 604800;

    // The instance of the program: its folder is "google-fonts" in the
    // application-data folder, its hosts come from the standard settings.
    static GoogleFonts& shared();
    static QString standardFolder();

    // `folder` is the Google Fonts folder; it is not created until a file
    // goes into it. The hosts are read from `defaults` at each request.
    GoogleFonts(QString folder, Defaults& defaults, QObject* parent = nullptr);
    ~GoogleFonts() override;

    const QString& folder() const { return folder_; }
    // The style file of a family's variant: "<folder>/Open Sans/OpenSans-700i.ttf".
    QString fontFile(const QString& family, const QString& key) const;
    GoogleHosts hosts() const;

    const QList<GoogleFamily>& catalog() const { return catalog_; }
    bool loading() const { return loading_; }
    const QSet<QString>& downloading() const { return downloading_; }
    const QSet<QString>& downloaded() const { return downloaded_; }
    const std::optional<QString>& error() const { return error_; }
    // Whether a download request waits for the family's running one.
    bool hasPending(const QString& family) const { return pending_.contains(family); }

    // Fills the catalogue from the cache when it is empty, and fetches it
    // unless the cache is younger than seven days and `force` is false. Does
    // nothing while a fetch runs.
    void loadCatalog(bool force);
    // The families whose folder holds at least one ".ttf" file.
    void refreshDownloaded();

    // Downloads the variants that have no file yet (all the family's when
    // `variants` is none) and calls `completion` when that ends, at once
    // when nothing is missing. A request for a family that is downloading
    // waits for it, replacing any request that waited already.
    void download(const GoogleFamily& family, const std::optional<QStringList>& variants = std::nullopt,
                  std::function<void()> completion = {});

    // The families of a catalogue answer, sorted by name; empty for a body
    // that is not one (an optional ")]}'" prefix is dropped first).
    static QList<GoogleFamily> parseCatalog(const QByteArray& body);

Q_SIGNALS:
    void catalogChanged();
    void loadingChanged();
    void downloadingChanged();
    void downloadedChanged();
    void errorChanged();
    void pendingChanged();

private:
    struct Pending {
        std::optional<QStringList> variants;
        std::function<void()> completion;
    };
    struct Job {
        GoogleFamily family;
        QStringList missing;
        std::function<void()> completion;
        QString familyFolder;
        QStringList files; // one per missing key, in the same order
        std::optional<QUrl> css;
        GoogleHosts hosts;
    };

    QString cacheFile() const;
    void setCatalog(QList<GoogleFamily> catalog);
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    void setDownloading(QSet<QString> downloading);
    void setDownloaded(QSet<QString> downloaded);
    void applyFetched(QList<GoogleFamily> fetched);
    void applyFailedFetch(const QString& failure);
    void finishJob(const GoogleFamily& family, const std::optional<QString>& message,
                   const std::function<void()>& completion);

    static QCoro::Task<> fetchCatalog(QPointer<GoogleFonts> self, QUrl url, QString cacheFile);
    static QCoro::Task<> runJob(QPointer<GoogleFonts> self, Job job);
    // The job's requests and writes; the message it ends with, if any.
    static QCoro::Task<std::optional<QString>> fetchFiles(const Job& job);

    QString folder_;
    Defaults& defaults_;
    QList<GoogleFamily> catalog_;
    bool loading_ = false;
    QSet<QString> downloading_;
    QSet<QString> downloaded_;
    std::optional<QString> error_;
    QHash<QString, Pending> pending_;
};

} // namespace tarnwick
