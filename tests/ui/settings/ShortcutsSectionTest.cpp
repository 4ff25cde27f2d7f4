/*
 * Checks the shortcuts page, the table it is made from and the chips that draw the keys. The first
 * test opens the page and reads its groups and rows. The second builds the table with and without
 * a translator and compares the two. The third draws a single chip without a window, in several
 * themes.
 */
#include "ui/settings/SettingsFixture.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/KeyChip.h"
#include "ui/settings/ShortcutTable.h"
#include "ui/settings/ShortcutsSection.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstring>

namespace tarnwick::test {
namespace {

// German for a group title and two actions.
class GermanWords : public QTranslator {
public:
    // A null string tells Qt that there is no translation, and the source text is then used. Texts
    // in other contexts, and all but three in this one, therefore stay English.
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        if (std::strcmp(context, kTranslationContext) != 0)
            return {};
        if (std::strcmp(text, "Navigation") == 0)
            return QStringLiteral("Navigieren");
        if (std::strcmp(text, "Parent folder") == 0)
            return QStringLiteral("Übergeordneter Ordner");
        if (std::strcmp(text, "Select all") == 0)
            return QStringLiteral("Alles auswählen");
        return {};
    }
    // The base class counts a translator as empty when it has loaded no file. The words here are
    // in the code, so it must say otherwise to be taken as usable.
    bool isEmpty() const override { return false; }
};

// Puts the keys of all groups into one list in table order, so one comparison covers their number,
// order and text.
QStringList keysOf(const ShortcutTable& table)
{
    QStringList keys;
    for (const ShortcutTable::Group& group : table.groups)
        for (const ShortcutTable::Shortcut& shortcut : group.shortcuts)
            keys.append(shortcut.keys);
    return keys;
}

using ShortcutsSectionTest = SettingsWindowTest;

TEST_F(ShortcutsSectionTest, ThePageShowsFiveGroupsOfChipsWithoutNotes)
{
    open(QStringLiteral("shortcuts"));
    auto* page = qobject_cast<ShortcutsSection*>(view().page().body());
    ASSERT_TRUE(page);
    QStringList titles;
    QList<int> counts;
    for (const SettingsGroup* group : page->groups()) {
        titles.append(group->caption()->text());
        counts.append(int(group->rows().size()));
        for (const SettingsRow* row : group->rows()) {
            EXPECT_FALSE(row->note().isVisible()) << row->title().text().toStdString();
            EXPECT_TRUE(qobject_cast<KeyChip*>(row->control()));
        }
    }
    EXPECT_EQ(titles, (QStringList{"NAVIGATION", "FILES", "SELECTION", "TOOLS", "VIEW"}));
    // These add up to 33, the number of keys that the next test expects from the table.
    EXPECT_EQ(counts, (QList<int>{8, 7, 5, 8, 5}));

    // Group and row count from zero. The cast is not checked here because the loop above has
    // already tested the control of each row.
    const auto chip = [&](int group, int row) {
        const SettingsRow* shown = page->groups()[group]->rows()[row];
        return std::pair{shown->title().text(), qobject_cast<KeyChip*>(shown->control())->keys()};
    };
    // Keys as the menus bind them, in the Linux names.
    EXPECT_EQ(chip(0, 0), std::pair(QStringLiteral("Parent folder"), QStringLiteral("Alt+Up")));
    EXPECT_EQ(chip(0, 3), std::pair(QStringLiteral("Back / Forward"), QStringLiteral("Alt+Left / Alt+Right")));
    EXPECT_EQ(chip(0, 1), std::pair(QStringLiteral("Open"), QStringLiteral("Return / Ctrl+O")));
    EXPECT_EQ(chip(0, 2), std::pair(QStringLiteral("Rename"), QStringLiteral("F2")));
    EXPECT_EQ(chip(0, 7), std::pair(QStringLiteral("Close tab"), QStringLiteral("Ctrl+W")));
    EXPECT_EQ(chip(1, 0), std::pair(QStringLiteral("Copy / Move to the other pane"), QStringLiteral("F5 / F6")));
    EXPECT_EQ(chip(1, 2), std::pair(QStringLiteral("Move to Trash"), QStringLiteral("F8 / Del")));
    // The middle key is written with the minus sign U+2212, which is not equal to the hyphen of
    // the keyboard.
    EXPECT_EQ(chip(2, 2), std::pair(QStringLiteral("Select by mask / Unselect / Invert"),
                                    QStringLiteral("+ / \u2212 / *")));
    EXPECT_EQ(chip(3, 0), std::pair(QStringLiteral("Ask"), QStringLiteral("Ctrl+Shift+I")));
    EXPECT_EQ(chip(4, 4), std::pair(QStringLiteral("Row shading subtler / stronger"),
                                    QStringLiteral("Ctrl+Alt+[ / ]")));
}

TEST_F(ShortcutsSectionTest, KeysReadTheSameInEveryLanguageAndOnlyTitlesAndActionsAreTranslated)
{
    const ShortcutTable english = ShortcutTable::build();
    GermanWords german;
    QCoreApplication::installTranslator(&german);
    // Texts are translated while the table is built, so it has to be built between installing and
    // removing the translator. Removing it before the checks keeps German out of whatever runs
    // next.
    const ShortcutTable translated = ShortcutTable::build();
    QCoreApplication::removeTranslator(&german);

    EXPECT_EQ(keysOf(translated), keysOf(english));
    EXPECT_EQ(keysOf(english).size(), 33);
    EXPECT_EQ(translated.groups[0].title, QStringLiteral("Navigieren"));
    EXPECT_EQ(translated.groups[0].shortcuts[0].action, QStringLiteral("Übergeordneter Ordner"));
    EXPECT_EQ(translated.groups[2].shortcuts[0].action, QStringLiteral("Alles auswählen"));
    EXPECT_EQ(english.groups[0].shortcuts[0].action, QStringLiteral("Parent folder"));
}

TEST_F(ShortcutsSectionTest, ChipsTakeTheCurrentThemesRadiusAndColours)
{
    const struct {
        const char* theme;
        double radius;
    } cases[] = {{"instrument", 10}, {"teenage", 4}, {"graphite", 6}, {"bauhaus", 6}};
    KeyChip chip(QStringLiteral("Ctrl+T"));
    // The chip is not in a layout, so it gets its size by hand before it is grabbed.
    chip.resize(chip.sizeHint());
    for (const auto& each : cases) {
        // The same chip is used for all themes, so it must take its look from the current theme
        // when it paints and not when it is made.
        useTheme(each.theme);
        EXPECT_EQ(KeyChip::radius(), each.radius) << each.theme;
        const QImage drawn = chip.grab().toImage();
        // A point of the fill between the text and the border.
        const QColor fill = drawn.pixelColor(3, drawn.height() / 2);
        const QColor pane = Theme::pane().resolve();
        // Each channel may differ by 2, which leaves room for rounding in drawing. Alpha is
        // compared too, as a pane colour may be translucent.
        for (const auto& [seen, wanted] : {std::pair{fill.red(), pane.red()}, std::pair{fill.green(), pane.green()},
                                           std::pair{fill.blue(), pane.blue()}, std::pair{fill.alpha(), pane.alpha()}})
            EXPECT_NEAR(seen, wanted, 2) << each.theme;
    }
}

} // namespace
} // namespace tarnwick::test
