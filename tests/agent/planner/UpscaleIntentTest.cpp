/*
 * Checks how the words of a command, in English, Russian or Czech, decide whether pictures are to
 * be enlarged, and which factor and mode that work gets. Bare commands go to wantsUpscale for a
 * yes or no; upscaleSpec takes a command together with the settings store. One test lets the words
 * compete with the settings, the other gives a command that names neither factor nor mode, so the
 * settings or the built-in 4 and photo decide. Settings have to be stored before upscaleSpec is
 * called, since it gets them from the store it is handed.
 */
#include "agent/planner/UpscaleIntent.h"
#include "platform/store/Defaults.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Mode = Upscaler::Mode;

class UpscaleIntentTest : public test::TempHomeTest {
protected:
    // Bound after the TempHomeTest base has been constructed, because base classes are initialised
    // before members.
    Defaults& defaults = Defaults::standard();
};

TEST(UpscaleWordsTest, AnUpscaleIsAskedForButAPixelSizeIsAResize)
{
    const struct {
        QString command;
        bool wanted;
    } table[] = {
        {u"апскейльни картинки"_s, true},
        {u"увеличь разрешение в 2 раза"_s, true},
        {u"upscale x4 the logo"_s, true},
        {u"zvětši fotky"_s, true},
        {u"улучши качество этих снимков"_s, true},
        {u"увеличь фото до 1080 по ширине"_s, false},
        {u"увеличь папку"_s, false},
        {u"удвой"_s, false},
        {u"resize to 800"_s, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(wantsUpscale(row.command), row.wanted) << row.command.toStdString();
}

TEST_F(UpscaleIntentTest, TheCommandsFactorAndModeWinOverTheSettings)
{
    // Both values differ from the built-in 4 and photo, so the last row, with 2 and fast, proves
    // that the store was read. Modes have a precedence too: "фото логотипа" gives graphics
    // although it also says photo, and "быстро" beats "фото".
    defaults.set(u"upscale.factor"_s, 2);
    defaults.set(u"upscale.mode"_s, u"fast"_s);
    const struct {
        QString command;
        int factor;
        Mode mode;
    } table[] = {
        {u"upscale x4 the logo"_s, 4, Mode::graphics},
        {u"upscale ×2, accurate"_s, 2, Mode::accurate},
        {u"апскейл х4 фото"_s, 4, Mode::photo},
        {u"увеличь в четыре раза и вдвое"_s, 4, Mode::fast},   // ×4 is tried first
        {u"фото логотипа"_s, 2, Mode::graphics},
        {u"быстро апскейльни фото"_s, 2, Mode::fast},
        {u"zvětši dvakrát, přesně"_s, 2, Mode::accurate},
        {u"удвой"_s, 2, Mode::fast},                           // the setting, not the word
        {u"upscale"_s, 2, Mode::fast},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.command.toStdString());
        const UpscaleSpec spec = upscaleSpec(row.command, defaults);
        EXPECT_EQ(spec.factor, row.factor);
        EXPECT_EQ(spec.mode, row.mode);
    }
}

TEST_F(UpscaleIntentTest, SettingsThatAreAbsentOrOfAnotherTypeGiveFourAndPhoto)
{
    // A factor counts only as a number equal to a usable whole one: 2.0 and qint64(2) give 2,
    // while 2.5, true and the string "2" fall back to 4. Mode names are case-sensitive, so
    // "Graphics" falls back to photo.
    const struct {
        QVariant factor;
        QVariant mode;
        int expectedFactor;
        Mode expectedMode;
    } table[] = {
        {QVariant(), QVariant(), 4, Mode::photo},
        {u"2"_s, 1, 4, Mode::photo},
        {true, u"Graphics"_s, 4, Mode::photo},
        {2.5, u"sharp"_s, 4, Mode::photo},
        {2.0, u"graphics"_s, 2, Mode::graphics},
        {qint64(2), u"accurate"_s, 2, Mode::accurate},
        // Whole numbers no factor can be: no conversion wraps them round.
        {1e300, u"photo"_s, 4, Mode::photo},
        {-1e300, u"photo"_s, 4, Mode::photo},
        {qint64(1) << 40, u"photo"_s, 4, Mode::photo},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.factor.toString().toStdString() + " " + row.mode.toString().toStdString());
        // Both settings are written for every row, so nothing from the row before can decide the
        // result.
        defaults.set(u"upscale.factor"_s, row.factor);
        defaults.set(u"upscale.mode"_s, row.mode);
        const UpscaleSpec spec = upscaleSpec(u"апскейльни картинки"_s, defaults);
        EXPECT_EQ(spec.factor, row.expectedFactor);
        EXPECT_EQ(spec.mode, row.expectedMode);
    }
}

} // namespace
} // namespace tarnwick::Agent
