/*
 * Prints a table file to PDF by way of HTML. tablePDF() reads and splits the text, tablePage()
 * makes the page from the rows, and the resulting document is rendered on A4, upright or sideways
 * by the widest row.
 */
#include "media/documents/TablePDF.h"

#include "core/files/FolderPaths.h"
#include "files/text/CsvText.h"
#include "media/documents/ConvertError.h"
#include "media/documents/DocumentText.h"
#include "media/documents/MarkdownHTML.h"
#include "media/documents/PagedPDF.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {

QString tablePage(const QList<QStringList>& rows, const QString& title)
{
    QString table = u"<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"_s;
    // The header row counts towards the limit, so a full table shows 9,999 rows of data below it.
    const qsizetype shown = std::min<qsizetype>(rows.size(), kTableRowLimit);
    for (qsizetype row = 0; row < shown; ++row) {
        const QString tag = row == 0 ? u"th"_s : u"td"_s;
        table += u"<tr>"_s;
        // Rows may differ in length; a short one simply gets fewer cells.
        for (const QString& cell : rows[row])
            table += u'<' + tag + u'>' + MarkdownHTML::escape(cell) + u"</"_s + tag + u'>';
        table += u"</tr>\n"_s;
    }
    table += u"</table>\n"_s;
    // With 10,001 rows the note speaks of 1 more; with exactly 10,000 there is none.
    if (rows.size() > kTableRowLimit)
        table += u"<p>"_s
                 + localizedNumbers("… and %lld more rows — open the file in LibreOffice Calc to print them all.",
                                    {qint64(rows.size() - kTableRowLimit)})
                 + u"</p>"_s;
    return MarkdownHTML::page(title, table);
}

void tablePDF(const QUrl& table, const QString& outputPath, const QString& outputName)
{
    const QString text = readText(table, TextEncodings::centralEuropean);
    // The extension is compared in lower case, so "TSV" counts too.
    const QChar separator = pathExtension(table.fileName()).toLower() == u"tsv" ? u'\t' : csvSeparator(text);
    const QList<QStringList> rows = csvRows(text, separator);
    // Checked before the page is built, which would otherwise be a table without rows.
    if (rows.isEmpty())
        throw ConvertError::failed(displayName(table), u"the table is empty."_s);
    qsizetype widest = 0;
    for (const QStringList& row : rows)
        widest = std::max(widest, row.size());
    const std::unique_ptr<QTextDocument> document =
        attributedHTML(tablePage(rows, nameWithoutExtension(table)), folderOf(table));
    renderPDF(*document, outputPath, outputName, widest >= 7 ? kA4Landscape : kA4Portrait);
}

} // namespace tarnwick::DocumentConvert
