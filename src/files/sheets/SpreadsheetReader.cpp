/*
 * Reads tables along two paths. readWorkbook takes the XML members of the package one after
 * another: the sheet list, its relationships, then shared strings and styles, because worksheet
 * cells hold only indexes into those last two. Each listed worksheet then runs through its own
 * SheetParser, which follows the XML events, keeps the cells that have text and has assembled lay
 * them out as rows. readText instead decodes the file with the first encoding that fits and splits
 * the text on a separator.
 */
#include "files/sheets/SpreadsheetReader.h"

#include "core/files/FolderPaths.h"
#include "files/sheets/WorkbookMember.h"
#include "files/text/CsvText.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::SpreadsheetConvert {
namespace {

Q_LOGGING_CATEGORY(lcSheets, "tarnwick.sheets")

// Every member is read with namespace processing off, so names compare as
// written ("c", never a prefixed form), and a damaged member gives what
// was read before the damage: the parse result is never checked.
class MemberXml : public QXmlStreamReader {
public:
    explicit MemberXml(const QByteArray& bytes) : QXmlStreamReader(bytes) { setNamespaceProcessing(false); }
};

std::optional<qint64> wholeNumber(QStringView text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// What the workbook member contributes: the sheets in document order and the date system that
// applies to all of them.
struct WorkbookList {
    QList<std::pair<QString, QString>> sheets;  // name, relationship id
    bool date1904 = false;
};

WorkbookList parseWorkbook(const QByteArray& bytes)
{
    WorkbookList workbook;
    MemberXml xml(bytes);
    // atEnd also turns true at an XML error, so the loop stops there with the sheets gathered so
    // far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.qualifiedName();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"sheet" && attributes.hasAttribute(u"name"_s)) {
            std::optional<QString> id;
            // The prefix is the document's own choice, and with namespace processing off it is
            // part of the name. If it isn't "r", the first attribute ending in ":id" serves;
            // "sheetId" has no colon and can't be mistaken for it. A sheet with neither is
            // dropped.
            if (attributes.hasAttribute(u"r:id"_s))
                id = attributes.value(u"r:id"_s).toString();
            else
                for (const QXmlStreamAttribute& attribute : attributes)
                    if (attribute.qualifiedName().endsWith(u":id")) {
                        id = attribute.value().toString();
                        break;
                    }
            if (id)
                workbook.sheets.append({attributes.value(u"name"_s).toString(), *id});
        } else if (name == u"workbookPr") {
            const QStringView flag = attributes.value(u"date1904"_s);
            // XML writes a true boolean in either of these two ways.
            if (flag == u"1" || flag == u"true")
                workbook.date1904 = true;
        }
    }
    return workbook;
}

QHash<QString, QString> parseRelationships(const QByteArray& bytes)
{
    QHash<QString, QString> targets;
    MemberXml xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.qualifiedName() != u"Relationship")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // An entry lacking either attribute can't be resolved and is passed over; of two with the
        // same Id the later replaces the earlier.
        if (attributes.hasAttribute(u"Id"_s) && attributes.hasAttribute(u"Target"_s))
            targets.insert(attributes.value(u"Id"_s).toString(), attributes.value(u"Target"_s).toString());
    }
    return targets;
}

// A string item is all its text runs, rich text included, without the
// runs of its phonetic guide.
QStringList parseSharedStrings(const QByteArray& bytes)
{
    QStringList strings;
    QString current;
    bool inText = false;
    bool inPhonetic = false;
    MemberXml xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.qualifiedName();
            // Cells refer to strings by position, so each item adds exactly one entry at its end
            // tag, even an empty one; skipping it would shift the strings after it. Text is
            // collected only inside a `t` that is outside `rPh`.
            if (name == u"si")
                current.clear();
            else if (name == u"rPh")
                inPhonetic = true;
            else if (name == u"t")
                inText = !inPhonetic;
            break;
        }
        case QXmlStreamReader::EndElement: {
            const QStringView name = xml.qualifiedName();
            if (name == u"t")
                inText = false;
            else if (name == u"rPh")
                inPhonetic = false;
            else if (name == u"si")
                strings.append(current);
            break;
        }
        case QXmlStreamReader::Characters:
            // The reader may deliver one text in several pieces, so they are joined.
            if (inText)
                current += xml.text();
            break;
        default:
            break;
        }
    }
    return strings;
}

