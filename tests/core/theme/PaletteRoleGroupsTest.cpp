/*
 * Walks the table from paletteRoleGroups() and compares it with ThemePalette's own role lists,
 * writing a marker colour through a role's set and reading it back through get. A second test asks
 * optional roles which colour applies while they are unset; part of that answer comes from the
 * theme selected in the shared store, so the fixture restores the store afterwards. Dot
 * hit-testing and sidebar symbol tints follow, which need no selected theme.
 */
#include "ThemeFixture.h"
#include "core/theme/PaletteRoleGroups.h"
#include "core/theme/SidebarSymbolTint.h"
#include "core/theme/ThemeRoles.h"

#include <set>

namespace tarnwick {
namespace {

using test::CurrentThemeTest;

class PaletteRoleGroupsTest : public CurrentThemeTest {};

// Returns the first role with this key as a reference into the table, so it relies on
// paletteRoleGroups() handing out a list that outlives the call. An unknown key throws, which
// fails the calling test.
const PaletteOptionalRole& optionalRole(const QString& key)
{
    for (const PaletteRoleGroup& group : paletteRoleGroups())
        for (const PaletteOptionalRole& role : group.optional)
            if (role.key == key)
                return role;
    throw std::out_of_range(key.toStdString());
}

TEST_F(PaletteRoleGroupsTest, EveryRoleOnceAndEachAccessorTouchesOnlyItsRole)
{
    std::set<QString> required;
    std::set<QString> optional;
    QStringList titles;
    for (const PaletteRoleGroup& group : paletteRoleGroups()) {
        titles << group.title;
        for (const PaletteRole& role : group.roles) {
            EXPECT_TRUE(required.insert(role.key).second) << role.key.toStdString();
            ThemePalette palette;
            role.set(palette, 0xABCDEF);
            EXPECT_EQ(role.get(palette), 0xABCDEFu);
            // The expected palette gets the same colour through the member pointer listed under
            // this name, so comparing whole palettes exposes a set() that also touches a
            // neighbour.
            ThemePalette expected;
            (expected.*std::find_if(ThemePalette::requiredRoles.begin(), ThemePalette::requiredRoles.end(),
                                    [&](const auto& r) { return role.key == QLatin1String(r.name); })
                            ->colour) = 0xABCDEF;
            EXPECT_EQ(palette, expected) << role.key.toStdString();
        }
        for (const PaletteOptionalRole& role : group.optional) {
            EXPECT_TRUE(optional.insert(role.key).second) << role.key.toStdString();
            ThemePalette palette;
            role.set(palette, 0x123456);
            EXPECT_EQ(role.get(palette), 0x123456u);
            // Nine required roles plus the one just set make ten keys; unset optional roles are
            // left out of the JSON.
            EXPECT_EQ(palette.toJson().size(), 10) << role.key.toStdString() << ": only its own key is added";
            role.set(palette, std::nullopt);
            EXPECT_EQ(palette, ThemePalette()) << role.key.toStdString();
        }
    }
    EXPECT_EQ(titles, QStringList({"Window", "Top menu", "Path bar", "Tabs", "File list", "Sidebar", "Status bar",
                                   "Text", "Controls"}));
    std::set<QString> allRequired, allOptional;
    for (const auto& role : ThemePalette::requiredRoles)
        allRequired.insert(QLatin1String(role.name));
    for (const auto& role : ThemePalette::optionalRoles)
        allOptional.insert(QLatin1String(role.name));
    // Equality works both ways: a role that ThemePalette lists but no group holds fails here, and
    // so does the reverse.
    EXPECT_EQ(required, allRequired);
    EXPECT_EQ(optional, allOptional);
}

TEST_F(PaletteRoleGroupsTest, UsualColoursWhileUnset)
{
    ThemeSpec theme = plainTheme();
    theme.accent = 0x2563EB;
    // The accent belongs to the theme, not to the palette handed to usual(), so the theme must be
    // current before the highlight is asked for.
    use(theme);

    ThemePalette palette;
    palette.elevated = 0x333333;
    palette.textDim = 0x777777;
    EXPECT_EQ(optionalRole("sidebarCard").usual(palette), 0x333333u) << "no ink, no card: elevated";
    EXPECT_EQ(optionalRole("sidebarHighlight").usual(palette), 0x2563EBu) << "the accent as displayed";
    EXPECT_EQ(optionalRole("selectionText").usual(palette), 0xFFFFFFu);
    EXPECT_EQ(optionalRole("statusText").usual(palette), 0x777777u);
    EXPECT_FALSE(optionalRole("sidebarFill").usual);
    EXPECT_FALSE(optionalRole("sidebarInk").usual);
    EXPECT_FALSE(optionalRole("shelf").usual);

    palette.sidebarInk = 0xFFFFFF;
    palette.sidebarFill = 0x000000;
    // White ink over a black fill at a share of about 0.16: 255 × 0.16 = 40.8, rounded to 41,
    // which is 0x29.
    EXPECT_EQ(optionalRole("sidebarCard").usual(palette), 0x292929u);
    EXPECT_EQ(optionalRole("sidebarHighlight").usual(palette), 0xFFFFFFu) << "the ink";
    palette.sidebarCard = 0x010203;
    palette.sidebarHighlight = 0x040506;
    EXPECT_EQ(optionalRole("sidebarCard").usual(palette), 0x010203u);
    EXPECT_EQ(optionalRole("sidebarHighlight").usual(palette), 0x040506u);
}

TEST(DotIndexTest, FiveDotsInARowThirtyHigh)
{
    struct Case {
        QPointF point;
        std::optional<int> dot;
    };
    // (16, 15) lies 13 to the left of (29, 15) and (29, 2) lies 13 above it, and both still hit
    // dot 0; (29, 1), 14 above, misses. At x = 44 the point falls in the gap before dot 1, which
    // answers from 47.
    for (const Case& c : {Case{{29, 15}, 0}, Case{{16, 15}, 0}, Case{{44, 15}, std::nullopt}, Case{{47, 15}, 1},
                          Case{{160, 15}, 4}, Case{{170, 15}, std::nullopt}, Case{{29, 2}, 0},
                          Case{{29, 1}, std::nullopt}})
        EXPECT_EQ(Theme::dotIndex(c.point, 5, 30), c.dot) << c.point.x() << "," << c.point.y();
}

TEST(SidebarSymbolTintTest, ExactNamesOnly)
{
    struct Case {
        const char* name;
        std::optional<ThemeColor> tint;
    };
    // The last rows differ from known names by a suffix, a capital or a trailing space, and get no
    // tint rather than a near match.
    for (const Case& c : {Case{"menubar.dock.rectangle", 0x3B9DFF}, Case{"arrow.down.circle", 0x3B9DFF},
                          Case{"doc.text", 0x35C6C0}, Case{"house", 0xFF9F2E}, Case{"app.badge", 0xB57BFF},
                          Case{"internaldrive", 0x4FB6FF}, Case{"externaldrive", 0x4FB6FF}, Case{"cloud", 0x4FB6FF},
                          Case{"server.rack", 0x4FB6FF}, Case{"person.crop.square", 0xE8B44A}, Case{"clock", 0xFF8A3D},
                          Case{"trash", 0xFF5A4F}, Case{"trash.fill", std::nullopt}, Case{"House", std::nullopt},
                          Case{"house ", std::nullopt}, Case{"cloud.fill", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(sidebarSymbolTint(QString::fromLatin1(c.name)), c.tint) << c.name;
}

} // namespace
} // namespace tarnwick
