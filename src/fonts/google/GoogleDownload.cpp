/*
 * Downloads a Google family's font files: a style sheet names them, and each is fetched and
 * written into the family's folder. download works out which files are missing, then finishes at
 * once, leaves the request in pending_ behind a running job of the same family, or starts runJob.
 * fetchFiles does the network and disk work and returns a failure's sentence or none. finishJob
 * turns that into the object's state, calls the completion and starts the request that waited.
 */
#include "fonts/google/GoogleFonts.h"

#include "fonts/google/GoogleStyleSheet.h"
#include "platform/network/HttpExchange.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

QString nothingDownloaded(const QString& family) { return localized(u"Nothing downloaded for "_s) + family; }

// Makes the family's folder; the failure's sentence, if any. A link in its
// place would send the files somewhere this download never chose.
std::optional<QString> makeFamilyFolder(const QString& path)
{
    // exists() follows links and is false for a dangling one, so the link test has to stand on its
    // own.
    const QFileInfo existing(path);
    if (existing.isSymLink() || (existing.exists() && !existing.isDir()))
        return localized(u"The folder %1 is not a folder of downloads."_s).arg(path);
    // mkpath also succeeds when the folder is already there, and creates missing parents.
    if (!QDir().mkpath(path))
        return localized(u"The folder %1 could not be created."_s).arg(path);
    return std::nullopt;
}

// Writes the font whole, so that an interrupted write never leaves a
// truncated file that later counts as downloaded. A link in the file's
// place (a dangling one passes the existence test) is not written through.
std::optional<QString> writeFont(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isSymLink())
        return localized(u"The file %1 is a link and was left as it is."_s).arg(path);
    // QSaveFile writes to a temporary file that commit() moves into place. With the fallback off,
    // a folder that cannot take the temporary file is a failure, not a reason to write over the
    // target directly.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

QString failureText(const Http::Answer& answer)
{
    if (answer.outcome == Http::Answer::Outcome::redirected)
        return localized(u"The server sent the request on to another address."_s);
    return answer.errorText;
}

} // namespace

void GoogleFonts::download(const GoogleFamily& family, const std::optional<QStringList>& variants,
                           std::function<void()> completion)
{
    // The name and keys become a folder and file names: anything that could
    // leave the Google Fonts folder or name a second file is not fetched.
    const QStringList wanted = variants.value_or(family.variants);
    const bool safeName = GoogleStyleSheet::isSafeFamilyName(family.family);
    bool unsafeKey = false;
    QStringList missing;
    QStringList files;
    for (const QString& key : wanted) {
        if (!safeName || !GoogleStyleSheet::isSafeKey(key)) {
            unsafeKey = true;
            continue;
        }
        const QString file = fontFile(family.family, key);
        // missing and files grow together, so one index gives a key and its path; fetchFiles
        // relies on that. A key listed twice is taken once, and a file already on disk is not
        // fetched again.
        if (!QFileInfo::exists(file) && !missing.contains(key)) {
            missing.append(key);
            files.append(file);
        }
    }
    if (missing.isEmpty()) {
        // The name is tested again because with no keys wanted the loop never ran. If every wanted
        // file is already there, no error is set and the completion runs before download returns.
        if (!safeName || unsafeKey)
            setError(nothingDownloaded(family.family));
        if (completion)
            completion();
        return;
    }
    // The request waits with its variants as they were asked for, not with the missing list, so
    // that files written by the running job are skipped when its turn comes.
    if (downloading_.contains(family.family)) {
        pending_.insert(family.family, Pending{variants, std::move(completion)});
        Q_EMIT pendingChanged();
        return;
    }
    // The name must be in the set before runJob starts: without a style sheet address the job
    // reaches finishJob without suspending, and a name added after that would never be removed.
    QSet<QString> downloading = downloading_;
    downloading.insert(family.family);
    setDownloading(std::move(downloading));
    const GoogleHosts sites = hosts();
    std::optional<QUrl> css = GoogleStyleSheet::css2Url(sites.cssBase(), family.family, missing);
    const Job job{family, missing, std::move(completion), folder_ + u'/' + family.family, files, css, sites};
    runJob(QPointer<GoogleFonts>(this), job);
}

