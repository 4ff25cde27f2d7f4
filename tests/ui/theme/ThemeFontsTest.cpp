/*
 * Checks which font families are offered, in what order, and which note a family gets when it
 * lacks Cyrillic or is not installed. The fonts are generated by a Python script and registered
 * with Qt's font database. The family list is gathered once per process, so a global test
 * environment registers the probes before the first test, while one test registers a family late
 * to show that it stays out.
 */
#include "ui/theme/ThemeFonts.h"

#include "support/TempFolder.h"

#include <QFontDatabase>
#include <QProcess>

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// A TrueType font of one family with Latin capitals only, made with
// Debian's fontTools (the system Python, whatever python3 the path finds
// first) and registered with the program before the family list is
// gathered.
QString makeLatinOnlyFont(const QString& folder, const QString& family)
{
    QString file = family;
    // ".Tarnwick Hidden" becomes "_Tarnwick-Hidden.ttf", so the file itself does not start with a
    // dot.
    file.replace(u' ', u'-').replace(u'.', u'_');
    const QString path = folder + u'/' + file + QStringLiteral(".ttf");
    // Every glyph is the same rectangle. The character map leaves out .notdef and holds just A to
    // Z, which is what makes the family count as one without Cyrillic.
    const QString script = QStringLiteral(R"(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
family, path = sys.argv[1], sys.argv[2]
names = ['.notdef'] + [chr(c) for c in range(ord('A'), ord('Z') + 1)]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(names)
fb.setupCharacterMap({ord(n): n for n in names[1:]})
glyphs = {}
for n in names:
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((500, 700)); pen.lineTo((500, 0)); pen.closePath()
    glyphs[n] = pen.glyph()
fb.setupGlyf(glyphs)
fb.setupHorizontalMetrics({n: (600, 100) for n in names})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({'familyName': family, 'styleName': 'Regular', 'psName': family.replace(' ', '') + '-Regular'})
fb.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.save(path)
)");
    QProcess python;
    // What follows the script reaches it as sys.argv[1] and sys.argv[2], so spaces in a family
    // name need no quoting.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, family, path});
    // The wait fails if Python cannot start or takes over 30 seconds; a non-zero exit code covers
    // an error in the script, such as a missing fontTools. The caller then gets an empty path.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "fontTools: " << python.readAllStandardError().toStdString();
        return {};
    }
    return path;
}

// The probe families the first tests expect among the installed ones. The
// list is gathered once per process, so they are registered as the program
// starts, before any test can gather it, whenever a test of this suite is
// to run; the folder holding them stays until the program ends.
const QString kLatinProbe = QStringLiteral("Tarnwick Latin Probe");
// Plain character order would put "Tarnwick Probe 10" before "tarnwick probe 9", both because T
// sorts before t and because 1 sorts before 9.
const QStringList kOrderProbes = {QStringLiteral("Tarnwick Probe 10"), QStringLiteral("tarnwick probe 9"),
                                  QStringLiteral(".Tarnwick Hidden")};

// SetUp runs inside RUN_ALL_TESTS, so main must have created the application object that
// QFontDatabase needs by then.
class InstalledProbes : public testing::Environment {
public:
    void SetUp() override
    {
        // A filled folder_ means the probes are registered already, as when GoogleTest repeats the
        // run and sets its environments up again. Runs without this suite need no Python.
        if (folder_ || !suiteSelected())
            return;
        folder_.emplace();
        for (const QString& family : QStringList{kLatinProbe} + kOrderProbes) {
            const QString path = makeLatinOnlyFont(folder_->path(), family);
            // addApplicationFont returns -1 when it cannot load the file.
            if (path.isEmpty() || QFontDatabase::addApplicationFont(path) < 0)
                ADD_FAILURE() << "the probe family " << family.toStdString() << " could not be registered";
        }
    }

private:
    static bool suiteSelected()
    {
        // should_run reflects the test filter, which is applied only when the run starts, so this
        // must not be asked during static initialisation.
        const testing::UnitTest& run = *testing::UnitTest::GetInstance();
        for (int index = 0; index < run.total_test_suite_count(); ++index) {
            const testing::TestSuite& suite = *run.GetTestSuite(index);
            if (std::string_view(suite.name()) == "ThemeFontsTest" && suite.should_run())
                return true;
        }
        return false;
    }

    std::optional<TempFolder> folder_;
};

// GoogleTest takes ownership of the environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const kInstalledProbes = testing::AddGlobalTestEnvironment(new InstalledProbes);

class ThemeFontsTest : public testing::Test {
protected:
    TempFolder folder;
};

TEST_F(ThemeFontsTest, AFamilyWithoutCyrillicAndOneNotInstalledGetTheirNotes)
{
    const QString& family = kLatinProbe;
    ASSERT_TRUE(ThemeFonts::installedFamilies().contains(family));
    EXPECT_FALSE(ThemeFonts::hasCyrillic(family));
    EXPECT_EQ(ThemeFonts::fontNote(family), QStringLiteral("No Cyrillic — Russian names fall back to the system font"));
    EXPECT_TRUE(ThemeFonts::hasCyrillic(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(ThemeFonts::fontNote(QStringLiteral("DejaVu Sans")), std::nullopt);
    // The lower-case name shows that a family is matched by its exact case.
    for (const QString& missing : {QString(), QStringLiteral("dejavu sans"), QStringLiteral("Nowhere Grotesk")})
        EXPECT_EQ(ThemeFonts::fontNote(missing), QStringLiteral("Not installed — the system font is used instead"))
            << missing.toStdString();
}

TEST_F(ThemeFontsTest, AFamilyInstalledLaterIsNotOfferedUntilTheNextStart)
{
    // Asking first makes sure the list is gathered before the late family is registered, even when
    // this test runs alone.
    const QStringList& before = ThemeFonts::installedFamilies();
    const QString family = QStringLiteral("Tarnwick Late Probe");
    const QString path = makeLatinOnlyFont(folder.path(), family);
    ASSERT_GE(QFontDatabase::addApplicationFont(path), 0);
    EXPECT_FALSE(ThemeFonts::installedFamilies().contains(family));
    // The same address shows that the list was kept rather than gathered anew.
    EXPECT_EQ(&ThemeFonts::installedFamilies(), &before);
    EXPECT_EQ(ThemeFonts::fontNote(family), QStringLiteral("Not installed — the system font is used instead"));
}

TEST_F(ThemeFontsTest, FamiliesAreInNaturalOrderIgnoringCaseWithoutHiddenOnes)
{
    const QStringList& families = ThemeFonts::installedFamilies();
    const qsizetype nine = families.indexOf(QStringLiteral("tarnwick probe 9"));
    const qsizetype ten = families.indexOf(QStringLiteral("Tarnwick Probe 10"));
    ASSERT_GE(nine, 0);
    ASSERT_GE(ten, 0);
    EXPECT_EQ(ten, nine + 1) << "9 before 10, whatever the case";
    for (const QString& family : families)
        EXPECT_FALSE(family.startsWith(u'.')) << family.toStdString();
}

} // namespace
