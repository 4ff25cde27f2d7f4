#include "remote/servers/SFTPClient.h"

#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/servers/AskPass.h"
#include "remote/servers/ListingFormats.h"
#include "remote/servers/PartialUpload.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// A listing larger than this is not a folder anyone can use.
constexpr qsizetype kListingLimit = qsizetype(64) << 20;
// How long closing a shared connection may take.
constexpr qint64 kCloseDeadline = 5000;
constexpr int kCleanupTimeout = 5;
// sftp and ssh need a few megabytes; this only stops one that runs away.
constexpr quint64 kMostAddressSpace = quint64(2) << 30;

qint64 sizeOf(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 ? qint64(status.st_size) : 0;
}

bool isOctal(char digit)
{
    return digit >= '0' && digit <= '7';
}

bool isPrintableAscii(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7f;
}

// The listing lines of sftp's output, without the echoed commands, each as
// sftp printed it. sftp prints a line feed or carriage return in a name as
// it is: a line that does not begin like a long listing's continues the
// name before it. Such entries are left out, since no batch command could
// name them.
QStringList listingLines(const QByteArray& output)
{
    static const QRegularExpression entryStart(QStringLiteral("^[-bcdlpsD?][-rwxsStTl]{9}"));
    QStringList kept;
    bool lastIsKept = false;
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        if (line.startsWith("sftp>") || (line.isEmpty() && index == lines.size() - 1)) {
            lastIsKept = false;
        } else if (entryStart.match(pathText(line)).hasMatch()) {
            lastIsKept = !line.contains('\r');
            if (lastIsKept)
                kept.append(pathText(line));
        } else {
            if (lastIsKept)
                kept.removeLast();
            lastIsKept = false;
        }
    }
    return kept;
}

// A name as sftp printed it, read back. sftp prints the bytes of printable
// ASCII (and tab) as they are and every other byte as "\ooo": so "\ooo" of
// a printable byte is the name's own backslash and digits, and one of a
// byte beyond ASCII is that byte. One of a control byte could be either; the
// name is then unclear.
struct PrintedName {
    QByteArray bytes;
    bool unclear = false;
};

PrintedName printedName(const QByteArray& printed)
{
    PrintedName name;
    name.bytes.reserve(printed.size());
    for (qsizetype at = 0; at < printed.size(); ++at) {
        if (printed[at] == '\\' && at + 3 < printed.size() && printed[at + 1] >= '0' && printed[at + 1] <= '3'
            && isOctal(printed[at + 2]) && isOctal(printed[at + 3])) {
            const auto byte = static_cast<unsigned char>(((printed[at + 1] - '0') << 6) | ((printed[at + 2] - '0') << 3)
                                                         | (printed[at + 3] - '0'));
            if (!isPrintableAscii(byte)) {
                name.unclear = name.unclear || byte < 0x80;
                name.bytes += char(byte);
                at += 3;
                continue;
            }
        }
        name.bytes += printed[at];
    }
    return name;
}

// The entries of a listing sftp printed, their names read back; a name
// that holds a byte no batch command can carry, or that is not safe once
// read back, is left out, and one listed twice is unclear.
QList<RemoteEntry> listedEntries(const QString& output, bool single)
{
    QList<RemoteEntry> entries = parseListing(listingLines(nativePath(output)).join(u'\n'),
                                              QDateTime::currentDateTime(), QTimeZone::systemTimeZone(), single);
    QList<RemoteEntry> read;
    read.reserve(entries.size());
    for (RemoteEntry& entry : entries) {
        const PrintedName name = printedName(nativePath(entry.name));
        if (name.bytes.contains('\n') || name.bytes.contains('\r') || name.bytes.contains('\0'))
            continue;
        entry.name = pathText(name.bytes);
        entry.unclear = name.unclear;
        if (single || isSafeName(entry.name))
            read.append(std::move(entry));
    }
    // A name a folder holds once but the listing shows twice came from a
    // line break in another name.
    QHash<QString, int> seen;
    for (const RemoteEntry& entry : std::as_const(read))
        ++seen[entry.name];
    for (RemoteEntry& entry : read)
        entry.unclear = entry.unclear || seen.value(entry.name) > 1;
    return read;
}

