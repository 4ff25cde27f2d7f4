#include "core/panes/TypeSelect.h"

#include "core/files/ResolvedPath.h"
#include "core/panes/TabModel.h"
#include "platform/text/TextFolding.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

// A pause longer than this starts a new sequence.
constexpr double kSequencePause = 1.0;

QList<uint> characters(QStringView text)
{
    return text.toUcs4();
}

// "aa", "aaa": two or more of one character.
bool isRepeat(QStringView typed)
{
    const QList<uint> all = characters(typed);
    return all.size() >= 2
        && std::all_of(all.cbegin(), all.cend(), [&](uint c) { return c == all.first(); });
}

QString firstCharacter(QStringView text)
{
    const qsizetype length = text.size() >= 2 && text[0].isHighSurrogate() ? 2 : 1;
    return text.first(std::min(length, text.size())).toString();
}

// The rows whose name begins with `prefix`, folders first, each group in
// row order; never the parent row. Pointers into `rows`, so that a keystroke
// in a big folder copies no row.
std::vector<const FileItem*> matching(QStringView prefix, const QList<FileItem>& rows)
{
    const FoldedNeedle needle(prefix);
    std::vector<const FileItem*> folders;
    std::vector<const FileItem*> others;
    for (const FileItem& row : rows) {
        if (!row.isParentLink && row.foldedName.startsWith(needle, row.name))
            (row.isDirectory ? folders : others).push_back(&row);
    }
    folders.insert(folders.end(), others.cbegin(), others.cend());
    return folders;
}

// The first of matching(prefix, rows), found without listing the others.
const FileItem* firstMatching(QStringView prefix, const QList<FileItem>& rows)
{
    const FoldedNeedle needle(prefix);
    const FileItem* firstOther = nullptr;
    for (const FileItem& row : rows) {
        if (row.isParentLink || (firstOther && !row.isDirectory)
            || !row.foldedName.startsWith(needle, row.name))
            continue;
        if (row.isDirectory)
            return &row;
        firstOther = &row;
    }
    return firstOther;
}

} // namespace

double TypeSelect::uptime()
{
    return double(QDeadlineTimer::current().deadlineNSecs()) / 1e9;
}

QList<FileItem> TypeSelect::matches(QStringView prefix, const QList<FileItem>& rows)
{
    QList<FileItem> found;
    for (const FileItem* row : matching(prefix, rows))
        found.append(*row);
    return found;
}

std::optional<FileItem> TypeSelect::match(QStringView typed, const QList<FileItem>& rows,
                                          const std::optional<QUrl>& current)
{
    if (typed.isEmpty())
        return std::nullopt;
    const FileItem* found = firstMatching(typed, rows);
    if (!isRepeat(typed)) {
        if (!found)
            return std::nullopt;
        return *found;
    }
    const std::optional<QString> currentPath =
        current ? std::optional(standardizedPath(*current)) : std::nullopt;
    const auto isCurrent = [&](const FileItem* row) {
        return row->url == *current || standardizedPath(row->url) == *currentPath;
    };
    // A name that begins with the repeat itself wins over stepping.
    if (found && (!current || !isCurrent(found)))
        return *found;

    const std::vector<const FileItem*> letter = matching(firstCharacter(typed), rows);
    if (letter.empty())
        return std::nullopt;
    if (!current)
        return *letter.front();
    const auto at = std::find_if(letter.cbegin(), letter.cend(), isCurrent);
    if (at == letter.cend() || std::next(at) == letter.cend())
        return *letter.front();
    return **std::next(at);
}

bool TypeSelect::takes(QStringView key, bool filtering, double now) const
{
    const QList<uint> all = characters(key);
    if (all.size() != 1)
        return false;
    const char32_t c = all.first();
    if (c == U'-')
        return filtering || (!typed.isEmpty() && now - last <= kSequencePause);
    return QChar::isLetterOrNumber(c) || c == U'.' || c == U'_';
}

std::optional<FileItem> TypeSelect::step(QStringView character, const QList<FileItem>& rows,
                                         const std::optional<QUrl>& current, double now)
{
    if (now - last > kSequencePause)
        typed.clear();
    last = now;
    typed += character;
    std::optional<FileItem> found = match(typed, rows, current);
    // A sequence that finds nothing was mistyped: the new character starts over.
    if (!found && characters(typed).size() >= 2) {
        typed = character.toString();
        found = match(typed, rows, current);
    }
    return found;
}

std::optional<FileItem> TypeSelect::step(QStringView character, TabModel& tab, double now)
{
    // A collapsed sequence is one selected row, however many frames it holds.
    const std::optional<QUrl> current = tab.soleSelectedRow();
    std::optional<FileItem> found = step(character, tab.displayItems(), current, now);
    if (found)
        tab.setSelection({found->url});
    return found;
}

} // namespace tarnwick
