/*
 * Brings the family catalogue and the set of downloaded families into line with the disk and the
 * network. loadCatalog shows the cached answer first and, when that is too old, starts a coroutine
 * that fetches a new one, parses and caches it on the work pool and hands it to applyFetched, or a
 * failure to applyFailedFetch. loading_ keeps a second fetch from starting, and both of those
 * methods clear it. The setters store a value before they signal, so a slot reads the new state.
 */
#include "fonts/google/GoogleFonts.h"

#include "platform/files/WholeFile.h"
#include "platform/network/HttpExchange.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

// The body as the cache, replaced whole so that a crash leaves the last
// good answer rather than half of a new one. Failures are silent: the
// catalogue is shown all the same and fetched again next time.
void writeCache(const QString& path, const QByteArray& body)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // A short write skips the commit; the QSaveFile then discards its temporary file and the old
    // cache stays in place.
    if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
        file.commit();
}

} // namespace

GoogleFonts& GoogleFonts::shared()
{
    // Never deleted, so its destructor does not run among those of static objects at exit.
    static GoogleFonts* const instance = new GoogleFonts(standardFolder(), Defaults::standard());
    return *instance;
}

QString GoogleFonts::standardFolder() { return AppFolders::applicationDataPath() + u"/google-fonts"_s; }

GoogleFonts::GoogleFonts(QString folder, Defaults& defaults, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), defaults_(defaults)
{
}

GoogleFonts::~GoogleFonts() = default;

QString GoogleFonts::fontFile(const QString& family, const QString& key) const
{
    return folder_ + u'/' + family + u'/' + QString(family).remove(u' ') + u'-' + key + u".ttf"_s;
}

GoogleHosts GoogleFonts::hosts() const { return GoogleHosts::fromDefaults(defaults_); }

QString GoogleFonts::cacheFile() const { return folder_ + u"/catalog.json"_s; }

void GoogleFonts::loadCatalog(bool force)
{
    if (loading_)
        return;
    const QString cache = cacheFile();
    if (catalog_.isEmpty()) {
        // Bounded, and only a regular file: a pipe or device put in its
        // place must not hang the window.
        const WholeFile read = readWholeFile(QFile::encodeName(cache), Http::kAnswerLimit);
        if (read.error == 0) {
            setCatalog(parseCatalog(read.content));
            refreshDownloaded();
        }
    }
    const QDateTime modified = QFileInfo(cache).fileTime(QFileDevice::FileModificationTime);
    // A cache 604799 seconds old is fresh, one of 604800 is not. The catalogue must also hold
    // something: a young file that could not be read or gave no families does not hold back the
    // fetch.
    if (modified.isValid() && !force && modified.secsTo(QDateTime::currentDateTimeUtc()) < kCacheSeconds
        && !catalog_.isEmpty())
        return;
    // Both are set before the coroutine starts, since it runs at once up to its first suspension.
    // Set afterwards, they could overwrite the outcome of a fetch that ended early and leave
    // loading_ on for good.
    setLoading(true);
    setError(std::nullopt);
    fetchCatalog(QPointer<GoogleFonts>(this), hosts().metadataUrl(), cache);
}

// Static, with parameters by value: they live in the coroutine's frame and outlast the caller's
// locals. The QPointer turns null when the object is destroyed, so `self` must be tested again
// after a co_await before it is used.
QCoro::Task<> GoogleFonts::fetchCatalog(QPointer<GoogleFonts> self, QUrl url, QString cacheFile)
{
    auto request = Http::send({.url = url});
    const Http::Answer answer = co_await request;
    if (answer.outcome != Http::Answer::Outcome::answered) {
        if (self)
            self->applyFailedFetch(answer.outcome == Http::Answer::Outcome::redirected
                                       ? localized(u"The server sent the request on to another address."_s)
                                       : answer.errorText);
        co_return;
    }
    // Whatever the status: an error page holds no families and is not kept.
    auto parse = [body = answer.body, cacheFile] {
        QList<GoogleFamily> families = parseCatalog(body);
        if (!families.isEmpty())
            writeCache(cacheFile, body);
        return families;
    };
    auto parsing = onWorkPool(std::move(parse));
    QList<GoogleFamily> families = co_await parsing;
    if (self)
        self->applyFetched(std::move(families));
}

void GoogleFonts::applyFetched(QList<GoogleFamily> fetched)
{
    setLoading(false);
    // An empty answer does not clear a catalogue already shown; it counts as an error only when
    // there is nothing to show.
    if (!fetched.isEmpty()) {
        setCatalog(std::move(fetched));
        refreshDownloaded();
    } else if (catalog_.isEmpty()) {
        setError(localized(u"Catalog is empty"_s));
    }
}

void GoogleFonts::applyFailedFetch(const QString& failure)
{
    setLoading(false);
    // A failed refresh leaves the catalogue on screen as it was.
    if (catalog_.isEmpty())
        setError(failure);
}

void GoogleFonts::refreshDownloaded()
{
    QSet<QString> found;
    const QDir folder(folder_);
    // The sub-folder names are the family names as fontFile uses them, spaces included. A missing
    // folder lists nothing and so empties the set.
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QStringList files = QDir(folder.filePath(name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (std::any_of(files.cbegin(), files.cend(), [](const QString& file) { return file.endsWith(u".ttf"_s); }))
            found.insert(name);
    }
    setDownloaded(std::move(found));
}

void GoogleFonts::setCatalog(QList<GoogleFamily> catalog)
{
    if (catalog == catalog_)
        return;
    catalog_ = std::move(catalog);
    Q_EMIT catalogChanged();
}

void GoogleFonts::setLoading(bool loading)
{
    if (loading == loading_)
        return;
    loading_ = loading;
    Q_EMIT loadingChanged();
}

void GoogleFonts::setError(std::optional<QString> error)
{
    // An equal message signals nothing, but loadCatalog clears the error before each fetch, so the
    // same failure is announced again after a retry.
    if (error == error_)
        return;
    error_ = std::move(error);
    Q_EMIT errorChanged();
}

void GoogleFonts::setDownloading(QSet<QString> downloading)
{
    if (downloading == downloading_)
        return;
    downloading_ = std::move(downloading);
    Q_EMIT downloadingChanged();
}

void GoogleFonts::setDownloaded(QSet<QString> downloaded)
{
    if (downloaded == downloaded_)
        return;
    downloaded_ = std::move(downloaded);
    Q_EMIT downloadedChanged();
}

} // namespace tarnwick
