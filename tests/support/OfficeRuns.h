#pragma once

#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/EventLoop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

#include <sys/types.h>

// What the tests that stop a real LibreOffice conversion look at.
namespace tarnwick::test {

// The live processes whose command line mentions `text`: the office
// programs a conversion started, found by their source's path (LibreOffice
// hands it on to every process of its own).
inline QList<pid_t> processesMentioning(const QByteArray& text)
{
    QList<pid_t> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile line(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A zombie's command line is empty: it runs no more.
        if (line.open(QIODevice::ReadOnly) && line.readAll().contains(text))
            found.append(pid);
    }
    return found;
}

// Whether `pid` is a process that still runs: neither gone nor a zombie
// that its new parent has not collected yet.
inline bool isRunning(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "<pid> (<name>) <state> …": the state follows the name's last ")".
    const QByteArray line = status.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

// A Rich Text document of `paragraphs` numbered paragraphs, long enough
// that LibreOffice is still at it when a test stops it.
inline QByteArray longRichText(int paragraphs)
{
    QByteArray text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n";
    for (int paragraph = 1; paragraph <= paragraphs; ++paragraph)
        text += "\\pard Paragraph " + QByteArray::number(paragraph)
                + " of a long letter, with a {\\b bold} word and an {\\i italic} one.\\par\n";
    return text + "}\n";
}

// A document LibreOffice made, as a user's office writes one: `text` saved
// as "<name>.txt" in `folder` and converted to `extension` ("odt", "docx")
// beside it, through a profile of the run's own. None without LibreOffice.
inline std::optional<QString> madeByOffice(const QString& folder, const QString& name, const QByteArray& text,
                                           const QString& extension)
{
    const std::optional<QUrl> program = MediaConvert::toolURL(QStringLiteral("soffice"));
    if (!program)
        return std::nullopt;
    const QString source = folder + u'/' + name + QStringLiteral(".txt");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return std::nullopt;
    file.close();
    const QString profile = QUrl::fromLocalFile(folder + QStringLiteral("/.office-profile")).toString();
    // A LibreOffice that hangs (seen stuck in its allocator's lock) fails
    // the case instead of holding the whole test program.
    ProcessRunner::Options options;
    const auto end = std::chrono::steady_clock::now() + kEventWait;
    options.shouldStop = [end] { return std::chrono::steady_clock::now() >= end; };
    ProcessRunner::run(localPath(*program),
                       {QStringLiteral("--headless"), QStringLiteral("-env:UserInstallation=") + profile,
                        QStringLiteral("--convert-to"), extension, QStringLiteral("--outdir"), folder, source},
                       options);
    QDir(folder + QStringLiteral("/.office-profile")).removeRecursively();
    QFile::remove(source);
    const QString made = folder + u'/' + name + u'.' + extension;
    return QFile::exists(made) ? std::optional(made) : std::nullopt;
}

} // namespace tarnwick::test
