/*
 * Turns the loaded table and the check's result into the strings and dot tones the panel shows,
 * keeping no state between calls. Chooser lines, counts and captions on the sheet go through the
 * localising helpers, while the row lines are put together from fixed English words. detailLine()
 * builds on expectation(), and problemsText() on the row's own status() and problems(), so the
 * panel and the text report show the same problems.
 */
#include "checks/specs/SpecPanelTexts.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "media/info/MediaTimeTexts.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecPanelTexts {

QString sheetValue(const std::optional<QUrl>& sheet)
{
    return sheet ? lastPathComponent(*sheet) : localized(u"Choose an .xlsx or .csv…"_s);
}

QString folderValue(const std::optional<QUrl>& folder)
{
    return folder ? lastPathComponent(*folder) : u"—"_s;
}

QString sheetButton(const std::optional<QUrl>& sheet)
{
    return localized(sheet ? u"Change…"_s : u"Choose…"_s);
}

QString countsLine(const SpecSheet::Table& table)
{
    return localizedFilled(u"%@ in %@"_s, {countPhrase(table.rows.size(), u"deliverable"_s, u"deliverables"_s),
                                           countPhrase(table.groups.size(), u"section"_s, u"sections"_s)});
}

QString unusedColumnsCaption(qsizetype count)
{
    // Only the count phrase is upper-cased, after it has been put into words; the text around it
    // is already written in capitals.
    return localized(u"SHEET"_s) + u" / "_s + countPhrase(count, u"column"_s, u"columns"_s).toUpper() + u' '
        + localized(u"NOT CHECKED"_s);
}

QString unusedColumnsText(const QStringList& columns)
{
    QStringList quoted;
    quoted.reserve(columns.size());
    for (const QString& column : columns)
        quoted.append(u"“"_s + column + u"”"_s);
    return quoted.join(u", "_s) + u' '
        + localized(columns.size() == 1 ? u"— not understood, so nothing in it is checked."_s
                                        : u"— not understood, so nothing in them is checked."_s);
}

QString unreadableCellsCaption(qsizetype count)
{
    return localized(u"SHEET"_s) + u" / "_s
        + countPhrase(count, u"unreadable cell"_s, u"unreadable cells"_s).toUpper();
}

PreflightSheetTexts::Tone dotTone(const SpecCheck::GroupSummary& group)
{
    using PreflightSheetTexts::Tone;
    // Tested first, so a group without rows gives ok, as 0 equals 0. Of 5 rows, 4 delivered and 4
    // passing gives danger; 5 delivered and 3 passing gives warning.
    if (group.passing == group.total)
        return Tone::ok;
    return group.delivered < group.total ? Tone::danger : Tone::warning;
}

QString footnote(const SpecCheck::Result& result)
{
    const auto files = std::ranges::count_if(result.rows, [](const SpecCheck::RowResult& row) {
        return row.file.has_value();
    });
    // Rounded to whole seconds, so a run of 0.4 seconds reads "0".
    return localizedFilled(u"%@ checked in %@ s"_s,
                           {countPhrase(files, u"file"_s, u"files"_s), QString::asprintf("%.0f", result.seconds)});
}

QString expectation(const SpecSheet::Row& row)
{
    QStringList parts;
    if (row.duration) {
        const QString lower = MediaTimeTexts::frameRate(row.duration->lower);
        // The ends are compared as stored numbers, not as the text they print.
        parts.append(row.duration->lower == row.duration->upper
                         ? lower + u" s"_s
                         : lower + u'–' + MediaTimeTexts::frameRate(row.duration->upper) + u" s"_s);
    }
    if (row.width && row.height)
        parts.append(QString::number(*row.width) + u'×' + QString::number(*row.height));
    if (row.maxBytes)
        parts.append(u"≤ "_s + formatBytes(*row.maxBytes));
    if (!row.subtitles.isEmpty())
        parts.append(row.subtitles);
    if (row.logoTopLeft.value_or(false))
        parts.append(u"logo top-left"_s);
    return parts.join(u" · "_s);
}

QString detailLine(const SpecSheet::Row& row)
{
    QString line = u"Row "_s + QString::number(row.line) + u" · "_s + row.group + u" · "_s
        + row.vendors.join(u", "_s);
    // The separator is added only with something to follow it, so a row that asks for nothing does
    // not end in a stray dot.
    if (const QString wanted = expectation(row); !wanted.isEmpty())
        line += u" · "_s + wanted;
    return line;
}

QString problemsText(const SpecCheck::RowResult& row)
{
    const Preflight::Status status = row.status();
    // A missing row counts as fail and so returns its "missing" line, with the near miss if there
    // is one; a file still waiting for its check returns nothing.
    if (status != Preflight::Status::warn && status != Preflight::Status::fail)
        return {};
    return row.problems().join(u'\n');
}

const SpecCheck::RowResult* opened(const SpecCheck::Result& result, const std::optional<QString>& selected)
{
    if (!selected)
        return nullptr;
    // Only the first row of that name is considered: if it has no report the answer is null, even
    // when a later row of the same name has one.
    const auto first = std::ranges::find_if(result.rows, [&selected](const SpecCheck::RowResult& row) {
        return row.id() == *selected;
    });
    // The pointer leads into `result.rows`, so the caller must keep `result` alive and unchanged
    // while using it.
    return first != result.rows.end() && first->report ? &*first : nullptr;
}

QString fileCaption(const SpecCheck::RowResult& row)
{
    return u"FILE / "_s + (row.file ? lastPathComponent(*row.file) : row.row.name);
}

QString extrasCaption(qsizetype count)
{
    return localizedNumbers(u"NOT IN THE SHEET / %lld"_s, {count});
}

} // namespace tarnwick::SpecPanelTexts
