/*
 * Writes tables as delimited text or as an XLSX package. workbookParts builds every XML part in
 * memory, then writeWorkbook has createFileWith open the destination and pack zip the parts into
 * its descriptor. The parts refer to each other by sheet number: content types, workbook,
 * relationships and part names all count from 1 in list order, so a change to the numbering in one
 * must be made in the others.
 */
#include "files/sheets/SpreadsheetWriter.h"

#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/LocalizedFilled.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::SpreadsheetConvert {
namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kPackageRelationships[] = "http://schemas.openxmlformats.org/package/2006/relationships";
// Used twice: as the namespace behind the prefix of `r:id`, and, followed by a slash and a type,
// as the start of a relationship's type.
constexpr char kDocumentRelationships[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kContentTypes[] = "http://schemas.openxmlformats.org/package/2006/content-types";

// Copies unchanged runs whole and breaks them only at a character to replace. For "a<b" it writes
// "a" at index 1, then "&lt;", sets `plain` to 2 and writes "b" at the end. Breaks fall only at
// ASCII characters, so a surrogate pair is never split between two conversions.
void appendEscaped(QByteArray& out, QStringView text)
{
    qsizetype plain = 0;
    const auto flush = [&](qsizetype upTo) {
        if (upTo > plain)
            out += text.sliced(plain, upTo - plain).toUtf8();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* replacement = nullptr;
        switch (c) {
        case u'"': replacement = "&quot;"; break;
        case u'&': replacement = "&amp;"; break;
        case u'<': replacement = "&lt;"; break;
        case u'>': replacement = "&gt;"; break;
        // An XML parser turns a bare carriage return into a line feed; the character reference
        // keeps it.
        case u'\r': replacement = "&#13;"; break;
        case u'\t':
        // This continues the loop, not just the switch, so the character stays in the current run.
        case u'\n': continue;
        default:
            if (c >= 0x20)
                continue;
            replacement = "";  // no XML 1.0 document may hold it
        }
        flush(i);
        out += replacement;
        plain = i + 1;
    }
    flush(text.size());
}

// An optional minus, at most 15 integer digits without a leading zero, at
// most 15 decimals: what a number cell keeps exactly. Leading zeros (007),
// a plus sign, an exponent or a decimal comma stay text.
bool isNumberCell(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'-')
        ++i;
    // Reads up to `most` digits and returns how many. A sixteenth digit is left unread, so the
    // final check for the end of the text refuses it.
    const auto digits = [&](qsizetype most) {
        const qsizetype first = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9' && i - first < most)
            ++i;
        return i - first;
    };
    const qsizetype start = i;
    const qsizetype whole = digits(15);
    // A single zero may lead, as in "0.5"; "007" has three digits starting with zero and would
    // lose them as a number.
    if (whole == 0 || (whole > 1 && text[start] == u'0'))
        return false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (digits(15) == 0)
            return false;
    }
    return i == text.size();
}

// The reverse of columnIndex, but from a 1-based column, which must be at least 1. For 53, d is
// 52: 52 % 26 gives "A", then 52 / 26 - 1 = 1 gives "B" in front, so "BA".
QByteArray columnLetters(qsizetype column)
{
    QByteArray letters;
    for (qsizetype d = column - 1;; d = d / 26 - 1) {
        letters.prepend(char('A' + d % 26));
        if (d < 26)
            break;
    }
    return letters;
}

QByteArray worksheet(const Sheet& sheet)
{
    QByteArray xml = kDeclaration;
    // The _ba literal makes the sum a QByteArray; two plain character arrays can't be added.
    xml += "<worksheet xmlns=\""_ba + kMain + "\"><sheetData>";
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        const QByteArray number = QByteArray::number(r + 1);
        xml += "<row r=\"" + number + "\">";
        const QStringList& row = sheet.rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString& text = row.at(c);
            // Gaps need no filler, since each written cell names its own place.
            if (text.isEmpty())
                continue;
            xml += "<c r=\"" + columnLetters(c + 1) + number + '"';
            if (isNumberCell(text)) {
                // isNumberCell admits only ASCII digits, a minus and a point, so there is nothing
                // to escape and Latin-1 loses nothing.
                xml += "><v>" + text.toLatin1() + "</v></c>";
            } else {
                // Texts stand inline in the cell, which spares the package a shared strings part.
                // The space attribute keeps blanks at either end of the text.
                xml += " t=\"inlineStr\"><is><t xml:space=\"preserve\">";
                appendEscaped(xml, text);
                xml += "</t></is></c>";
            }
        }
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

