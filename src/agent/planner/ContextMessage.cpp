/*
 * Builds the text of a planner request as a list of lines, joined at the end, so that an optional
 * fact is left out by not adding its line. Names and the previous command pass through oneLine on
 * their way in, which holds each of them to the line it was put in.
 */
#include "agent/planner/ContextMessage.h"

namespace tarnwick::Agent {
namespace {

// These limits shorten only the lists, not the count: with 75 items the message says 75, names the
// first 60 and ends in ", …".
constexpr qsizetype kListedItems = 60;
constexpr qsizetype kListedSelection = 30;

QString oneLine(const QString& name)
{
    QString line = name;
    // Characters are replaced one for one, so the length stays the same; a line feed, carriage
    // return or tab counts as Other_Control.
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = u' ';
    }
    return line;
}

QStringList oneLineEach(const QStringList& names)
{
    QStringList lines;
    lines.reserve(names.size());
    for (const QString& name : names)
        lines.append(oneLine(name));
    return lines;
}

// The first `limit` names joined by ", ", and ", …" when there are more.
QString listed(const QStringList& names, qsizetype limit)
{
    // first() must not be asked for more names than there are, hence the minimum.
    QString text = oneLineEach(names.first(std::min(limit, names.size()))).join(QStringLiteral(", "));
    if (names.size() > limit)
        text += QStringLiteral(", …");
    return text;
}

QString quoted(const QString& name)
{
    return u'"' + oneLine(name) + u'"';
}

} // namespace

QString contextMessage(const QString& command, const QString& folder, const QStringList& items,
                       const QStringList& selection, const std::optional<QString>& other,
                       const std::optional<PreviousCommand>& previous, const QStringList& profiles,
                       const QStringList& brands)
{
    QStringList lines{QStringLiteral("Context:")};
    if (previous) {
        // The blank before "in" belongs to this piece, so an unknown folder leaves no gap in the
        // sentence.
        const QString where = previous->folder ? QStringLiteral(" in ") + quoted(*previous->folder) : QString();
        // The three texts go into one arg() call, which fills the places in a single pass; with
        // chained calls a "%2" inside the previous command would be replaced as well.
        lines.append(QStringLiteral("- the previous command was %1; it left %2 files%3 (\"them\", \"there\").")
                         .arg(quoted(previous->command), QString::number(previous->count), where));
    }
    if (items.isEmpty())
        lines.append(QStringLiteral("- the open folder is %1 and is empty.").arg(quoted(folder)));
    else
        lines.append(QStringLiteral("- the open folder is %1 and contains %2 items: %3.")
                         .arg(quoted(folder), QString::number(items.size()), listed(items, kListedItems)));
    if (selection.isEmpty())
        lines.append(QStringLiteral("- nothing is selected."));
    else
        lines.append(QStringLiteral("- selected: %1.").arg(listed(selection, kListedSelection)));
    if (other)
        lines.append(QStringLiteral("- the other pane shows %1.").arg(quoted(*other)));
    if (!profiles.isEmpty())
        lines.append(QStringLiteral("- check profiles: %1.").arg(oneLineEach(profiles).join(QStringLiteral("; "))));
    if (!brands.isEmpty())
        lines.append(QStringLiteral("- brand guides: %1.").arg(oneLineEach(brands).join(QStringLiteral("; "))));
    // The command goes in unchanged, its own line breaks included, and stands last so that no fact
    // follows it.
    lines.append(QStringLiteral("Command: ") + command);
    return lines.join(u'\n');
}

} // namespace tarnwick::Agent
