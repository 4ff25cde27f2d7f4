/*
 * Checks how a theme's family name, text weight and size adjustment turn into concrete fonts, and
 * how the segment helpers turn values, levels and phases into indexes. The plain cases pass
 * hand-built font tables to Typography or read the installed fonts through FontCatalog. The
 * TypographyThemeTest cases first make a theme current with use(), then either call
 * Typography::reload() or rely on the observer that Typography::start() installs, and only then
 * ask for fonts. Cases that read installed fonts expect the DejaVu families to be present and
 * Futura to be absent.
 */
#include "ThemeFixture.h"
#include "core/theme/SegmentArithmetic.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/Typography.h"
#include "platform/store/Defaults.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using test::CurrentThemeTest;

// Families keep the order they are given in, which matters wherever a test expects the first of
// several equal candidates or a fixed order of faces.
FontTable table(const QList<std::pair<QString, QList<FontMember>>>& families)
{
    FontTable result;
    for (const auto& [family, members] : families) {
        result.families.append(family);
        result.members.insert(family, members);
    }
    return result;
}

TEST(TypographyTest, AFamilyResolvesExactlyBeforeByTheShortestPrefix)
{
    struct Case {
        QString name;
        QStringList installed;
        std::optional<QString> resolved;
    };
    // Matching ignores letter case. “futura” takes the exact name although “Futura PT” is listed
    // earlier; “helv” has no exact match and takes the shortest name that starts with it. “Abc Y”
    // and “Abc X” are equally short, so the one listed first wins. An empty request resolves to
    // nothing, even when an empty name is installed.
    const Case cases[] = {
        {"futura", {"Futura PT", "Futura", "Gill Sans"}, "Futura"},
        {"helv", {"Helvetica Neue", "Helvetica", "Helvetica Now"}, "Helvetica"},
        {"abc", {"Abc Y", "Abc X", "Abcdef"}, "Abc Y"},
        {"IBM PLEX", {"IBM Plex Sans Condensed", "IBM Plex Mono"}, "IBM Plex Mono"},
        {"", {"", "Futura"}, std::nullopt},
        {"Univers", {"Futura", "Avenir"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typography::resolveFamily(c.name, c.installed), c.resolved) << c.name.toStdString();
}

TEST(TypographyTest, WeightSiblingsJoinTheFamilyAndOtherSiblingsDoNot)
{
    const FontTable fonts = table({
        {"X", {{"X-Regular", "Regular"}, {"X-Italic", "Italic"}}},
        {"X Condensed", {{"XCond-Regular", "Regular"}}},
        {"X Extra-Light", {{"X-ExtraLight", "Regular"}}},
        {"X Light", {{"X-Light", "Regular"}, {"X-LightItalic", "Italic"}}},
        {"XLight", {{"XL-Regular", "Regular"}}},
    });
    // A sibling's faces get its weight word in front of their style, and a plain “Regular” is
    // dropped: “X Light” with “Regular” becomes “Light”, with “Italic” it becomes “Light Italic”.
    // “XLight” stays out because nothing separates the weight from the family name, and “X
    // Condensed” because its extra word is no weight.
    const QList<FontMember> expected{
        {"X-Regular", "Regular"}, {"X-Italic", "Italic"}, {"X-ExtraLight", "Extra-Light"},
        {"X-Light", "Light"},     {"X-LightItalic", "Light Italic"},
    };
    EXPECT_EQ(Typography::faces(QString("X"), fonts), expected);
    EXPECT_TRUE(Typography::faces(std::nullopt, fonts).isEmpty());
    // Asking for the members of one family neither adds siblings nor rewrites style names; that
    // happens in faces().
    EXPECT_EQ(Typography::members("X Light", fonts), fonts.membersOf("X Light"));
    // The exact count means that adding or removing a weight word has to be matched here.
    EXPECT_EQ(Typography::weightWords().size(), 12);
    for (const char* word : {"hairline", "demibold", "ultrabold", "extrabold"})
        EXPECT_TRUE(Typography::weightWords().contains(word)) << word;
    for (const char* word : {"regular", "bold", "book", "italic"})
        EXPECT_FALSE(Typography::weightWords().contains(word)) << word;
}

TEST(TypographyTest, EverySpellingOfAWeightMakesASiblingAndRegularOrBoldNone)
{
    struct Case {
        QString sibling;
        bool joins;
    };
    // Case, hyphens and spaces inside the weight make no difference. The whole remainder after the
    // family name must be a weight, so “Extra Bold Italic” fails on its last word.
    const Case cases[] = {
        {"X ExtraLight", true}, {"X extra-light", true}, {"X Extra Light", true}, {"X Semi-Bold", true},
        {"X HEAVY", true},      {"X Regular", false},    {"X Bold", false},       {"X Extra Bold Italic", false},
    };
    for (const Case& c : cases) {
        const FontTable fonts = table({{"X", {{"X-Regular", "Regular"}}}, {c.sibling, {{"X-Other", "Regular"}}}});
        // X has one face of its own and the sibling one, so two faces mean that the sibling
        // joined.
        EXPECT_EQ(Typography::faces(QString("X"), fonts).size(), c.joins ? 2 : 1) << c.sibling.toStdString();
    }
}

// Reads the fonts of the machine, so DejaVu Sans has to be installed. The upright face is called
// “Book” there, not “Regular”, which the later tests build on.
TEST(TypographyTest, AFamilysMembersComeFromFontconfigWithTheirStyleNames)
{
    const FontTable fonts = FontCatalog::installed();
    const QList<FontMember> members = Typography::members("DejaVu Sans", fonts);
    for (const FontMember& face : {FontMember{"DejaVuSans", "Book"}, FontMember{"DejaVuSans-Bold", "Bold"},
                                   FontMember{"DejaVuSans-Oblique", "Oblique"},
                                   FontMember{"DejaVuSans-BoldOblique", "Bold Oblique"}})
        EXPECT_TRUE(members.contains(face)) << face.postScriptName.toStdString();
    for (const FontMember& member : members)
        EXPECT_FALSE(member.styleName.isEmpty()) << member.postScriptName.toStdString();
    EXPECT_TRUE(Typography::members("No Such Family", fonts).isEmpty());
}

TEST(TypographyTest, AFaceIsPickedByExactStyleBeforeContainmentThenTheFirst)
{
    struct Case {
        QList<FontMember> faces;
        QFont::Weight weight;
        std::optional<QString> picked;
    };
    // In the first case “Light Oblique” contains the wanted “Light”, yet the exact “Regular” wins;
    // without a Regular face the containment decides. “Semi-Bold” answers a DemiBold request, and
    // “Black” is preferred to an earlier “Heavy” for QFont::Black. When no style fits, as with
    // Bold against Book and Roman, the first face is taken, and an empty list gives no face.
    const Case cases[] = {
        {{{"A-LightOblique", "Light Oblique"}, {"A-Regular", "Regular"}}, QFont::Light, "A-Regular"},
        {{{"A-LightOblique", "Light Oblique"}, {"A-Bold", "Bold"}}, QFont::Light, "A-LightOblique"},
        {{{"A-XL", "ExtraLight"}, {"A-Thin", "Thin"}, {"A-Regular", "Regular"}},
         Typography::themeWeight(TextWeight::thin), "A-Thin"},
        {{{"A-Thin", "Thin"}, {"A-XL", "Extra Light"}, {"A-Regular", "Regular"}},
         Typography::themeWeight(TextWeight::ultraLight), "A-XL"},
        {{{"B-Book", "Book"}, {"B-Roman", "Roman"}}, QFont::Medium, "B-Book"},
        {{{"B-Book", "Book"}, {"B-Roman", "Roman"}}, QFont::Bold, "B-Book"},
        {{{"C-Roman", "Roman"}, {"C-Semi", "Semi-Bold"}}, QFont::DemiBold, "C-Semi"},
        {{{"C-Roman", "Roman"}, {"C-Heavy", "Heavy"}, {"C-Black", "Black"}}, QFont::Black, "C-Black"},
        {{}, QFont::Normal, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Typography::pickFace(c.faces, c.weight), c.picked)
            << c.weight << " " << (c.faces.isEmpty() ? "none" : c.faces.front().styleName.toStdString());

    EXPECT_EQ(Typography::themeWeight(TextWeight::regular), QFont::Normal);
    EXPECT_EQ(Typography::themeWeight(TextWeight::light), QFont::Light);
}

TEST(TypographyTest, FontconfigListsFacesOfEveryFamilyNameAFileCarries)
{
    const FontTable fonts = FontCatalog::installed();
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Light", "DejaVu Sans Condensed"})
        ASSERT_TRUE(fonts.families.contains(family)) << family << " (fonts-dejavu-extra)";
    // The same file can be listed under several family names. DejaVuSans-ExtraLight is a member of
    // “DejaVu Sans” with the style “ExtraLight” and also of “DejaVu Sans Light”, whose weight is
    // put in front, giving “Light ExtraLight”.
    const QList<FontMember> faces = Typography::faces(QString("DejaVu Sans"), fonts);
    const auto count = [&](const QString& postScriptName) {
        return std::count_if(faces.begin(), faces.end(), [&](const FontMember& f) { return f.postScriptName == postScriptName; });
    };
    EXPECT_TRUE(faces.contains(FontMember{"DejaVuSans-ExtraLight", "Light ExtraLight"})) << "the weight sibling joins";
    EXPECT_EQ(count("DejaVuSans-ExtraLight"), 2) << "once as a member, once from the sibling";
    EXPECT_EQ(count("DejaVuSansCondensed-Bold"), 1) << "the Condensed sibling adds nothing";
    EXPECT_EQ(faces.front(), (FontMember{"DejaVuSans-ExtraLight", "ExtraLight"})) << "lightest first";
    EXPECT_EQ(Typography::pickFace(faces, QFont::Normal), "DejaVuSans");

    // A face is looked up by its PostScript name. An unknown name gives no font at all instead of
    // a substitute, so callers can tell that it is missing.
    const std::optional<QFont> bold = FontCatalog::face("DejaVuSans-Bold", 11);
    ASSERT_TRUE(bold);
    EXPECT_EQ(QFontInfo(*bold).styleName(), "Bold");
    EXPECT_EQ(bold->pointSizeF(), 11);
    EXPECT_FALSE(FontCatalog::face("Futura-Bold", 11)) << "not installed here";
    EXPECT_EQ(FontCatalog::familyOf("DejaVuSansCondensed"), "DejaVu Sans");
}

class TypographyThemeTest : public CurrentThemeTest {
protected:
    // Changes just the three font settings of the plain theme, so differences in the results come
    // from them.
    static ThemeSpec fontTheme(const QString& family, TextWeight weight, double adjust)
    {
        ThemeSpec theme = plainTheme();
        theme.fontFamily = family;
        theme.textWeight = weight;
        theme.fontSizeAdjust = adjust;
        return theme;
    }

    // Reads back what Typography published to the defaults. “absent” keeps a key that was never
    // written apart from one that holds a fallback text.
    static QString resolved(const char* key) { return Defaults::standard().text(key).value_or("absent"); }
};

TEST_F(TypographyThemeTest, TheThemeFamilyGivesFacesByWeightWithTheSizeAdjusted)
{
    // The lower-case name shows that the installed spelling is what gets stored and published, and
    // that the content and narrow families follow the main one here.
    use(fontTheme("dejavu sans", TextWeight::light, 1));
    Typography::reload();
    EXPECT_EQ(Typography::mainFamily(), "DejaVu Sans");
    EXPECT_EQ(Typography::contentFamily(), "DejaVu Sans");
    EXPECT_EQ(Typography::narrowFamily(), "DejaVu Sans");
    EXPECT_EQ(resolved("resolvedFontFamily"), "DejaVu Sans");
    EXPECT_EQ(resolved("resolvedNarrowFamily"), "DejaVu Sans");

    const QFont regular = Typography::font(12);
    EXPECT_EQ(QFontInfo(regular).styleName(), "ExtraLight") << "a regular request takes the theme's light weight";
    EXPECT_EQ(regular.pointSizeF(), 13);
    EXPECT_EQ(Typography::font(12).pointSizeF(), 13) << "the cache key keeps the requested 12";
    // With an adjustment of 1, a request for 12 gives 13 points. If the cache were keyed by the
    // adjusted size, this request for 13 would find that font and return 13 instead of 14.
    EXPECT_EQ(Typography::font(13).pointSizeF(), 14);
    const QFont bold = Typography::font(12, QFont::Bold);
    EXPECT_EQ(QFontInfo(bold).styleName(), "Bold") << "the text weight leaves other weights alone";
    EXPECT_EQ(QFontInfo(Typography::narrowFont(10, QFont::Bold)).styleName(), "Bold");
    EXPECT_EQ(Typography::narrowFont(10, QFont::Bold).pointSizeF(), 11);
    EXPECT_EQ(QFontInfo(Typography::contentFont(12)).family(), "DejaVu Sans");
    EXPECT_EQ(Typography::fallbackFamily(), std::nullopt);
}

TEST_F(TypographyThemeTest, AThemeChangeRebuildsTheFonts)
{
    use(fontTheme("DejaVu Sans", TextWeight::regular, 0));
    Typography::start();
    Typography::start(); // the observer is installed once: one reload per change
    const QFont before = Typography::contentFont(12);
    EXPECT_EQ(before.pointSizeF(), 12);
    EXPECT_EQ(QFontInfo(before).styleName(), "Book");
    EXPECT_EQ(Typography::contentFont(12), before);

    // No reload() is called here: the change has to reach Typography through the observer.
    use(fontTheme("DejaVu Sans", TextWeight::regular, 2));
    EXPECT_EQ(Typography::contentFont(12).pointSizeF(), 14) << "rebuilt after the store announced the change";

    // Announcing a change without a new theme must not add the adjustment again: 12 + 2 stays 14
    // and does not become 16.
    Q_EMIT ThemeNotifier::shared().didChange();
    EXPECT_EQ(Typography::contentFont(12).pointSizeF(), 14);
}

TEST_F(TypographyThemeTest, TheContentAndNarrowMembersAreTheResolvedFamilysFaces)
{
    use(fontTheme("dejavu sans", TextWeight::regular, 0));
    Typography::reload();
    const QList<FontMember> faces = Typography::faces(QString("DejaVu Sans"), FontCatalog::installed());
    ASSERT_FALSE(faces.isEmpty());
    EXPECT_EQ(Typography::contentMembers(), faces);
    EXPECT_EQ(Typography::narrowMembers(), faces);

    // Switching to a family that does not resolve must empty both lists, not leave the DejaVu
    // faces from before.
    use(fontTheme("Futura", TextWeight::regular, 0));
    Typography::reload();
    EXPECT_TRUE(Typography::contentMembers().isEmpty());
    EXPECT_TRUE(Typography::narrowMembers().isEmpty());
}

TEST_F(TypographyThemeTest, AFamilyThatIsNotInstalledLeavesSystemFonts)
{
    // A theme without a family and one naming a missing family must end the same way. The
    // adjustment of 3 is then ignored, so 12 stays 12, while the requested DemiBold weight is
    // still applied to the system font.
    for (const QString& family : {QString(), QStringLiteral("Futura")}) {
        use(fontTheme(family, TextWeight::light, 3));
        Typography::reload();
        EXPECT_EQ(Typography::mainFamily(), std::nullopt);
        EXPECT_EQ(resolved("resolvedFontFamily"), "system");
        EXPECT_EQ(resolved("resolvedContentFamily"), "нет — откат на основной");
        EXPECT_EQ(resolved("resolvedNarrowFamily"), "нет — откат на основной");
        const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QFont main = Typography::font(12, QFont::DemiBold);
        EXPECT_EQ(main.family(), system.family());
        EXPECT_EQ(main.pointSizeF(), 12) << "no adjustment without a theme face";
        EXPECT_EQ(main.weight(), QFont::DemiBold);
        EXPECT_EQ(Typography::contentFont(12, QFont::DemiBold), main);
        EXPECT_EQ(Typography::narrowFont(12, QFont::DemiBold), main);
    }
}

TEST(SegmentArithmeticTest, NearestIndexLitSegmentsAndSweeps)
{
    // The last argument is the greatest distance allowed, inclusive: 24 lies 4 from 20, which
    // passes with 6 and fails with 3, and 25 still matches at exactly 5. The values need not be
    // sorted: in {30, 21, 27} the nearest to 26 is 27, at index 2.
    EXPECT_EQ(nearestIndex({10, 20, 30}, 24, 6), 1);
    EXPECT_EQ(nearestIndex({10, 20, 30}, 24, 3), std::nullopt);
    EXPECT_EQ(nearestIndex({10, 20, 30}, 25, 5), 1) << "equally close: the lower index";
    EXPECT_EQ(nearestIndex({30, 21, 27}, 26, 6), 2);
    EXPECT_EQ(nearestIndex({}, 0, 100), std::nullopt);

    struct Level {
        int count;
        double level;
        int lit;
    };
    // Count times level is rounded with halves going up: 10 × 0.25 = 2.5 lights 3 and 4 × 0.125 =
    // 0.5 lights 1. Levels outside 0 to 1 are clamped, and NaN lights the full count.
    const Level levels[] = {
        {10, 0.25, 3}, {10, 1.4, 10}, {10, -0.2, 0}, {10, std::numeric_limits<double>::quiet_NaN(), 10},
        {4, 0.375, 2}, {4, 0.125, 1},
    };
    for (const Level& c : levels)
        EXPECT_EQ(litSegmentCount(c.count, c.level), c.lit) << c.count << " at " << c.level;

    struct Sweep {
        double phase;
        std::pair<int, int> range;
    };
    // The expected ranges fit a window 2 wide whose front travels 8 + 2 positions, with both ends
    // clamped to 0 and 8. At phase 0.5 the front is at 5 and the back at 3; at 0.1 the front is at
    // 1 and the back, at -1, is cut to 0. Phases beyond 0 and 1 act like the nearer end.
    const Sweep sweeps[] = {{0, {0, 0}}, {0.5, {3, 5}}, {1, {8, 8}}, {0.1, {0, 1}}, {2, {8, 8}}, {-1, {0, 0}}};
    for (const Sweep& c : sweeps)
        EXPECT_EQ(sweepRange(8, 2, c.phase), c.range) << c.phase;
}

} // namespace
} // namespace tarnwick