QString lastLine(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{0B}\\x{0C}\\r\\x{85}\\x{2028}\\x{2029}]"));
    const QStringList lines = text.split(breaks, Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->trimmed().isEmpty())
            return *line;
    }
    return {};
}

// A batch line ends at a line break, so a name holding one cannot be sent.
void refuseLineBreaks(const QStringList& texts)
{
    for (const QString& text : texts) {
        if (text.contains(u'\n') || text.contains(u'\r'))
            throw RemoteError::failed(
                localized(QStringLiteral("A name holds a line break, which SFTP can’t carry: “%1”."))
                    .arg(displayText(nativePath(QString(text).replace(u'\n', u' ').replace(u'\r', u' ')))));
    }
}

// Stops the run's password helper however the run ends.
struct HelperStop {
    std::unique_ptr<AskPass> helper;
    ~HelperStop()
    {
        if (helper)
            helper->stop();
    }
};

} // namespace

QString SFTPClient::destination() const
{
    QString text;
    if (user && !user->isEmpty())
        text = *user + u'@';
    return text + (host.contains(u':') ? u'[' + host + u']' : host);
}

QStringList SFTPClient::arguments() const
{
    QStringList list;
    const QStringList options = {
        QStringLiteral("ConnectTimeout=%1").arg(timeout),
        QStringLiteral("StrictHostKeyChecking=yes"),
        QStringLiteral("ControlMaster=auto"),
        QStringLiteral("ControlPath=") + controlFolder() + QStringLiteral("/%C"),
        QStringLiteral("ControlPersist=300"),
        QStringLiteral("NumberOfPasswordPrompts=1"),
        QStringLiteral("BatchMode=") + (password ? QStringLiteral("no") : QStringLiteral("yes")),
        QStringLiteral("LogLevel=ERROR"),
        QStringLiteral("ServerAliveInterval=10"),
        QStringLiteral("ServerAliveCountMax=3"),
    };
    for (const QString& option : options)
        list << QStringLiteral("-o") << option;
    // After the options: "-b" makes sftp add BatchMode=yes for ssh, and
    // ssh keeps the first value it is given, so ours must come first or a
    // password could never be asked for.
    list << QStringLiteral("-b") << QStringLiteral("-");
    if (port)
        list << QStringLiteral("-P") << QString::number(*port);
    list << destination();
    return list;
}

QString SFTPClient::quote(const QString& path)
{
    // sftp reads an argument that begins with "-" as its options, quoted
    // or not.
    QString text = path.startsWith(u'-') ? QStringLiteral("./") + path : path;
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'"', QStringLiteral("\\\""));
    return u'"' + text + u'"';
}

RemoteError SFTPClient::failure(const ProcessRunner::Result& result, bool cancelled) const
{
    if (cancelled)
        return RemoteError::cancelled();
    const QString text = result.errorText();
    const QString low = text.toLower();
    if (low.contains(QStringLiteral("permission denied (")))
        return password ? RemoteError::login(host) : RemoteError::needsPassword(host);
    if (low.contains(QStringLiteral("remote host identification has changed")))
        return RemoteError::hostKeyChanged(host);
    static const QRegularExpression unknownKey(QStringLiteral("No (\\S+) host key is known for"));
    if (const QRegularExpressionMatch unknown = unknownKey.match(text); unknown.hasMatch())
        return RemoteError::newHostKey(host, unknown.captured(1));
    if (low.contains(QStringLiteral("host key verification failed")))
        return RemoteError::hostKeyChanged(host);
    for (const char* unreachable : {"could not resolve hostname", "connection refused", "timed out", "no route to host",
                                    "network is unreachable"}) {
        if (low.contains(QLatin1StringView(unreachable)))
            return RemoteError::unreachable(host);
    }
    QString message = lastLine(text);
    if (message.isEmpty())
        message = localized(QStringLiteral("sftp failed (%1)")).arg(result.status);
    if (low.contains(QStringLiteral("no such file")) || low.contains(QStringLiteral("not found")))
        return RemoteError::notFound(message);
    return RemoteError::failed(message);
}

