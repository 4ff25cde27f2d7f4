/*
 * Flattens a finished check into a list of lines that is joined once at the end; a section opens
 * with an empty string for the blank line and then its heading. The sections for unused columns,
 * sheet warnings and extra files appear only when they hold something, while the FILES heading is
 * written even for no rows. A row's mark and its indented problem lines both follow from its file
 * and status().
 */
#include "checks/specs/SpecCheckReport.h"

#include "core/files/FolderPaths.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SpecCheck {
namespace {

QString mark(const RowResult& row)
{
    // Tested before the status, because a row without a file also has status fail and would
    // otherwise get the plain cross.
    if (!row.file)
        return u"✕ MISSING"_s;
    switch (row.status()) {
    case Preflight::Status::pass:
        return u"✓"_s;
    case Preflight::Status::info:
        return u"·"_s;
    case Preflight::Status::warn:
        return u"⚠"_s;
    case Preflight::Status::fail:
        break;
    }
    return u"✕"_s;
}

} // namespace

QString reportText(const QList<RowResult>& rows, const QList<Extra>& extras, const QList<SpecSheet::Warning>& warnings,
                   const QStringList& unusedColumns, const QList<GroupSummary>& groups, const QString& sheet,
                   const QString& folder)
{
    QStringList lines{u"Spec sheet "_s + sheet + u" — folder "_s + folder, QString()};
    for (const GroupSummary& group : groups)
        lines.append(group.line());
    if (!unusedColumns.isEmpty())
        lines << QString() << u"COLUMNS NOT CHECKED (not understood): "_s + unusedColumns.join(u", "_s);
    if (!warnings.isEmpty()) {
        lines << QString() << u"SHEET"_s;
        for (const SpecSheet::Warning& warning : warnings)
            lines.append(u"⚠ "_s + warning.label());
    }
    lines << QString() << u"FILES"_s;
    for (const RowResult& row : rows) {
        QString line = mark(row) + u' ' + row.row.name + u"  (row "_s + QString::number(row.row.line) + u", "_s
            + row.row.group;
        if (!row.row.note.isEmpty())
            line += u", note: "_s + row.row.note;
        lines.append(line + u')');
        // A missing row has status fail, so its "missing" line is printed here too; a file not yet
        // checked has info and gets none.
        const Preflight::Status status = row.status();
        if (status == Preflight::Status::warn || status == Preflight::Status::fail)
            for (const QString& problem : row.problems())
                lines.append(u"    "_s + problem);
    }
    if (!extras.isEmpty()) {
        lines << QString() << u"NOT IN THE SHEET"_s;
        for (const Extra& extra : extras) {
            QString line = u"· "_s + displayName(extra.url);
            if (extra.nearMiss)
                line += u" — "_s + extra.nearMiss->suggestion();
            lines.append(line);
        }
    }
    // The join puts line feeds only between lines, so the last line gets its own.
    return lines.join(u'\n') + u'\n';
}

} // namespace tarnwick::SpecCheck
