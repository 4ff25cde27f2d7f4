/*
 * Reads a delivery sheet into a Table. load() refuses Google links and unknown extensions, picks
 * the reader for the rest and hands the worksheets to build(). There each worksheet gets its own
 * WorksheetReading, while the table and the index of names are shared, so a name met again on
 * another worksheet merges into its first row. A row is taken as a header, a group title or a
 * deliverable. Headers and titles stay in force for the rows below them, so rows must be read in
 * order.
 */
#include "checks/specs/SpecSheet.h"

#include "checks/specs/FoldedForm.h"
#include "core/files/FolderPaths.h"
#include "files/sheets/SpreadsheetReader.h"
#include "platform/files/FileResources.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecSheet {
namespace {

// Trimmed of spaces and tabs only, as a cell is tested for being empty.
QStringView trimmedOfSpaces(QStringView text)
{
    // Unlike QString::trimmed(), this leaves line breaks and other white space in place. The
    // result is a view into the caller's text and must not outlive it.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.sliced(start, end - start);
}

// One worksheet walked row by row into the table.
class WorksheetReading {
public:
    WorksheetReading(const SpreadsheetConvert::Sheet& sheet, Table& table, QHash<QString, qsizetype>& names)
        : sheet_(sheet), table_(table), names_(names)
    {
        // Rows above the first group title belong to a group named after the worksheet.
        group_ = sheet.name;
        // Rows can differ in length, so the longest one bounds the search for columns beyond the
        // header.
        for (const QStringList& row : sheet.rows)
            longest_ = std::max(longest_, int(row.size()));
    }

    void read()
    {
        // Lines count from 1 and include empty rows, so a line number in a warning points at the
        // row's place in the sheet.
        for (int index = 0; index < sheet_.rows.size(); ++index)
            readRow(sheet_.rows.at(index), index + 1);
    }

private:
    void readRow(const QStringList& cells, int line)
    {
        // Counted without copies: nearly every row of a large sheet is a
        // deliverable, and only the count and the first filled cell matter.
        int filled = 0;
        int firstFilled = -1;
        // The increment runs only for a cell with text, and its old value 0 marks the first one.
        // Cells "", "A", "B" give a count of 2 and a first filled column of 1.
        for (int column = 0; column < cells.size(); ++column)
            if (!trimmedOfSpaces(cells.at(column)).isEmpty() && filled++ == 0)
                firstFilled = column;
        if (filled == 0)
            return;
        // Tried before the other kinds, so a later header row replaces the earlier one instead of
        // being read as a deliverable.
        if (const std::optional<HeaderMap> map = headerMap(cells)) {
            takeHeader(cells, *map);
            return;
        }
        if (filled == 1) {
            const int column = firstFilled;
            const QString& text = cells.at(column);
            // A lone filled cell may be a group title or a deliverable with nothing but a name. It
            // is a name only under a header, in the name column, with an underscore and no space:
            // "Clip_01" is a file, "Social" or "Clip_01 final" a title.
            const bool deliverable = header_ && header_->contains(column) && header_->value(column) == Field::name
                                     && text.contains(u'_') && !text.contains(u' ');
            if (!deliverable) {
                group_ = trimmedOfSpaces(text).toString();
                // A title counts even before any header has been seen.
                return;
            }
        } else if (!header_) {
            // Several cells above the first header cannot be assigned to fields, so the row is
            // passed over.
            return;
        }
        readDeliverable(cells, line);
    }

    void takeHeader(const QStringList& cells, const HeaderMap& map)
    {
        header_ = map;
        for (int column = 0; column < cells.size(); ++column) {
            if (map.contains(column))
                continue;
            const QString text = cells.at(column).trimmed();
            if (text.isEmpty())
                continue;
            // Compared in folded form over all worksheets, so a label repeated in another spelling
            // of the same form is listed once, as first written.
            const QString form = foldedForm(text);
            if (std::none_of(table_.unusedColumns.cbegin(), table_.unusedColumns.cend(),
                             [&](const QString& unused) { return foldedForm(unused) == form; }))
                table_.unusedColumns.append(text);
        }
        extraColumns_.clear();
        // The map is ordered by column, so its last key is the rightmost column understood, and
        // the map must not be empty. With columns 0, 2 and 4 understood and a longest row of 7
        // cells, columns 5 and 6 are the extra ones; column 1 is not.
        for (int column = map.lastKey() + 1; column < longest_; ++column)
            extraColumns_.append(column);
        // The group is listed when a header is taken under it, and once even if several headers
        // follow.
        if (!table_.groups.contains(group_))
            table_.groups.append(group_);
    }