QString SFTPClient::run(const QStringList& batch, const StopTest& isCancelled, std::optional<int> limit) const
{
    refuseLineBreaks(batch);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    HelperStop helper;
    if (password) {
        helper.helper = std::make_unique<AskPass>(*password);
        const QMap<QString, QString> variables = helper.helper->environment();
        for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable)
            environment.insert(variable.key(), variable.value());
    }
    QElapsedTimer started;
    started.start();
    bool timedOut = false;
    ProcessRunner::Options options;
    options.environment = environment;
    options.input = nativePath(batch.join(u'\n') + u'\n');
    options.outputLimit = kListingLimit;
    options.limits = ProcessRunner::ResourceLimits{kMostAddressSpace, std::nullopt};
    options.shouldStop = [&] {
        if (limit && started.elapsed() > qint64(*limit) * 1000) {
            timedOut = true;
            return true;
        }
        return isCancelled && isCancelled();
    };
    const ProcessRunner::Result result = ProcessRunner::run(sftp, arguments(), options);
    if (result.status != 0) {
        if (timedOut)
            throw RemoteError::unreachable(host);
        throw failure(result, isCancelled && isCancelled());
    }
    return pathText(result.stdout);
}

QList<RemoteEntry> SFTPClient::list(const QString& folder) const
{
    QStringList batch;
    if (!folder.isEmpty())
        batch << QStringLiteral("cd ") + quote(folder);
    batch << QStringLiteral("ls -lna");
    return listedEntries(run(batch, {}, deadline), false);
}

std::optional<qint64> SFTPClient::remoteSize(const QString& path) const
{
    const QList<RemoteEntry> entries = listedEntries(run({QStringLiteral("ls -ln ") + quote(path)}, {}, deadline), true);
    for (const RemoteEntry& entry : entries) {
        if (entry.name == path)
            return entry.size;
    }
    // sftp may print the name otherwise than it was asked for.
    if (entries.size() == 1 && !entries.first().isDirectory)
        return entries.first().size;
    return std::nullopt;
}

void SFTPClient::download(const QString& remote, const QUrl& local, bool resume, const Progress& progress,
                          const StopTest& isCancelled) const
{
    const QByteArray target = nativePath(local);
    const QString command = resume ? QStringLiteral("reget ") : QStringLiteral("get ");
    const StopTest check = [&] {
        if (progress)
            progress(sizeOf(target));
        return isCancelled && isCancelled();
    };
    try {
        run({command + quote(remote) + u' ' + quote(localPath(local))}, check);
    } catch (const RemoteError& error) {
        if (error.kind() == RemoteError::Kind::cancelled && !resume)
            ::unlink(target.constData());
        throw;
    }
    if (progress)
        progress(sizeOf(target));
}

