/*
 * Checks a settings card and its rows: the caption, the separators between rows and the note under
 * a title. Rows are handed to the group, which puts them on its card and keeps the separators
 * right as more arrive. Notes can change after a row is added.
 */
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/ThemeText.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(SettingsGroupTest, TheCaptionIsInCapitalsAndEveryRowButTheLastShowsItsSeparator)
{
    SettingsGroup group(QStringLiteral("Typeface"));
    ASSERT_TRUE(group.caption());
    EXPECT_EQ(group.caption()->text(), QStringLiteral("TYPEFACE"));
    SettingsRow* first = group.addRow(new SettingsRow(QStringLiteral("Font"), std::nullopt, nullptr));
    EXPECT_FALSE(first->showsSeparator()) << "a lone row ends at the card's border";
    SettingsRow* second = group.addRow(new SettingsRow(QStringLiteral("Size"), QStringLiteral("Added"), new QLabel));
    SettingsRow* third = group.addRow(new SettingsRow(QStringLiteral("Weight"), std::nullopt, new QLabel));
    // Adding a row changes the one before it: the first had no separator while it was alone.
    EXPECT_TRUE(first->showsSeparator());
    EXPECT_TRUE(second->showsSeparator());
    EXPECT_FALSE(third->showsSeparator());
    EXPECT_EQ(third->parentWidget(), &group.card());
}

TEST(SettingsGroupTest, AGroupWithoutATitleStartsWithItsCard)
{
    SettingsGroup group(std::nullopt);
    EXPECT_EQ(group.caption(), nullptr);
}

TEST(SettingsRowTest, TheNoteShowsOnlyWhenThereIsOneAndFollowsChanges)
{
    SettingsGroup group(std::nullopt);
    SettingsRow* row = group.addRow(new SettingsRow(QStringLiteral("Font"), std::nullopt, new QLabel));
    // isVisible() is false while a parent is hidden, so without this even a note that is set would
    // fail the check.
    group.show();
    EXPECT_FALSE(row->note().isVisible());
    row->setNote(QStringLiteral("Not installed"));
    EXPECT_TRUE(row->note().isVisible());
    EXPECT_EQ(row->note().text(), QStringLiteral("Not installed"));
    row->setNote(std::nullopt);
    EXPECT_FALSE(row->note().isVisible());
    EXPECT_EQ(row->title().text(), QStringLiteral("Font"));
}

} // namespace