    void readDeliverable(const QStringList& cells, int line)
    {
        Row row;
        row.sheet = sheet_.name;
        row.line = line;
        row.group = group_;
        // Cells without text are left out, so contains() below means that the field was filled in.
        // A row may also be shorter than its header.
        for (auto it = header_->cbegin(); it != header_->cend(); ++it)
            if (it.key() < cells.size()) {
                const QString text = cells.at(it.key()).trimmed();
                if (!text.isEmpty())
                    row.cells.insert(it.value(), text);
            }
        QStringList extras;
        for (const int column : extraColumns_)
            if (column < cells.size())
                if (const QStringView text = trimmedOfSpaces(cells.at(column)); !text.isEmpty())
                    extras.append(text.toString());
        // A note cell "Draft" with extra cells "v2" and "late" gives "Draft · v2 · late"; without
        // a note cell the extras alone become the note.
        const QString joined = extras.join(u" · "_s);
        if (row.cells.contains(Field::note))
            row.note = row.cells.value(Field::note) + (joined.isEmpty() ? QString() : u" · "_s + joined);
        else
            row.note = joined;

        if (!row.cells.contains(Field::name)) {
            table_.warnings.append({line, headerText(Field::name, sheet_.rows, *header_),
                                    localized(u"no file name in this row — it is skipped"_s)});
            return;
        }
        row.name = cleanName(row.cells.value(Field::name));
        // Done before the search for an earlier row, since the comparison of a repeated name needs
        // the values.
        fill(row, sheet_.rows, *header_, table_.warnings);

        const QString form = foldedForm(row.name);
        const auto earlier = names_.constFind(form);
        if (earlier == names_.cend()) {
            // The size before the append is the index the row is about to get, so these two lines
            // must keep their order.
            names_.insert(form, table_.rows.size());
            table_.rows.append(std::move(row));
            return;
        }
        // The first row of a name stays and collects vendors and notes from its repeats. The
        // pointer holds because nothing is appended to the rows from here on.
        Row* const found = &table_.rows[*earlier];
        for (const QString& vendor : row.vendors)
            if (!found->vendors.contains(vendor))
                found->vendors.append(vendor);
        // A note already contained in the earlier one, even as a part of it, is not added again.
        if (!row.note.isEmpty() && !found->note.contains(row.note))
            found->note += (found->note.isEmpty() ? QString() : u" · "_s) + row.note;
        // Repeats that agree in duration, size and byte limit merge without a warning; otherwise
        // the earlier row's values stand.
        if (row.duration != found->duration || row.width != found->width || row.height != found->height
            || row.maxBytes != found->maxBytes)
            table_.warnings.append(
                {line, headerText(Field::name, sheet_.rows, *header_),
                 localizedFilled(u"“%@” is also in row %@ with other values — row %@ is used"_s,
                                 {row.name, QString::number(found->line), QString::number(found->line)})});
    }

    const SpreadsheetConvert::Sheet& sheet_;
    Table& table_;
    // The table's rows by the folded form of their names, over all
    // worksheets.
    QHash<QString, qsizetype>& names_;
    // None until the first header row of this worksheet.
    std::optional<HeaderMap> header_;
    QString group_;
    QList<int> extraColumns_;
    int longest_ = 0;
};

} // namespace

QString googleSheetsHost()
{
    return Defaults::standard().text(u"SpecSheetGoogleSheetsHost"_s).value_or(u"docs.google.com"_s);
}

Table build(const QList<SpreadsheetConvert::Sheet>& sheets)
{
    Table table;
    QHash<QString, qsizetype> names;
    for (const SpreadsheetConvert::Sheet& sheet : sheets)
        WorksheetReading(sheet, table, names).read();
    return table;
}

Table load(const QUrl& url, const QString& googleHost)
{
    const QString fileName = lastPathComponent(url);
    const QString extension = pathExtension(fileName).toLower();
    if (extension == u"gsheet")
        throw Failure::googleLink();
    // With an empty host the test would shrink to "/spreadsheets" and refuse a local file in a
    // folder of that name, so it is skipped then.
    if (!googleHost.isEmpty() && url.toString().contains(googleHost + u"/spreadsheets"_s))
        throw Failure::googleLink();
    QList<SpreadsheetConvert::Sheet> sheets;
    // The extension was lower-cased above, so ".XLSX" is read too. A workbook gives a list of
    // worksheets, a text file a single one.
    if (extension == u"xlsx" || extension == u"xlsm")
        sheets = SpreadsheetConvert::readWorkbook(url);
    else if (extension == u"csv" || extension == u"tsv" || extension == u"txt")
        sheets = {SpreadsheetConvert::readText(url)};
    else
        throw Failure::unsupported(fileName);
    Table table = build(sheets);
    // A table with warnings but no rows is still returned, so that the reasons for the skipped
    // rows reach the caller. A header with nothing below it ends in this failure as well.
    if (table.rows.isEmpty() && table.warnings.isEmpty())
        throw Failure::noHeader(fileName);
    return table;
}

} // namespace tarnwick::SpecSheet
