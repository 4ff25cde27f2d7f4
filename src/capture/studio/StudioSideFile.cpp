/*
 * Stores and fetches a recording's side files as plain bytes. Reading and writing build the file
 * name through the same function, so what is saved under a suffix is found again under it.
 */
#include "capture/studio/StudioSideFile.h"

#include "core/recordings/StudioTrack.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/store/JsonFile.h"

#include <QDir>
#include <QLoggingCategory>

namespace tarnwick::StudioSideFile {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcSideFile, "tarnwick.studio.sidefiles")

} // namespace

QString path(const QUrl& recording, const QUrl& folder, const QString& suffix)
{
    // The suffix is appended as given, so it must bring its own leading dot.
    return localPath(folder) + u'/' + StudioTrack::key(recording) + suffix;
}

bool write(const QUrl& recording, const QUrl& folder, const QString& suffix, const QByteArray& text,
           const char* what)
{
    // mkpath also makes missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(localPath(folder))) {
        qCWarning(lcSideFile) << "the track folder could not be made for" << what << ":" << localPath(folder);
        return false;
    }
    // A failed save arrives as an exception and leaves as false, so callers check only the result.
    try {
        JsonFile(path(recording, folder, suffix), u".bad-"_s).saveBytes(text);
        return true;
    } catch (const Error& error) {
        qCWarning(lcSideFile) << what << "could not be saved:" << error.message();
        return false;
    }
}

std::optional<QByteArray> read(const QUrl& recording, const QUrl& folder, const QString& suffix)
{
    JsonFile::Contents contents = JsonFile(path(recording, folder, suffix), u".bad-"_s).read();
    if (contents.state != JsonFile::Contents::State::read)
        return std::nullopt;
    // A member of a local is not moved implicitly on return; the explicit move avoids a copy.
    return std::move(contents.data);
}

} // namespace tarnwick::StudioSideFile
