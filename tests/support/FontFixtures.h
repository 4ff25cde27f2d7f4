#pragma once

#include <QByteArray>
#include <QList>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

// Real font files for tests: the DejaVu fonts of fonts-dejavu-core, a
// collection made of two of them, and fonts Debian's fontTools builds.
namespace tarnwick::test {

// The bytes of /usr/share/fonts/truetype/dejavu/<name>; empty when the
// package is not installed (the caller skips).
inline QByteArray dejavu(const char* name)
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// DejaVu Sans and DejaVu Serif, the pair most font tests read; false when
// fonts-dejavu-core is not installed (the caller skips).
inline bool dejavuPair(QByteArray& sans, QByteArray& serif)
{
    sans = dejavu("DejaVuSans.ttf");
    serif = dejavu("DejaVuSerif.ttf");
    return !sans.isEmpty() && !serif.isEmpty();
}

// A font collection of the fonts: the "ttcf" header, then each font with
// its table offsets moved by where it now starts.
inline QByteArray collection(const QList<QByteArray>& fonts)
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
    QByteArray header = "ttcf" + big32(0x00010000) + big32(quint32(fonts.size()));
    QByteArray members;
    const auto first = quint32(12 + 4 * fonts.size());
    for (const QByteArray& font : fonts) {
        const quint32 start = first + quint32(members.size());
        header += big32(start);
        members += placed(font, start);
    }
    return header + members;
}

inline QByteArray collection(const QByteArray& first, const QByteArray& second)
{
    return collection(QList<QByteArray>{first, second});
}

// The bytes of a font fontTools builds (the system Python, whatever python3
// the path finds first): "otf" and one PostScript name gives a CFF font of
// a few glyphs; "ttf" and one name a TrueType one, every bearing its glyph's
// xMin; "ttf-overlap" that font with the overlap flag on glyph A and a
// composite glyph D of A and B; "ttc" and several names a collection of
// such TrueType members, tables they have alike shared.
// Empty when fontTools fails (the caller fails).
inline QByteArray fontToolsFont(const QString& kind, const QStringList& postScriptNames)
{
    static const QString script = QStringLiteral(R"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection

def square(pen, left):
    pen.moveTo((left, 0)); pen.lineTo((left, 700)); pen.lineTo((500, 700)); pen.lineTo((500, 0)); pen.closePath()

def build(ps, cff, extras=False):
    names = ['.notdef', 'A', 'B', 'C'] + (['D'] if extras else [])
    fb = FontBuilder(1000, isTTF=not cff)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({ord(n): n for n in names[1:]})
    glyphs = {}
    for i, n in enumerate(names[:4]):
        pen = T2CharStringPen(600, None) if cff else TTGlyphPen(None)
        square(pen, 100 + 10 * i)
        glyphs[n] = pen.getCharString() if cff else pen.glyph()
    if cff:
        fb.setupCFF(ps, {'FullName': ps}, glyphs, {})
    else:
        if extras:
            pen = TTGlyphPen(glyphs)
            pen.addComponent('A', (1, 0, 0, 1, 0, 0))
            pen.addComponent('B', (1, 0, 0, 1, 300, -50))
            glyphs['D'] = pen.glyph()
        fb.setupGlyf(glyphs)
        if extras:
            fb.font['glyf']['A'].flags[0] |= 0x40
    fb.setupHorizontalMetrics({n: (600, 100 + 10 * min(i, 1)) if n == 'D' else (600, 100 + 10 * i)
                               for i, n in enumerate(names)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    family, _, style = ps.partition('-')
    fb.setupNameTable({'familyName': family, 'styleName': style or 'Regular', 'psName': ps})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    return fb.font

kind, path, names = sys.argv[1], sys.argv[2], sys.argv[3:]
if kind == 'ttc':
    collection = TTCollection()
    collection.fonts = [build(n, False) for n in names]
    collection.save(path, shareTables=True)
else:
    build(names[0], kind == 'otf', kind == 'ttf-overlap').save(path)
)");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("font.") + kind);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script, kind, path} + postScriptNames);
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tarnwick::test
