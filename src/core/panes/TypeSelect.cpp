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
std::vector<const FileItem*> matching(QStringView prefix, const DisplayRows& rows)
{
    const FoldedNeedle needle(prefix);
    std::vector<const FileItem*> folders;
    std::vector<const FileItem*> others;
    for (const qsizetype row : rows.rowsWhere([&](const FileItem& item) {
             return !item.isParentLink && item.foldedName.startsWith(needle, item.name);
         })) {
        (rows[row].isDirectory ? folders : others).push_back(&rows[row]);
    }
    folders.insert(folders.end(), others.cbegin(), others.cend());
    return folders;
}

} // namespace

double TypeSelect::uptime()
{
    return double(QDeadlineTimer::current().deadlineNSecs()) / 1e9;
}

QList<FileItem> TypeSelect::matches(QStringView prefix, const DisplayRows& rows)
{
    QList<FileItem> found;
    for (const FileItem* row : matching(prefix, rows))
        found.append(*row);
    return found;
}

std::optional<FileItem> TypeSelect::match(QStringView typed, const DisplayRows& rows,
                                          const std::optional<QUrl>& current)
{
    if (typed.isEmpty())
        return std::nullopt;
    if (!isRepeat(typed)) {
        const std::vector<const FileItem*> found = matching(typed, rows);
        if (found.empty())
            return std::nullopt;
        return *found.front();
    }
    // Every name that begins with the repeat begins with its letter: the
    // letter's rows, folders first, hold the first such name too.
    const std::vector<const FileItem*> letter = matching(firstCharacter(typed), rows);
    const FoldedNeedle repeat(typed);
    const auto startsWithRepeat = std::find_if(letter.cbegin(), letter.cend(), [&](const FileItem* row) {
        return row->foldedName.startsWith(repeat, row->name);
    });
    const FileItem* found = startsWithRepeat == letter.cend() ? nullptr : *startsWithRepeat;
    const std::optional<QString> currentPath =
        current ? std::optional(standardizedPath(*current)) : std::nullopt;
    const auto isCurrent = [&](const FileItem* row) {
        return row->url == *current || standardizedPath(row->url) == *currentPath;
    };
    // A name that begins with the repeat itself wins over stepping.
    if (found && (!current || !isCurrent(found)))
        return *found;

    if (letter.empty())
        return std::nullopt;
    if (!current)
        return *letter.front();
    // Rows of one listing have paths of their own: the row whose URL is the
    // current one is the row, and paths are worked out only when none is.
    auto at = std::find_if(letter.cbegin(), letter.cend(), [&](const FileItem* row) { return row->url == *current; });
    if (at == letter.cend())
        at = std::find_if(letter.cbegin(), letter.cend(), isCurrent);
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

std::optional<FileItem> TypeSelect::step(QStringView character, const DisplayRows& rows,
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
    // Only a repeated character steps on from the selected row, and telling
    // which row that is reads the URL of every row: other keystrokes skip it,
    // and so does a selection of one URL, which the match compares with rows
    // anyway (a URL that is no row, like the parent's or a frame's, matches
    // none of them, as if nothing were selected). A collapsed sequence is one
    // selected row, however many frames it holds.
    const QString next = (now - last > kSequencePause ? QString() : typed) + character.toString();
    std::optional<QUrl> current;
    if (isRepeat(next))
        current = tab.selection().size() == 1 ? *tab.selection().cbegin() : tab.soleSelectedRow();
    std::optional<FileItem> found = step(character, tab.displayItems(), current, now);
    if (found)
        tab.setSelection({found->url});
    return found;
}

} // namespace tarnwick