// `count` must be the number of worksheet parts in the package, as each one is declared by its
// name here.
QByteArray contentTypes(qsizetype count)
{
    QByteArray xml = kDeclaration;
    xml += "<Types xmlns=\""_ba + kContentTypes + "\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    for (qsizetype n = 1; n <= count; ++n)
        xml += "<Override PartName=\"/xl/worksheets/sheet" + QByteArray::number(n)
               + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    xml += "</Types>";
    return xml;
}

QByteArray relationship(const QByteArray& id, const char* type, const QByteArray& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kDocumentRelationships + '/' + type + "\" Target=\"" + target
           + "\"/>";
}

QByteArray packageRelationships()
{
    return kDeclaration + "<Relationships xmlns=\""_ba + kPackageRelationships + "\">"
           + relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>";
}

QByteArray workbook(const QList<Sheet>& sheets)
{
    QByteArray xml = kDeclaration;
    xml += "<workbook xmlns=\""_ba + kMain + "\" xmlns:r=\"" + kDocumentRelationships + "\"><sheets>";
    // Shared by all sheets of this workbook, so that sheetName can keep their names apart.
    QSet<QString> taken;
    for (qsizetype n = 1; n <= sheets.size(); ++n) {
        xml += "<sheet name=\"";
        appendEscaped(xml, sheetName(sheets.at(n - 1).name, taken));
        const QByteArray number = QByteArray::number(n);
        // The id must match the one workbookRelationships gives the same sheet; sheet 2 is "rId2"
        // in both.
        xml += "\" sheetId=\"" + number + "\" r:id=\"rId" + number + "\"/>";
    }
    xml += "</sheets></workbook>";
    return xml;
}

QByteArray workbookRelationships(qsizetype count)
{
    QByteArray xml = kDeclaration;
    xml += "<Relationships xmlns=\""_ba + kPackageRelationships + "\">";
    for (qsizetype n = 1; n <= count; ++n)
        xml += relationship("rId" + QByteArray::number(n), "worksheet",
                            "worksheets/sheet" + QByteArray::number(n) + ".xml");
    // The styles take the first id after the sheets: with three sheets, rId4.
    xml += relationship("rId" + QByteArray::number(count + 1), "styles", "styles.xml") + "</Relationships>";
    return xml;
}

// The cells written carry no style index and so use entry 0 of `cellXfs`, the one general format
// defined here.
QByteArray styles()
{
    return kDeclaration + "<styleSheet xmlns=\""_ba + kMain + "\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "</styleSheet>";
}

// Frees the writer on every way out of pack, early returns included.
struct WriterFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};

// Packs the parts into the descriptor: an error number, with libarchive's
// own words in `problem` where it has some.
int pack(const QList<PackagePart>& parts, int fd, QString& problem)
{
    const std::unique_ptr<archive, WriterFree> writer(archive_write_new());
    if (!writer)
        return ENOMEM;
    const auto failed = [&] {
        problem = QString::fromUtf8(archive_error_string(writer.get())).trimmed();
        // A failure without a positive error number becomes EIO, because 0 would read as success
        // to the caller.
        const int number = archive_errno(writer.get());
        return number > 0 ? number : EIO;
    };
    if (archive_write_set_format_zip(writer.get()) != ARCHIVE_OK
        || archive_write_open_fd(writer.get(), fd) != ARCHIVE_OK)
        return failed();
    const time_t now = std::time(nullptr);
    for (const PackagePart& part : parts) {
        const std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                                 archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), part.path.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size goes into the entry before its header is written, so a part must be complete in
        // memory by then.
        archive_entry_set_size(entry.get(), part.text.size());
        archive_entry_set_mtime(entry.get(), now, 0);
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
            return failed();
        for (qsizetype done = 0; done < part.text.size();) {
            const la_ssize_t wrote =
                archive_write_data(writer.get(), part.text.constData() + done, size_t(part.text.size() - done));
            // One call may take fewer bytes than offered, hence the loop; stopping at 0 too keeps
            // it from running forever.
            if (wrote <= 0)
                return failed();
            done += wrote;
        }
    }
    // Closing writes the zip's central directory, so a full disk may show only now. Left to
    // WriterFree, that error would be lost.
    return archive_write_close(writer.get()) == ARCHIVE_OK ? 0 : failed();
}

} // namespace

