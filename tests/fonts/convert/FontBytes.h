#pragma once

#include "fonts/convert/FontConvert.h"
#include "fonts/convert/SfntBytes.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>

// Byte-built fonts and what Debian's fontTools reads in a font file, for
// the converter's tests.
namespace tarnwick::test {

inline QByteArray big16(std::uint16_t value)
{
    QByteArray bytes;
    FontConvert::appendU16(value, bytes);
    return bytes;
}

inline QByteArray big32(std::uint32_t value) { return FontConvert::bytes32(value); }

// An sfnt file whose directory lists `records` as given (tag, offset,
// length), with `body` after the directory; checksums are left 0.
struct Record {
    const char* tag;
    std::uint32_t offset;
    std::uint32_t length;
};
inline QByteArray sfntFile(std::uint32_t flavor, std::initializer_list<Record> records, const QByteArray& body)
{
    QByteArray bytes = big32(flavor) + big16(std::uint16_t(records.size())) + QByteArray(6, '\0');
    for (const Record& record : records)
        bytes += big32(FontConvert::tag(record.tag)) + big32(0) + big32(record.offset) + big32(record.length);
    return bytes + body;
}

// The tables fontTools finds in a font file (sfnt, WOFF or collection
// member `member`), by tag, decompressed as its reader gives them.
inline QMap<QString, QByteArray> fontToolsTables(const QByteArray& font, int member = -1)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(font) != font.size())
        return {};
    file.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral(R"(
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1], fontNumber=int(sys.argv[2]), lazy=True)
for tag in font.reader.keys():
    print(tag.replace(' ', '_'), font.reader[tag].hex())
)"),
                  path, QString::number(member)});
    QMap<QString, QByteArray> tables;
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return tables;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            tables.insert(QString::fromLatin1(fields[0]).replace(u'_', u' '), QByteArray::fromHex(fields[1]));
    }
    return tables;
}

// The font's tables by tag, to compare with fontToolsTables.
inline QMap<QString, QByteArray> tablesByTag(const FontConvert::Font& font)
{
    QMap<QString, QByteArray> tables;
    for (const FontConvert::Table& table : font.tables)
        tables.insert(FontConvert::tagString(table.tag), table.data);
    return tables;
}

} // namespace tarnwick::test
