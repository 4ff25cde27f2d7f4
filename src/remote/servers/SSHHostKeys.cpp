/*
 * Fetches a server's host key and, in a separate step, records it as known. scan() asks ssh for
 * its resolved settings, has ssh-keyscan fetch the key, forms the line to store and lets
 * ssh-keygen work out its fingerprint. The Key it returns carries line, fingerprint and target
 * file to trust(), which appends the line; scan() itself records nothing, so the fingerprint can
 * be checked in between.
 */
#include "remote/servers/SSHHostKeys.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "remote/servers/RemoteError.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::SSHHostKeys {
namespace {

// Applies to each helper program separately: scan() runs three in turn, so it may take about 30
// seconds.
constexpr int kSeconds = 10;

// The exit status is left unjudged; scan() decides by whether the output has the fields it needs.
// LC_ALL=C keeps that output independent of the user's language.
ProcessRunner::Result runBriefly(const QString& program, const QStringList& arguments,
                                 std::optional<QByteArray> input = {})
{
    ProcessRunner::Options options;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    options.environment = environment;
    options.input = std::move(input);
    options.outputLimit = 1 << 20;
    const QDeadlineTimer deadline(kSeconds * 1000);
    options.shouldStop = [deadline] { return deadline.hasExpired(); };
    return ProcessRunner::run(program, arguments, options);
}

// ssh's own view of the destination: "hostname", "port",
// "userknownhostsfile", "hostkeyalias" and the rest, one per line.
QHash<QString, QString> sshSettings(const SFTPClient& client)
{
    QStringList arguments = {QStringLiteral("-G")};
    if (client.port)
        arguments << QStringLiteral("-p") << QString::number(*client.port);
    arguments << QStringLiteral("--") << client.destination();
    const ProcessRunner::Result result = runBriefly(QStringLiteral("/usr/bin/ssh"), arguments);
    QHash<QString, QString> settings;
    for (const QString& line : result.outputText().split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype blank = line.indexOf(u' ');
        // Cuts at the first blank only, so a value of several words stays whole. A keyword that
        // comes again replaces the earlier value.
        if (blank > 0)
            settings.insert(line.left(blank).toLower(), line.mid(blank + 1).trimmed());
    }
    return settings;
}

// ssh expands "~" with the account's home, not $HOME.
QString expandedHome(const QString& path)
{
    if (!path.startsWith(u'~'))
        return path;
    const passwd* account = ::getpwuid(::getuid());
    const QString home = account && account->pw_dir ? QString::fromLocal8Bit(account->pw_dir) : QString();
    return home + path.mid(1);
}

} // namespace

Key scan(const SFTPClient& client, const QString& keyType)
{
    const QHash<QString, QString> settings = sshSettings(client);
    // ssh-keyscan doesn't apply the user's ssh config, so it is given the host name and port that
    // ssh resolved from it.
    const QString host = settings.value(QStringLiteral("hostname"), client.host);
    const QString port = settings.value(QStringLiteral("port"), QStringLiteral("22"));
    const ProcessRunner::Result scanned = runBriefly(
        QStringLiteral("/usr/bin/ssh-keyscan"),
        {QStringLiteral("-T"), QString::number(kSeconds), QStringLiteral("-t"), keyType.toLower(), QStringLiteral("-p"),
         port, QStringLiteral("--"), host});
    QStringList fields;
    for (const QString& line : scanned.outputText().split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'#')) {
            fields = line.split(u' ', Qt::SkipEmptyParts);
            break;
        }
    }
    // A key line holds host, key type and key; with fewer fields there is nothing to store.
    if (fields.size() < 3)
        throw RemoteError::unreachable(client.host);
    const QString alias = settings.value(QStringLiteral("hostkeyalias"));
    const QString bracketed = host.contains(u':') ? u'[' + host + u']' : host;
    // The stored name must be the one ssh will look up. An alias wins; otherwise a port other than
    // 22 becomes part of the name, so example.org on 2222 gives "[example.org]:2222".
    const QString name = !alias.isEmpty() && alias != u"none" ? alias
                         : port == u"22"                      ? bracketed
                                                              : u'[' + host + QStringLiteral("]:") + port;
    Key key;
    key.entry = name + u' ' + fields[1] + u' ' + fields[2];
    // Reads the very line that trust() will write, so the fingerprint shown can't belong to
    // another key.
    const ProcessRunner::Result printed =
        runBriefly(QStringLiteral("/usr/bin/ssh-keygen"),
                   {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                    QStringLiteral("-")},
                   key.entry.toUtf8() + '\n');
    const QStringList printedFields = printed.outputText().split(u' ', Qt::SkipEmptyParts);
    if (printedFields.size() < 2 || !printedFields[1].startsWith(u"SHA256:"))
        throw RemoteError::unreachable(client.host);
    key.fingerprint = printedFields[1];
    const QString files = settings.value(QStringLiteral("userknownhostsfile"), QStringLiteral("~/.ssh/known_hosts"));
    // The setting may list several files separated by blanks; the first one gets the key.
    key.knownHostsFile = expandedHome(files.section(u' ', 0, 0));
    return key;
}

void trust(const Key& key)
{
    // Always throws, so the code after each check can rely on that step having succeeded.
    const auto fail = [&] {
        throw RemoteError::failed(
            localized(QStringLiteral("Couldn’t record the key in %1.")).arg(displayText(nativePath(key.knownHostsFile))));
    };
    const QByteArray file = nativePath(key.knownHostsFile);
    const QByteArray folder = nativePath(QFileInfo(key.knownHostsFile).path());
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        fail();
    // Appending keeps the keys already recorded, and O_NOFOLLOW makes the open fail when the file
    // itself is a symbolic link. The mode applies only to a newly created file.
    const int descriptor = ::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        fail();
    const QByteArray line = key.entry.toUtf8() + '\n';
    const bool written = ::write(descriptor, line.constData(), size_t(line.size())) == line.size();
    // close() comes first in the condition so that the descriptor is released even after a short
    // write, which counts as a failure too.
    if (::close(descriptor) != 0 || !written)
        fail();
}

} // namespace tarnwick::SSHHostKeys
