/*
 * Composes a clip's file name from the video's name, a number, a title and an extension. Room is
 * measured in stored bytes but cut at whole characters, and is given out in order: number and
 * extension first, then the video's name, then the title with what remains.
 */
#include "capture/transcripts/ClipFileName.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trimming.h"

#include <QList>
#include <QStringView>

using namespace Qt::StringLiterals;

namespace tarnwick::ClipFinder {
namespace {

constexpr qsizetype kTitleCharacters = 60;

QString cleanedTitle(const QString& title)
{
    QString cleaned;
    cleaned.reserve(title.size());
    // This walks UTF-16 units. Everything dropped or replaced is a single unit, so surrogate pairs
    // pass through whole.
    for (const QChar c : title) {
        if (QStringView(u"/:\\?%*|\"<>").contains(c))
            continue;
        const QChar::Category category = c.category();
        const bool breaks = category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph;
        cleaned += breaks ? QChar(u' ') : c;
    }
    // Trimming first keeps leading blanks from using up the 60 characters.
    return leftCharacters(trimmedOfSpacesAndTabs(cleaned), kTitleCharacters);
}

qsizetype storedBytes(const QString& text)
{
    return nativePath(text).size();
}

// `text` less as many whole characters at its end as it takes to fit in
// `room` bytes.
QString fitted(const QString& text, qsizetype room)
{
    if (storedBytes(text) <= room)
        return text;
    QString kept;
    qsizetype used = 0;
    for (const QStringView character : characters(text)) {
        const qsizetype size = storedBytes(character.toString());
        // Stopping at the first character that does not fit keeps the result a prefix, even if a
        // later, smaller one would fit.
        if (used + size > room)
            break;
        kept += character;
        used += size;
    }
    return kept;
}

} // namespace

std::optional<QString> fileName(const QUrl& video, qsizetype index, const QString& title, const QString& ext)
{
    const QString base = nameWithoutExtension(video);
    // Two digits are a minimum: index 0 gives " 01", index 99 gives " 100".
    const QString number = u" %1"_s.arg(index + 1, 2, 10, QChar(u'0'));
    const QString extension = ext.isEmpty() ? QString() : u'.' + ext;

    const qsizetype fixed = storedBytes(number + extension);
    const QString fittedBase = fitted(base, maximumNameBytes - fixed);
    QString cut = cleanedTitle(title);
    const QString dash = u" – "_s;
    // The room can be negative when the video's name fills everything; fitted then returns an
    // empty text and the dash is left out too. The second trim removes a blank the cut may have
    // left at the end.
    cut = trimmedOfSpacesAndTabs(fitted(cut, maximumNameBytes - fixed - storedBytes(fittedBase) - storedBytes(dash)));
    const QString name = fittedBase + number + (cut.isEmpty() ? QString() : dash + cut) + extension;
    if (nameFault(name) != NameFault::none)
        return std::nullopt;
    return name;
}

} // namespace tarnwick::ClipFinder