QCoro::Task<> GoogleFonts::runJob(QPointer<GoogleFonts> self, Job job)
{
    // job is a by-value parameter and lives in the coroutine's frame, so this reference, and the
    // one fetchFiles holds, stay valid across the waits.
    const QString& name = job.family.family;
    std::optional<QString> message;
    if (job.css) {
        auto fetching = fetchFiles(job);
        message = co_await fetching;
    } else {
        message = nothingDownloaded(name);
    }
    // The object may be destroyed while the files are fetched. The pointer is then null, and
    // neither the state nor the completion is touched.
    if (self)
        self->finishJob(job.family, message, job.completion);
}

QCoro::Task<std::optional<QString>> GoogleFonts::fetchFiles(const Job& job)
{
    const QString& name = job.family.family;
    // Google's font service chooses the file format by the User-Agent, so changing this header can
    // change what the sheet links to.
    auto sheetRequest = Http::send({.url = *job.css,
                                    .headers = {{"User-Agent", "Mozilla/4.0"}},
                                    .timeout = std::chrono::seconds(60)});
    const Http::Answer sheet = co_await sheetRequest;
    if (sheet.outcome != Http::Answer::Outcome::answered)
        co_return failureText(sheet);
    const QList<GoogleStyleSheet::FontFace> faces = GoogleStyleSheet::parseFontFaces(QString::fromUtf8(sheet.body));
    // The lambda holds its own copy of the path, so the work pool does not reach into the job.
    auto make = [folder = job.familyFolder] { return makeFamilyFolder(folder); };
    auto making = onWorkPool(std::move(make));
    if (std::optional<QString> failure = co_await making)
        co_return failure;
    if (faces.isEmpty())
        co_return localized(u"No files for "_s) + name;
    int written = 0;
    bool notAFont = false;
    for (const GoogleStyleSheet::FontFace& face : faces) {
        const qsizetype slot = job.missing.indexOf(face.key);
        // Keys outside the request (whose keys were all checked), and
        // addresses off the font hosts (another scheme, host or port), are
        // not fetched.
        if (slot < 0 || !job.hosts.allowsFile(face.url))
            continue;
        auto fileRequest = Http::send({.url = face.url});
        const Http::Answer file = co_await fileRequest;
        // One failed fetch ends the job, but files already written stay, and the next download
        // skips them.
        if (file.outcome != Http::Answer::Outcome::answered)
            co_return failureText(file);
        // The loop goes on so that the other files are still saved. If one of three is not a font,
        // two are written, the job ends with the message below, and the next download asks for the
        // third alone.
        if (!GoogleStyleSheet::isFontData(file.body)) {
            notAFont = true;
            continue;
        }
        auto write = [path = job.files[slot], body = file.body] { return writeFont(path, body); };
        auto writing = onWorkPool(std::move(write));
        if (std::optional<QString> failure = co_await writing)
            co_return failure;
        ++written;
    }
    if (notAFont)
        co_return localized(u"Server returned a non-TTF file for "_s) + name;
    // Reached when every face in the sheet was skipped, by its key or its address.
    if (written == 0)
        co_return nothingDownloaded(name);
    co_return std::nullopt;
}

void GoogleFonts::finishJob(const GoogleFamily& family, const std::optional<QString>& message,
                            const std::function<void()>& completion)
{
    QSet<QString> downloading = downloading_;
    downloading.remove(family.family);
    // The name leaves the set before the waiting request is started; otherwise download would
    // queue that request again behind a job that has ended.
    setDownloading(std::move(downloading));
    if (message) {
        setError(*message);
    } else {
        QSet<QString> downloaded = downloaded_;
        downloaded.insert(family.family);
        setDownloaded(std::move(downloaded));
    }
    // The completion may itself call download and start a new job for this family; the waiting
    // request then goes back into pending_ when it is run below.
    if (completion)
        completion();
    // The request that waited runs now, for whatever is still missing.
    if (const auto waiting = pending_.find(family.family); waiting != pending_.end()) {
        // Moved out and erased before download is called, since download may insert into pending_
        // and make the iterator invalid.
        Pending next = std::move(*waiting);
        pending_.erase(waiting);
        Q_EMIT pendingChanged();
        download(family, next.variants, std::move(next.completion));
    }
}

} // namespace tarnwick
