#include "checks/preflight/VideoFormatNames.h"
#include "platform/files/FileResources.h"
#include "platform/text/IcuRegex.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The size in a name as the platform's expression engine finds it: the
// pattern the names are defined by, its matches from left to right, the
// last plausible one winning. The hand scan must agree on every text.
std::optional<QSize> sizeByPattern(const QString& fileName)
{
    static const IcuRegex pattern(uR"((?<![0-9])([0-9]{2,5})\s*[xX×]\s*([0-9]{2,5})(?![0-9]))"_s);
    const QString extension = pathExtension(fileName);
    const QString stem = extension.isEmpty() ? fileName : fileName.chopped(extension.size() + 1);
    const QList<IcuRegex::Match> matches = pattern.allMatches(stem);
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        const int width = match->groups.at(1).toInt();
        const int height = match->groups.at(2).toInt();
        const auto plausible = [](int side) { return side >= 16 && side <= 16384; };
        if (plausible(width) && plausible(height))
            return QSize(width, height);
    }
    return std::nullopt;
}

TEST(VideoFormatNamesTest, TheSizeInANameIsWhatThePatternFinds)
{
    const QString names[] = {
        u"spot_1080x1920_v2.mov"_s, u"shot 12x40.mov"_s, u"a_1920x1080_final_3840 X 2160.mov"_s,
        u"a_1920x1080_b_99999x50.mov"_s, u"promo 1280 × 720.mp4"_s, u"123456x720.mov"_s, u"720x123456.mov"_s,
        u"take.1920x1080"_s, u"1920x1080"_s, u"poster_16x16384.tif"_s, u"poster_16x16385.tif"_s,
        u"10x20x30x40"_s, u"1x1920x1080"_s, u"1920xx1080"_s, u"1920 x\t\n1080"_s, u"1920\u00A0x\u20091080"_s,
        u"1920\u200Bx1080"_s, u"1920\u0085x1080"_s, u"\u0661\u0669x1080"_s, u"1920x\uFF11\uFF10\uFF18\uFF10"_s,
        u"99999x99999"_s, u"100000x200"_s, u"15x15 16x16"_s, u"16x16 15x15"_s, u"x1920x1080x"_s,
        u"1920 X"_s, u"x 1080"_s, u"a1920x1080b"_s, u"1920x1080.1280x720.mov"_s, QString(), u".mov"_s,
        u"𝟙𝟡𝟚𝟘x1080 640x480"_s,
    };
    for (const QString& name : names)
        EXPECT_EQ(Preflight::sizeInName(name), sizeByPattern(name)) << name.toStdString();
}

TEST(VideoFormatNamesTest, EveryCharacterAroundTheSignIsTakenAsThePatternTakesIt)
{
    // Each UTF-16 unit as the blank before and after the sign, as the sign
    // itself and as the neighbour of each number: the scan's blanks, signs
    // and digits are the pattern's \s, [xX×] and [0-9].
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        const QString c = QString(QChar(char16_t(unit)));
        for (const QString& name : {u"1920"_s + c + u"x1080"_s, u"1920x"_s + c + u"1080"_s, u"1920"_s + c + u"1080"_s,
                                    c + u"20x1080"_s, u"20x10"_s + c})
            ASSERT_EQ(Preflight::sizeInName(name), sizeByPattern(name)) << "U+" << std::hex << unsigned(unit);
    }
}

TEST(VideoFormatNamesTest, RandomNamesAreMeasuredAsThePatternMeasuresThem)
{
    const QString alphabet = u"0123456789xX\u00D7 \t\u00A0_.-a\u0660"_s;
    QRandomGenerator random(246);
    for (int round = 0; round < 20000; ++round) {
        QString name;
        const int length = int(random.bounded(1, 24));
        for (int index = 0; index < length; ++index)
            name += alphabet.at(random.bounded(int(alphabet.size())));
        ASSERT_EQ(Preflight::sizeInName(name), sizeByPattern(name)) << name.toStdString();
    }
}

} // namespace
} // namespace tarnwick
