#include "platform/store/JsonFile.h"

#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {
Q_LOGGING_CATEGORY(lcJsonFile, "tarnwick.jsonfile")

JsonFile::Contents unreadable(int error)
{
    return {JsonFile::Contents::State::unreadable, {}, QString::fromLocal8Bit(std::strerror(error))};
}

// Up to `limit` bytes and one more, so that a longer file shows.
int readUpTo(int fd, qint64 limit, QByteArray& data)
{
    char buffer[64 * 1024];
    while (data.size() <= limit) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            break;
        data.append(buffer, std::min<qint64>(count, limit + 1 - data.size()));
    }
    return 0;
}

} // namespace

JsonFile::JsonFile(QString path, QString asideMarker)
    : path_(std::move(path)), asideMarker_(std::move(asideMarker))
{
}

JsonFile::Contents JsonFile::read() const
{
    const QByteArray path = nativePath(path_);
    // Opened without waiting and looked at before a byte is read: a named
    // pipe in the document's place would hold the caller for ever (the theme
    // store reads on the main thread at start), and a device never ends.
    const Contents notRegular{Contents::State::read, {}, QStringLiteral("not a regular file")};
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        // A socket, or links that lead round in a circle.
        return errno == ENXIO || errno == ELOOP ? notRegular : unreadable(errno);
    }
    if (const int refused = FileSystemFaults::errorFor(FileSystemFaults::Call::read, path))
        return unreadable(refused);
    struct stat status;
    if (::fstat(fd.get(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return notRegular;
    if (status.st_size > kMostBytes)
        return {Contents::State::read, {}, QStringLiteral("larger than %1 bytes").arg(kMostBytes)};
    QByteArray data;
    data.reserve(qsizetype(status.st_size));
    if (const int error = readUpTo(fd.get(), kMostBytes, data))
        return unreadable(error);
    if (data.size() > kMostBytes)
        return {Contents::State::read, {}, QStringLiteral("larger than %1 bytes").arg(kMostBytes)};
    return {Contents::State::read, std::move(data), {}};
}

JsonFile::Loaded JsonFile::load() const
{
    const Contents contents = read();
    if (contents.state == Contents::State::missing)
        return {};
    QString problem = contents.problem;
    if (contents.state == Contents::State::read && problem.isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(contents.data, &parseError);
        if (parseError.error == QJsonParseError::NoError)
            return {document, {}};
        problem = parseError.errorString();
    }

    if (const std::optional<QString> aside = setAside()) {
        qCWarning(lcJsonFile) << "cannot read" << path_ << "(" << problem << ") - kept as" << *aside;
        return {{}, *aside};
    }
    qCWarning(lcJsonFile) << "cannot read" << path_ << "(" << problem
                          << ") and cannot set it aside; it is left in place";
    return {{}, {}, true};
}

std::optional<QString> JsonFile::setAside() const
{
    const QString base =
        path_ + asideMarker_ + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // A name is taken by any entry, a dangling link too; the move never
    // replaces one nor writes through it.
    QString aside = base;
    for (qint64 n = 2;; ++n) {
        if (!entryStatus(nativePath(aside))) {
            const int failure = renameWithoutReplacing(nativePath(path_), nativePath(aside));
            if (failure == 0)
                return aside;
            if (failure != EEXIST)
                return std::nullopt;
        }
        // Past this many something keeps taking the names: the file stays.
        if (n > maximumNameTries)
            return std::nullopt;
        aside = base + u'~' + QString::number(n);
    }
}

void JsonFile::save(const QJsonDocument& document, QJsonDocument::JsonFormat format) const
{
    saveBytes(document.toJson(format));
}

void JsonFile::saveBytes(const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile writes through a link to the file it leads to, as a document
    // kept elsewhere wants; a link to anything else (a device, a pipe) is
    // replaced itself, so that no write ever reaches what it leads to.
    const QByteArray path = nativePath(path_);
    const std::optional<EntryStatus> entry = entryStatus(path);
    const std::optional<EntryStatus> target = targetStatus(path);
    if (entry && entry->type == EntryStatus::Type::link && target && target->type != EntryStatus::Type::file) {
        if (const int error = replaceWholeFile(path, bytes))
            throw WriteError(localized("“%1” could not be saved: %2")
                                 .arg(QFileInfo(path_).fileName(), errorReason(error)));
        return;
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw WriteError(localized("“%1” could not be saved: %2")
                             .arg(QFileInfo(path_).fileName(), file.errorString()));
}

} // namespace tarnwick
