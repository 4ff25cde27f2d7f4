/*
 * Writes zip archives through libarchive and composes the XML members of a small workbook for
 * them. An archive goes through openZip, then header and data for one member after the other, then
 * an explicit close. A failed open, header, write or close throws std::runtime_error, and the
 * Writer frees the archive on the way out. PrintTo renders a sheet for test messages.
 */
#include "SheetFixtures.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace tarnwick::test {
namespace {

using Writer = std::unique_ptr<archive, decltype(&archive_write_free)>;

Writer openZip(const QString& path)
{
    Writer writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    // The big members are all repetition; the fastest deflate is plenty.
    archive_write_set_options(writer.get(), "zip:compression-level=1");
    if (archive_write_open_filename(writer.get(), path.toUtf8().constData()) != ARCHIVE_OK)
        throw std::runtime_error("cannot create " + path.toStdString());
    return writer;
}

void header(archive* writer, const QString& name, la_int64_t size)
{
    const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // A negative size stays unset: packZipStreaming doesn't know the length before its data has
    // run out.
    if (size >= 0)
        archive_entry_set_size(entry.get(), size);
    if (archive_write_header(writer, entry.get()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(writer));
}

void data(archive* writer, const QByteArray& bytes)
{
    // A short write counts as a failure as much as an error code does, since both differ from the
    // length asked for.
    if (!bytes.isEmpty() && archive_write_data(writer, bytes.constData(), size_t(bytes.size())) != bytes.size())
        throw std::runtime_error(archive_error_string(writer));
}

void members(archive* writer, const Members& list)
{
    for (const auto& [name, bytes] : list) {
        header(writer, name, bytes.size());
        data(writer, bytes);
    }
}

} // namespace

void packZip(const QString& path, const Members& list)
{
    const Writer writer = openZip(path);
    members(writer.get(), list);
    // Closing writes the zip's central directory, so errors can still surface here. The deleter
    // would close the archive too, but its result would be lost.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(writer.get()));
}

void packZipStreaming(const QString& path, const Members& before, const QString& name,
                      const std::function<QByteArray()>& chunk)
{
    const Writer writer = openZip(path);
    members(writer.get(), before);
    header(writer.get(), name, -1);
    // Holds one chunk at a time, so memory use doesn't grow with the member.
    for (QByteArray bytes = chunk(); !bytes.isEmpty(); bytes = chunk())
        data(writer.get(), bytes);
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(writer.get()));
}

Members workbookMembers(const QByteArray& sheetData, const QByteArray& sharedStrings, const QByteArray& styles,
                        bool date1904)
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // Tests edit these members in place: index 0 is the workbook, 1 the relationships, 2 the
    // worksheet. Some replace exact text, such as the empty workbookPr element or the closing
    // Relationships tag, so order and spelling matter.
    Members list{
        {QStringLiteral("xl/workbook.xml"),
         "<workbook " + main
             + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             + (date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>")
             + "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet " + main + "><sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    if (!sharedStrings.isEmpty())
        list.append({QStringLiteral("xl/sharedStrings.xml"), "<sst " + main + ">" + sharedStrings + "</sst>"});
    if (!styles.isEmpty())
        list.append({QStringLiteral("xl/styles.xml"), "<styleSheet " + main + ">" + styles + "</styleSheet>"});
    return list;
}

} // namespace tarnwick::test

namespace tarnwick::SpreadsheetConvert {

// GoogleTest looks for PrintTo in the namespace of the type it prints, so it can't move into
// tarnwick::test.
void PrintTo(const Sheet& sheet, std::ostream* out)
{
    *out << '"' << sheet.name.toStdString() << "\"\n";
    for (const QStringList& row : sheet.rows) {
        // Escaping the line breaks keeps a row on one line; a row of a, an empty cell and b prints
        // as [a][][b].
        QString line;
        for (const QString& cell : row)
            line += u'[' + QString(cell).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n")) + u']';
        *out << "  " << line.toStdString() << "\n";
    }
}

} // namespace tarnwick::SpreadsheetConvert