// Cells are kept sparse as they come; rows are laid out only at the end.
struct StoredCell {
    // Both positions are 0-based; SheetParser stores only rows from 0 up to below kRowLimit and
    // columns below kColumnLimit, which bounds what assembled allocates.
    qint64 row;
    int column;
    QString text;
};

// Sorts the cells by place, then lays out one run of equal rows at a time. Cells at (0, 0) and (2,
// 1) give three rows: one text, none, and an empty text followed by the second cell's. The texts
// are moved out, so `cells` is spent afterwards.
QList<QStringList> assembled(std::vector<StoredCell>& cells)
{
    if (cells.empty())
        return {};
    // Stable, so of two cells at one place the later read stays last.
    const auto place = [](const StoredCell& a, const StoredCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    // Cells that already come in order, duplicates included, skip the sort.
    if (!std::is_sorted(cells.begin(), cells.end(), place))
        std::stable_sort(cells.begin(), cells.end(), place);
    QList<QStringList> rows(qsizetype(cells.back().row + 1));
    for (auto first = cells.begin(); first != cells.end();) {
        auto end = std::find_if(first, cells.end(), [&](const StoredCell& cell) { return cell.row != first->row; });
        QStringList& row = rows[qsizetype(first->row)];
        // The run is sorted by column, so its last cell sets the row's length. Columns without a
        // cell stay empty texts, and a duplicate overwrites the one before it.
        row.resize((end - 1)->column + 1);
        for (auto cell = first; cell != end; ++cell)
            row[cell->column] = std::move(cell->text);
        first = end;
    }
    return rows;
}

// Parses one worksheet in a single pass: a start tag sets position, type and style, character data
// fills the value, and the end tag of `c` turns these into a stored cell. Use one object per
// worksheet, since cells and counters are not reset. The shared strings and date styles are held
// by reference and must outlive it.
class SheetParser {
public:
    SheetParser(const QStringList& shared, const QHash<int, DateKind>& dates, bool date1904)
        : shared_(shared), dates_(dates), date1904_(date1904)
    {
    }

    QList<QStringList> parse(const QByteArray& bytes)
    {
        MemberXml xml(bytes);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                started(xml);
                break;
            case QXmlStreamReader::EndElement:
                ended(xml.qualifiedName());
                break;
            case QXmlStreamReader::Characters:
                // Only text inside `v` or `is` belongs to the cell; a formula's text, for one,
                // falls through both tests.
                if (inValue_)
                    value_ += xml.text();
                else if (inInline_)
                    inline_ += xml.text();
                break;
            default:
                break;
            }
        }
        if (leftOut_ > 0)
            qCWarning(lcSheets) << "A worksheet's" << leftOut_ << "cells beyond row" << kRowLimit << "or column"
                                << kColumnLimit << "were left out.";
        return assembled(cells_);
    }