QString xmlEscaped(const QString& text)
{
    QByteArray out;
    appendEscaped(out, text);
    return QString::fromUtf8(out);
}

// Makes a name that Excel accepts: none of its forbidden characters, a bounded length, and no
// repeat regardless of case. "Q1/Q2" becomes "Q1Q2", and a later "q1q2" becomes "q1q2 2". The
// result is added to `taken`, so pass the same set for all sheets of a workbook.
QString sheetName(const QString& name, QSet<QString>& taken)
{
    // At most `units` UTF-16 units, never half of a pair.
    const auto first = [](const QString& text, qsizetype units) {
        if (text.size() <= units)
            return text;
        // If the last unit kept would be the first half of a pair, the cut falls one unit earlier.
        // `units` must be at least 1.
        return text.left(text.at(units - 1).isHighSurrogate() ? units - 1 : units);
    };
    QString cleaned;
    for (const QChar c : name)
        if (!QStringView(u"[]:*?/\\").contains(c))
            cleaned += c;
    // Cutting comes before trimming, since the cut may leave a blank at the new end.
    cleaned = first(cleaned, 31);
    qsizetype start = 0;
    qsizetype end = cleaned.size();
    while (start < end && (cleaned.at(start) == u' ' || cleaned.at(start) == u'\t'))
        ++start;
    while (end > start && (cleaned.at(end - 1) == u' ' || cleaned.at(end - 1) == u'\t'))
        --end;
    QString result = cleaned.mid(start, end - start);
    if (result.isEmpty())
        result = u"Sheet"_s;
    if (taken.contains(result.toLower())) {
        // Twenty-eight units leave room for a space and two digits within the 31.
        const QString stem = first(result, 28);
        for (qint64 n = 2;; ++n) {
            const QString candidate = stem + u' ' + QString::number(n);
            if (!taken.contains(candidate.toLower())) {
                result = candidate;
                break;
            }
        }
    }
    taken.insert(result.toLower());
    return result;
}

// Pads each row to the widest one, so all records have the same number of fields: beside a row of
// three, a row with only "d" becomes "d,,".
QString delimitedText(const QList<QStringList>& rows, QChar delimiter)
{
    qsizetype width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < width; ++i) {
            if (i > 0)
                text += delimiter;
            // The delimiter is already written, so a missing field still counts as an empty one.
            if (i >= row.size())
                continue;
            const QString& field = row.at(i);
            // A field that holds a delimiter, quote or line break is quoted with its quotes
            // doubled, or it would split into several: a"b becomes "a""b".
            if (field.contains(delimiter) || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r'))
                text += u'"' + QString(field).replace(u'"', u"\"\""_s) + u'"';
            else
                text += field;
        }
        text += u"\r\n"_s;
    }
    return text;
}

QList<PackagePart> workbookParts(const QList<Sheet>& sheets)
{
    QList<PackagePart> parts{
        {u"[Content_Types].xml"_s, contentTypes(sheets.size())},
        {u"_rels/.rels"_s, packageRelationships()},
        {u"xl/workbook.xml"_s, workbook(sheets)},
        {u"xl/_rels/workbook.xml.rels"_s, workbookRelationships(sheets.size())},
        {u"xl/styles.xml"_s, styles()},
    };
    // These names must match the targets in workbookRelationships and the overrides in
    // contentTypes.
    for (qsizetype n = 1; n <= sheets.size(); ++n)
        parts.append({u"xl/worksheets/sheet%1.xml"_s.arg(n), worksheet(sheets.at(n - 1))});
    return parts;
}

void writeWorkbook(const QList<Sheet>& sheets, const QUrl& destination)
{
    // The parts are built before the file is created, so only packing happens while it is open.
    const QList<PackagePart> parts = workbookParts(sheets);
    QString problem;
    const int code =
        createFileWith(nativePath(destination), [&](int fd) { return pack(parts, fd, problem); });
    // EEXIST without words from libarchive means that the destination itself was there already. As
    // a PosixError it lets createAtFreeName try the next name; the Failure thrown below for other
    // errors ends the conversion.
    if (code == EEXIST && problem.isEmpty())
        throw PosixError(code, localizedFilled(u"“%@” was taken by another item meanwhile."_s, {displayName(destination)}));
    if (code != 0)
        throw problem.isEmpty() ? Failure::unreadable(lastPathComponent(destination), code)
                                : Failure::unreadable(lastPathComponent(destination), problem);
}

} // namespace tarnwick::SpreadsheetConvert
