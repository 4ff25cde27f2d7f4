/*
 * Checks the decisions taken around an upscale: whether a source or a selection is too large, how
 * numbers and the planned file name read, and which stored choices come back. The rules run on
 * made-up paths and sizes alone. The settings are written through a store in a temporary folder
 * and read back through the same store.
 */
#include "media/upscale/UpscaleRules.h"
#include "media/upscale/UpscaleSettings.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

TEST(UpscaleRulesTest, TooLargeHoldsStrictlyAboveEitherLimitAndNeverWraps)
{
    struct Case {
        qint64 width, height;
        int factor;
        bool tooLarge;
    };
    // The limit is on width × height × factor²: 3001 × 3125 × 16 = 150,050,000 is just over. At
    // factor 2 the edge is lower, 5000 × 3750 × 4 = 75,000,000, so 4330 squared still fits and
    // 4331 squared does not.
    const Case cases[] = {
        {3000, 3125, 4, false},        // 150,000,000 result pixels exactly
        {3001, 3125, 4, true},
        {5000, 3750, 2, false},        // 75,000,000 bytes exactly
        {5001, 3750, 2, true},
        {3100, 3100, 4, true},
        {3100, 3100, 2, false},
        {4330, 4330, 2, false},
        {4331, 4331, 2, true},
        {qint64(1) << 31, 1, 4, true}, // would wrap in 32 bits
        {qint64(1) << 40, qint64(1) << 40, 4, true}, // beyond 64 bits: saturates
        {0, 0, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpscaleRules::isTooLarge(c.width, c.height, c.factor), c.tooLarge) << c.width << "×" << c.height;
}

TEST(UpscaleRulesTest, AnyMeasuredSourceMakesTheSelectionTooLarge)
{
    const QUrl small = fileURL(u"/p/small.png"_s);
    const QUrl big = fileURL(u"/p/big.png"_s);
    const QUrl unmeasured = fileURL(u"/p/what.png"_s);
    // what.png has no entry here, and a source without a size does not count as too large. big.png
    // gives 153,760,000 pixels at factor 4 but 38,440,000 at factor 2.
    const QHash<QUrl, QSize> sizes{{small, {100, 100}}, {big, {3100, 3100}}};
    EXPECT_TRUE(UpscaleRules::isTooLarge({small, big}, sizes, 4));
    EXPECT_FALSE(UpscaleRules::isTooLarge({small, big}, sizes, 2));
    EXPECT_FALSE(UpscaleRules::isTooLarge({unmeasured}, sizes, 4));
    EXPECT_FALSE(UpscaleRules::isTooLarge({}, sizes, 4));
}

TEST(UpscaleRulesTest, NumbersAreGroupedByANarrowNoBreakSpace)
{
    // The default locale holds for the whole process, so it is kept here and put back after the
    // loop; otherwise later tests would run under "C".
    const QLocale before;
    for (const char* name : {"en_US", "de_DE", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(UpscaleRules::groupedNumber(1920), u"1\u202F920"_s) << name;
        EXPECT_EQ(UpscaleRules::groupedNumber(16000000), u"16\u202F000\u202F000"_s) << name;
        EXPECT_EQ(UpscaleRules::groupedNumber(999), u"999"_s) << name;
    }
    QLocale::setDefault(before);
}

TEST(UpscaleRulesTest, ThePlannedNameFollowsTheFirstSourceAndCountsTheOthers)
{
    const QUrl holiday = fileURL(u"/p/holiday.jpeg"_s);
    const QUrl scan = fileURL(u"/p/scan.webp"_s);
    const QUrl logo = fileURL(u"/p/logo.psd"_s);
    const QUrl final = fileURL(u"/p/photo.final.jpg"_s);
    // At factor 4 the scan would be 20000 pixels wide, beyond the 16383 a WebP side can have, so
    // its name turns to .png; at factor 2 it is 10000 wide and stays .webp. Without a size the
    // source's format is kept.
    const QHash<QUrl, QSize> sizes{{scan, {5000, 3000}}};
    using UpscaleRules::outputNamePreview;
    EXPECT_EQ(outputNamePreview({holiday, scan, logo}, sizes, 4), u"holiday@4x.jpg and 2 more"_s);
    EXPECT_EQ(outputNamePreview({scan}, sizes, 4), u"scan@4x.png"_s);
    EXPECT_EQ(outputNamePreview({scan}, sizes, 2), u"scan@2x.webp"_s);
    EXPECT_EQ(outputNamePreview({scan}, {}, 4), u"scan@4x.webp"_s);
    EXPECT_EQ(outputNamePreview({logo}, {}, 2), u"logo@2x.png"_s);
    // Only the last suffix is cut off; the dot inside the name stays.
    EXPECT_EQ(outputNamePreview({final}, {}, 2), u"photo.final@2x.jpg"_s);
    EXPECT_EQ(outputNamePreview({}, {}, 2), QString());
}

class UpscaleSettingsTest : public test::TempFolderTest {};

TEST_F(UpscaleSettingsTest, StoredChoicesComeBackAndOthersTakeTheirDefaults)
{
    Defaults defaults(temp / u"defaults.json"_s);
    EXPECT_EQ(UpscaleSettings::factor(defaults), 4);
    EXPECT_EQ(UpscaleSettings::mode(defaults), Upscaler::Mode::photo);
    EXPECT_EQ(UpscaleSettings::denoise(defaults), Upscaler::Denoise::medium);

    UpscaleSettings::setFactor(defaults, 2);
    UpscaleSettings::setMode(defaults, Upscaler::Mode::fast);
    UpscaleSettings::setDenoise(defaults, Upscaler::Denoise::high);
    EXPECT_EQ(UpscaleSettings::factor(defaults), 2);
    EXPECT_EQ(UpscaleSettings::mode(defaults), Upscaler::Mode::fast);
    EXPECT_EQ(UpscaleSettings::denoise(defaults), Upscaler::Denoise::high);
    EXPECT_EQ(defaults.text(u"upscale.denoise"_s), u"high"_s);

    // Unknown words fall back to the defaults, but a stored number is handed on as it is: 3 comes
    // back as 3, and upscale() itself refuses it.
    defaults.set(u"upscale.mode"_s, u"sharp"_s);
    defaults.set(u"upscale.denoise"_s, u"loud"_s);
    defaults.set(u"upscale.factor"_s, 3.0);
    EXPECT_EQ(UpscaleSettings::mode(defaults), Upscaler::Mode::photo);
    EXPECT_EQ(UpscaleSettings::denoise(defaults), Upscaler::Denoise::medium);
    EXPECT_EQ(UpscaleSettings::factor(defaults), 3);
}

} // namespace
} // namespace tarnwick
