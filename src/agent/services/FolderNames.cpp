#include "agent/services/FolderNames.h"

#include "platform/files/NewName.h"
#include "platform/text/Graphemes.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tarnwick::VoiceCommand {
namespace {

constexpr qsizetype kMaxNameCharacters = 120;
constexpr qsizetype kMaxNames = 100;

bool trimmedFromEnds(QChar c)
{
    return QStringView(u" .,;!?\"'«»“”").contains(c);
}

// `name` without its last user-perceived characters until it fits the bytes
// a name may take as stored.
QString fittingTheBytes(QString name)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, name);
    boundaries.toEnd();
    qsizetype end = name.size();
    while (nameFault(QStringView(name).left(end).toString()) == NameFault::tooLong && end > 0)
        end = boundaries.toPreviousBoundary();
    return name.left(end);
}

} // namespace

std::optional<QString> safeFolderName(const QString& proposed)
{
    QString name = proposed;
    name.replace(u'/', u'-').replace(u':', u'-');
    name = name.simplified();
    // Line breaks and tabs became blanks above; any control character left
    // goes. A NUL above all: the system reads a name only up to it, so a
    // move into "Raw\0-x" would land in "Raw".
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    qsizetype start = 0;
    qsizetype end = name.size();
    while (start < end && trimmedFromEnds(name[start]))
        ++start;
    while (end > start && trimmedFromEnds(name[end - 1]))
        --end;
    name = fittingTheBytes(leftCharacters(name.sliced(start, end - start), kMaxNameCharacters));
    if (!isUsableName(name))
        return std::nullopt;
    return name;
}

QStringList safeFolderNames(const QStringList& proposed)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& each : proposed) {
        const std::optional<QString> name = safeFolderName(each);
        if (!name || seen.contains(name->toLower()))
            continue;
        seen.insert(name->toLower());
        kept.append(*name);
        if (kept.size() == kMaxNames)
            break;
    }
    return kept;
}

bool looselyContains(const QString& text, const QString& word)
{
    const QString lowered = word.toLower();
    if (text.contains(lowered))
        return true;
    if (lowered.size() < 4)
        return false;
    return text.contains(QStringView(lowered).left(std::max<qsizetype>(4, lowered.size() - 2)));
}

} // namespace tarnwick::VoiceCommand