void SFTPClient::upload(const QUrl& local, const QString& remote, std::optional<qint64> resumeFrom,
                        const Progress& progress, const StopTest& isCancelled) const
{
    const QString source = localPath(local);
    // Before the clean-up below could run for an upload that never began.
    refuseLineBreaks({source, remote});
    const qint64 total = sizeOf(nativePath(local));
    const QString target = resumeFrom ? remote : partialUploadPath(remote);
    QStringList batch;
    if (resumeFrom) {
        batch << QStringLiteral("reput ") + quote(source) + u' ' + quote(remote);
    } else {
        batch << QStringLiteral("put ") + quote(source) + u' ' + quote(target)
              << QStringLiteral("rename ") + quote(target) + u' ' + quote(remote);
    }
    QElapsedTimer sincePoll;
    sincePoll.start();
    const StopTest check = [&] {
        if (sincePoll.elapsed() > 1000) {
            sincePoll.restart();
            try {
                if (const auto size = SFTPClient(*this).remoteSize(target); size && progress)
                    progress(std::min(total, *size));
            } catch (const RemoteError&) {
                // The next poll may see it.
            }
        }
        return isCancelled && isCancelled();
    };
    try {
        run(batch, check);
    } catch (const RemoteError& error) {
        if (!resumeFrom) {
            SFTPClient cleanup = *this;
            cleanup.timeout = kCleanupTimeout;
            try {
                cleanup.remove({{target, false}});
            } catch (const RemoteError&) {
                // Nothing of it may have reached the server.
            }
        }
        throw;
    }
    if (progress)
        progress(total);
}

void SFTPClient::makeFolder(const QString& path) const
{
    run({QStringLiteral("mkdir ") + quote(path)}, {}, deadline);
}

void SFTPClient::remove(const QList<Item>& items) const
{
    if (items.isEmpty())
        return;
    QStringList batch;
    for (const auto& [path, isFolder] : items)
        batch << (isFolder ? QStringLiteral("rmdir ") : QStringLiteral("rm ")) + quote(path);
    run(batch, {}, deadline);
}

void SFTPClient::rename(const QString& from, const QString& to) const
{
    run({QStringLiteral("rename ") + quote(from) + u' ' + quote(to)}, {}, deadline);
}

void SFTPClient::closeSharedConnection() const
{
    QStringList list = {QStringLiteral("-o"), QStringLiteral("ControlPath=") + controlFolder() + QStringLiteral("/%C")};
    if (port)
        list << QStringLiteral("-p") << QString::number(*port);
    // sftp takes the brackets off an IPv6 host before it hands it to ssh,
    // and the socket's name is made from what ssh was given, so ssh here
    // gets the host bare too; bracketed it would name another socket.
    const QString target = user && !user->isEmpty() ? *user + u'@' + host : host;
    list << QStringLiteral("-O") << QStringLiteral("exit") << QStringLiteral("--") << target;
    QElapsedTimer started;
    started.start();
    ProcessRunner::Options options;
    options.shouldStop = [&] { return started.elapsed() > kCloseDeadline; };
    options.limits = ProcessRunner::ResourceLimits{kMostAddressSpace, std::nullopt};
    try {
        ProcessRunner::run(QStringLiteral("/usr/bin/ssh"), list, options);
    } catch (const ProcessRunner::LaunchError&) {
        // Without ssh there is no connection to end.
    }
}

bool SFTPClient::ensurePrivateFolder(const QByteArray& path)
{
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0) {
        if (errno != ENOENT || ::mkdir(path.constData(), 0700) != 0 || ::lstat(path.constData(), &status) != 0)
            return false;
    }
    const auto isOurs = [&] { return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid(); };
    if (!isOurs())
        return false;
    if ((status.st_mode & 077) == 0)
        return true;
    return ::chmod(path.constData(), 0700) == 0 && ::lstat(path.constData(), &status) == 0 && isOurs()
        && (status.st_mode & 077) == 0;
}

QString SFTPClient::privateFolder(const QByteArray& candidate)
{
    if (ensurePrivateFolder(candidate))
        return pathText(candidate);
    QByteArray fresh = candidate + "-XXXXXX";
    if (::mkdtemp(fresh.data()))
        return pathText(fresh);
    return QDir::tempPath() + QStringLiteral("/vlssh");
}

QString SFTPClient::controlFolder()
{
    // The same folder for the whole run: the sockets of open connections lie in it.
    static const QString folder = privateFolder("/tmp/vlssh-" + QByteArray::number(::getuid()));
    return folder;
}

} // namespace tarnwick