private:
    void started(const QXmlStreamReader& xml)
    {
        const QStringView name = xml.qualifiedName();
        if (name == u"c") {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Only the letters of the reference count, as the row comes from the enclosing `row`.
            // A cell without a reference keeps the column that the cell before it moved on to.
            if (attributes.hasAttribute(u"r"_s))
                column_ = columnIndex(attributes.value(u"r"_s));
            type_ = cellType(attributes.value(u"t"_s));
            bool ok = false;
            // A missing or unreadable style becomes -1, which dateStyles never has as a key, so
            // the cell is treated as a plain number.
            style_ = attributes.value(u"s"_s).toInt(&ok);
            if (!ok)
                style_ = -1;
            // A cell without a value must not inherit the text of the one before it.
            value_.clear();
            inline_.clear();
        } else if (name == u"v") {
            inValue_ = true;
        } else if (name == u"is") {
            inInline_ = true;
        } else if (name == u"row") {
            // Far beyond the last row kept, a number stops mattering: it is
            // held where one more does not overflow.
            const std::optional<qint64> number = wholeNumber(xml.attributes().value(u"r"_s));
            // The attribute is 1-based: r="5" gives row_ 4 and leaves rowIndex_ at 5, so a
            // following row without a number becomes the sixth. r="0" gives -1, and its cells are
            // not stored.
            row_ = number ? std::clamp<qint64>(*number, -kRowLimit, 2 * kRowLimit) - 1 : rowIndex_;
            rowIndex_ = row_ + 1;
            column_ = 0;
        }
    }

    void ended(QStringView name)
    {
        if (name == u"c") {
            QString text = cellText();
            // Cells without text are not stored, so mere formatting neither lengthens a row nor
            // counts as left out.
            if (!text.isEmpty() && row_ >= 0) {
                if (row_ < kRowLimit && column_ < kColumnLimit)
                    cells_.push_back({row_, int(column_), std::move(text)});
                else
                    ++leftOut_;
            }
            // Moves on even past an empty cell, so that a next cell without a reference lands in
            // the right column; the cap keeps the counter bounded.
            column_ = std::min<qint64>(column_ + 1, 2 * kColumnLimit);
        } else if (name == u"v") {
            inValue_ = false;
        } else if (name == u"is") {
            inInline_ = false;
        }
    }

    // What the `t` attribute says of a cell; a missing or unknown one is
    // a number.
    enum class CellType { shared, inlineString, boolean, text, number };

    static CellType cellType(QStringView t)
    {
        if (t == u"s")
            return CellType::shared;
        if (t == u"inlineStr")
            return CellType::inlineString;
        if (t == u"b")
            return CellType::boolean;
        // Both kinds carry their text in `v` itself, "e" an error such as "#DIV/0!", so it is
        // shown unchanged and never parsed as a number.
        if (t == u"str" || t == u"e")
            return CellType::text;
        return CellType::number;
    }

    QString cellText() const
    {
        switch (type_) {
        case CellType::shared: {
            // The value is an index into the shared strings. One that is no number or out of range
            // gives an empty text, which drops the cell.
            const std::optional<qint64> index = wholeNumber(value_);
            return index && *index >= 0 && *index < shared_.size() ? shared_.at(qsizetype(*index)) : QString();
        }
        case CellType::inlineString:
            return inline_;
        case CellType::boolean:
            return value_ == u"1" ? u"TRUE"_s : u"FALSE"_s;
        case CellType::text:
            return value_;
        case CellType::number:
            break;
        }
        // Only number cells look at their style. A value that doesn't parse or lies beyond
        // kLargestSerial falls through to plain number text; the limit also keeps the seconds
        // computed in dateText within 64 bits.
        if (const auto kind = dates_.constFind(style_); kind != dates_.cend()) {
            const std::optional<double> serial = finiteNumber(value_);
            if (serial && std::abs(*serial) <= kLargestSerial)
                return dateText(*serial, *kind, date1904_);
        }
        return value_.isEmpty() ? QString() : numberText(value_);
    }

    const QStringList& shared_;
    const QHash<int, DateKind>& dates_;
    const bool date1904_;
    std::vector<StoredCell> cells_;
    // The 0-based position of the cell being read. Both are wider than the int finally stored, so
    // that counting on past the limits can't overflow.
    qint64 row_ = 0;
    qint64 column_ = 0;
    CellType type_ = CellType::number;
    int style_ = -1;
    QString value_;
    QString inline_;
    bool inValue_ = false;
    bool inInline_ = false;
    // The 0-based row that the next `row` without a number gets.
    qint64 rowIndex_ = 0;
    qint64 leftOut_ = 0;
};

} // namespace

// Gathers custom format codes and cell formats first and joins them only after the whole member is
// read, so their order in it doesn't matter. If the second `xf` of `cellXfs` has numFmtId 14, the
// result maps 1 to DateKind::date.
QHash<int, DateKind> dateStyles(const QByteArray& styles)
{
    QHash<int, QString> formats;
    QList<int> xfs;
    bool inCellXfs = false;
    MemberXml xml(styles);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // `xf` also occurs in `cellStyleXfs`; counting those would shift the indexes that cells
        // refer to.
        if (token == QXmlStreamReader::EndElement && xml.qualifiedName() == u"cellXfs")
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.qualifiedName();
        if (name == u"numFmt") {
            const QXmlStreamAttributes attributes = xml.attributes();
            bool ok = false;
            const int id = attributes.value(u"numFmtId"_s).toInt(&ok);
            if (ok && attributes.hasAttribute(u"formatCode"_s))
                formats.insert(id, attributes.value(u"formatCode"_s).toString());
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"xf" && inCellXfs) {
            bool ok = false;
            const int id = xml.attributes().value(u"numFmtId"_s).toInt(&ok);
            // An unreadable id still takes its place, as format 0, to keep the later indexes
            // right.
            xfs.append(ok ? id : 0);
        }
    }
    QHash<int, DateKind> dates;
    for (int i = 0; i < xfs.size(); ++i) {
        const auto code = formats.constFind(xfs.at(i));
        if (const auto kind = dateKind(xfs.at(i), code == formats.cend() ? std::nullopt : std::optional(*code)))
            dates.insert(i, *kind);
    }
    return dates;
}

