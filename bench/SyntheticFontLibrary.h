#pragma once

// A font library of 5,000 families of four small faces each (20,000 faces,
// "Fam00000" to "Fam04999" in Regular, Bold, Italic and Light) that
// fontTools builds once, scanned once, every other family's Regular file
// activated; for the benchmarks of the font views and sections.
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tarnwick::bench {

using namespace Qt::StringLiterals;

inline constexpr int kFamilies = 5000;
inline const QStringList kStyles{u"Regular"_s, u"Bold"_s, u"Italic"_s, u"Light"_s};

// Four small fonts of the family "Fam00000" that fontTools builds, one
// per style; each copy has the digits of its family's number written over
// the zeros of its names (the records keep their lengths).
inline QList<QByteArray> templates(const QString& folder)
{
    static const QString script = uR"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
for style, path in zip(sys.argv[1::2], sys.argv[2::2]):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(['.notdef', 'A'])
    fb.setupCharacterMap({65: 'A'})
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((500, 700)); pen.closePath()
    fb.setupGlyf({'.notdef': pen.glyph(), 'A': pen.glyph()})
    fb.setupHorizontalMetrics({'.notdef': (600, 100), 'A': (600, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({'familyName': 'Fam00000', 'styleName': style, 'psName': 'Fam00000-' + style})
    fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200,
                usWeightClass={'Bold': 700, 'Light': 300}.get(style, 400), fsSelection=1 if style == 'Italic' else 64)
    fb.setupPost()
    fb.font.save(path)
)"_s;
    QStringList arguments{u"-c"_s, script};
    for (const QString& style : kStyles)
        arguments << style << folder + u'/' + style + u".ttf"_s;
    QProcess python;
    python.start(u"/usr/bin/python3"_s, arguments);
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        std::fprintf(stderr, "fontTools could not build the fonts (python3-fonttools)\n");
        std::exit(1);
    }
    QList<QByteArray> fonts;
    for (const QString& style : kStyles) {
        QFile file(folder + u'/' + style + u".ttf"_s);
        if (!file.open(QIODevice::ReadOnly))
            std::exit(1);
        fonts.append(file.readAll());
        file.remove();
    }
    return fonts;
}

inline QByteArray numbered(QByteArray font, int number)
{
    const QByteArray digits = QByteArray::number(number).rightJustified(5, '0');
    QByteArray wide;
    for (const char digit : digits)
        wide.append('\0').append(digit);
    font.replace(QByteArray("Fam00000"), "Fam" + digits);
    font.replace(QByteArray("\0F\0a\0m\0000\0000\0000\0000\0000", 16), QByteArray("\0F\0a\0m", 6) + wide);
    return font;
}

// The library, its 20,000 faces scanned once, every other family's files
// activated.
class SyntheticFontLibrary {
public:
    static SyntheticFontLibrary& shared()
    {
        static SyntheticFontLibrary library;
        return library;
    }
    FontLibrary& fonts() { return *fonts_; }

private:
    SyntheticFontLibrary()
    {
        const QString root = dir_.filePath(u"Fonts"_s);
        QDir().mkpath(root);
        const QList<QByteArray> fonts = templates(dir_.path());
        QList<QUrl> active;
        for (int family = 0; family < kFamilies; ++family) {
            const QString folder = root + u"/Family "_s + QString::number(family);
            QDir().mkpath(folder);
            for (int style = 0; style < kStyles.size(); ++style) {
                QFile file(folder + u'/' + kStyles[style] + u".ttf"_s);
                if (!file.open(QIODevice::WriteOnly) || file.write(numbered(fonts[style], family)) < 0)
                    std::abort();
                if (family % 2 == 0 && style == 0)
                    active.append(fileURL(file.fileName()));
            }
        }
        fonts_ = std::make_unique<FontLibrary>(
            FontLibrary::Places{dir_.filePath(u"fonts.json"_s), {root}, {}},
            FontRegistration(dir_.filePath(u"links"_s), {}), Clock::system());
        fonts_->setActive(true, active);
        fonts_->rescan();
        QEventLoop loop;
        QObject::connect(fonts_.get(), &FontLibrary::scanningChanged, &loop, &QEventLoop::quit);
        loop.exec();
        if (fonts_->families().size() != kFamilies || fonts_->faces().size() != kFamilies * kStyles.size()) {
            std::fprintf(stderr, "the scan found %lld families\n", qlonglong(fonts_->families().size()));
            std::exit(1);
        }
    }

    QTemporaryDir dir_;
    std::unique_ptr<FontLibrary> fonts_;
};

} // namespace tarnwick::bench
