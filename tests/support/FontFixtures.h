#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Real font files for tests: the DejaVu fonts of fonts-dejavu-core, and a
// collection made of two of them.
namespace tarnwick::test {

// The bytes of /usr/share/fonts/truetype/dejavu/<name>; empty when the
// package is not installed (the caller skips).
inline QByteArray dejavu(const char* name)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A font collection of the two fonts: the "ttcf" header, then each font
// with its table offsets moved by where it now starts.
inline QByteArray collection(const QByteArray& first, const QByteArray& second)
{
    auto big32 = [](quint32 value) {
        QByteArray bytes(4, 0);
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    auto placed = [](QByteArray font, quint32 start) {
        const quint16 tables = qFromBigEndian<quint16>(font.constData() + 4);
        for (quint16 table = 0; table < tables; ++table) {
            char* offset = font.data() + 12 + 16 * table + 8;
            qToBigEndian<quint32>(qFromBigEndian<quint32>(offset) + start, offset);
        }
        while (font.size() % 4)
            font.append('\0');
        return font;
    };
    const quint32 firstStart = 20;
    const QByteArray one = placed(first, firstStart);
    const quint32 secondStart = firstStart + quint32(one.size());
    return "ttcf" + big32(0x00010000) + big32(2) + big32(firstStart) + big32(secondStart) + one
        + placed(second, secondStart);
}

} // namespace tarnwick::test