QList<QStringList> sheetRows(const QByteArray& worksheet, const QStringList& shared, const QHash<int, DateKind>& dates,
                             bool date1904)
{
    return SheetParser(shared, dates, date1904).parse(worksheet);
}

QList<Sheet> readWorkbook(const QUrl& file)
{
    const QString fileName = lastPathComponent(file);
    const std::optional<QByteArray> workbookBytes = member(u"xl/workbook.xml"_s, file);
    if (!workbookBytes)
        throw Failure::unreadable(fileName, localized(u"this isn't an Excel workbook (XLSX)."_s));
    const WorkbookList workbook = parseWorkbook(*workbookBytes);
    // Without relationships no sheet finds its member, so the call ends in the "no sheets" failure
    // below.
    const QHash<QString, QString> targets =
        parseRelationships(member(u"xl/_rels/workbook.xml.rels"_s, file).value_or(QByteArray()));
    const std::optional<QByteArray> sharedBytes = member(u"xl/sharedStrings.xml"_s, file);
    const QStringList shared = sharedBytes ? parseSharedStrings(*sharedBytes) : QStringList();
    // Shared strings and styles are optional: without styles, dates show as their serial numbers.
    const std::optional<QByteArray> stylesBytes = member(u"xl/styles.xml"_s, file);
    const QHash<int, DateKind> dates = stylesBytes ? dateStyles(*stylesBytes) : QHash<int, DateKind>();

    QList<Sheet> sheets;
    for (const auto& [name, id] : workbook.sheets) {
        const auto target = targets.constFind(id);
        // A sheet whose relationship or member is missing is left out, and the others are still
        // read.
        if (target == targets.cend())
            continue;
        // The member is looked up by its exact name, whatever characters
        // the workbook's target holds.
        const QString path = target->startsWith(u'/') ? target->mid(1) : u"xl/"_s + *target;
        const std::optional<QByteArray> worksheet = member(path, file);
        if (!worksheet)
            continue;
        sheets.append({name, sheetRows(*worksheet, shared, dates, workbook.date1904)});
    }
    if (sheets.isEmpty())
        throw Failure::unreadable(fileName, localized(u"no sheets could be read."_s));
    return sheets;
}

QString textContents(const QUrl& file)
{
    const WholeFile read = readWholeFile(nativePath(file), kMemberLimit);
    if (read.error != 0)
        throw Failure::unreadable(lastPathComponent(file), read.error);
    // The order matters: UTF-8 comes first because it rejects most text in other encodings, and
    // Latin-1 last because it gives every byte a character and would hide the rest. An encoding
    // that this Qt doesn't offer is skipped.
    for (const char* encoding : {"UTF-8", "windows-1250", "ISO-8859-1"}) {
        QStringDecoder decoder(encoding);
        if (!decoder.isValid())
            continue;
        // decode is lazy and does its work on conversion to QString, so with `auto` here hasError
        // would be asked too early.
        QString text = decoder.decode(read.content);
        if (!decoder.hasError())
            return text;
    }
    throw Failure::unreadable(lastPathComponent(file), localized(u"the file can't be read as text."_s));
}

Sheet readText(const QUrl& file)
{
    const QString text = textContents(file);
    // A ".tsv" name settles the separator, so commas in its first line can't mislead the guess.
    const QChar separator =
        pathExtension(lastPathComponent(file)).toLower() == u"tsv" ? QChar(u'\t') : csvSeparator(text);
    return {nameWithoutExtension(file), csvRows(text, separator)};
}

} // namespace tarnwick::SpreadsheetConvert
