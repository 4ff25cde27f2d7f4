/*
 * Fills the font folder of a temporary home with copies of real fonts under chosen names and
 * compares the paths that registration reports with the expected ones. The fixture supplies a
 * fresh home, so the folder is missing at first and that case is checked before it is made.
 */
#include "platform/store/AppFonts.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class AppFontsTest : public test::TempHomeTest {};

TEST_F(AppFontsTest, FontFilesOfTheThreeExtensionsInAnyCaseAreRegistered)
{
    const QString dejavu = "/usr/share/fonts/truetype/dejavu/";
    if (!QFile::exists(dejavu + "DejaVuSans.ttf"))
        GTEST_SKIP() << "the DejaVu fonts (fonts-dejavu-core) are not installed";
    const QString fonts = AppFonts::folder();
    EXPECT_EQ(fonts, QDir::homePath() + "/.local/share/Tarnwick/fonts");
    EXPECT_TRUE(AppFonts::registerAll().isEmpty()); // no folder yet

    ASSERT_TRUE(QDir().mkpath(fonts + "/more"));
    const struct {
        QString source;
        QString name;
    } files[] = {
        {"DejaVuSans.ttf", "Sans.TTF"},
        {"DejaVuSerif.ttf", "Serif.otf"},
        {"DejaVuSansMono.ttf", "Mono.ttc"},
        {"DejaVuSans-Bold.ttf", "Bold.woff"},      // another extension
        {"DejaVuSerif-Bold.ttf", "more/Deep.ttf"}, // below the folder
        {"DejaVuSans-Oblique.ttf", "ttf"},         // no extension at all
    };
    for (const auto& file : files)
        ASSERT_TRUE(QFile::copy(dejavu + file.source, fonts + '/' + file.name));
    // The extension alone is not enough: content that cannot be loaded as a font must stay out of
    // the returned list.
    QFile broken(fonts + "/Broken.ttf");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("not a font") > 0);
    broken.close();

    QStringList registered = AppFonts::registerAll();
    registered.sort();
    EXPECT_EQ(registered, (QStringList{fonts + "/Mono.ttc", fonts + "/Sans.TTF", fonts + "/Serif.otf"}));
    // Application fonts belong to the process, not to the temporary home, so they would otherwise
    // still be registered for later tests.
    QFontDatabase::removeAllApplicationFonts();
}

} // namespace
} // namespace tarnwick
