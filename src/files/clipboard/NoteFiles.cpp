#include "files/clipboard/NoteFiles.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/files/WholeFile.h"
#include "platform/text/TextLines.h"

#include <cerrno>

namespace tarnwick::Clipboard {
namespace {

constexpr qsizetype noteNameLength = 40;
// Another program may take each free name before we link ours to it; past
// this many lost races something keeps making entries, and we give up.
constexpr int attempts = 100;

QString leftCharacters(const QString& text, qsizetype count)
{
    QString left = text.left(count);
    // Never keep half of a character outside the basic plane.
    if (!left.isEmpty() && left.back().isHighSurrogate())
        left.chop(1);
    return left;
}

} // namespace

QString pasteTimestamp(const QDateTime& moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

QString noteFileName(const QString& text, const QDateTime& moment)
{
    // A name made up from pasted text is cleaned, never refused: every
    // line break ends a line, and other control characters (a NUL the
    // disk would stop the name at) go.
    QString lines;
    lines.reserve(text.size());
    for (const QChar c : text) {
        if (isLineBreak(c))
            lines.append(u'\n');
        else if (c.category() != QChar::Other_Control)
            lines.append(c);
    }
    QString name = leftCharacters(firstNonEmptyLine(lines), noteNameLength);
    name.replace(u'/', u'-').replace(u':', u'-');
    name = name.trimmed();
    if (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Note ") + pasteTimestamp(moment);
    return name + QStringLiteral(".txt");
}

QUrl uniqueDestination(const QUrl& url)
{
    return FileOps::numberedURL(url, true);
}

std::optional<QUrl> writeNewFile(const QUrl& wanted, const QByteArray& content)
{
    try {
        return makeNewFile(wanted, content);
    } catch (const Error&) {
        return std::nullopt;
    }
}

QUrl makeNewFile(const QUrl& wanted, const QByteArray& content)
{
    // The name comes from what was pasted: one the disk would read
    // differently (cut at a NUL) must not reach it.
    if (const NameFault fault = nameFault(lastPathComponent(wanted)); fault != NameFault::none)
        throw Error(nameFaultReason(fault));
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QUrl target = uniqueDestination(wanted);
        const int error = createWholeFile(nativePath(target), content);
        if (error == 0)
            return target;
        if (error != EEXIST)
            throw PosixError(error, errorReason(error));
    }
    throw FileOps::NoFreeName(wanted);
}

std::optional<QUrl> writeNote(const QString& text, const QUrl& folder, const QDateTime& moment)
{
    try {
        return makeNote(text, folder, moment);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<QUrl> makeNote(const QString& text, const QUrl& folder, const QDateTime& moment)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl wanted = fileURL(standardizedPath(folder) + u'/' + noteFileName(trimmed, moment));
    return makeNewFile(wanted, trimmed.toUtf8());
}

} // namespace tarnwick::Clipboard
