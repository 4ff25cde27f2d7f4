/*
 * Drives the legal lines of a brand card through real widgets and checks both what the section
 * displays and what ends up in the guide held by the state object. A typical test opens a guide
 * from JSON members, places the section in the fixture's window, then types, clicks or changes the
 * state and compares the rows with the guide's legalText. Edit mode is switched on through the
 * state, before or after the section is placed, and the section has to follow either way.
 */
#include "ui/brand/BrandLegalSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/PseudoBundle.h"
#include "ui/brand/GuideSectionFixture.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Reads the rows back in row order. text() gives the whole line with its quotes, even where the
// drawing is cut.
QStringList shownLines(const BrandLegalSection& section)
{
    QStringList lines;
    for (qsizetype row = 0; row < section.rowCount(); ++row)
        lines.append(section.line(row).text());
    return lines;
}

class GuideCardLegalTest : public test::GuideSectionFixture {
protected:
    // gtest also runs this after a test that stopped at a failed ASSERT. The check comes before
    // the base teardown so that it sees the fixture as the test left it.
    void TearDown() override
    {
        expectStoreUntouched();
        GuideSectionFixture::TearDown();
    }
};

TEST_F(GuideCardLegalTest, WithoutLinesTheCardSaysNoneAndTheEditorAddsTheEntryBelowIt)
{
    openGuide({});
    auto& section = place<BrandLegalSection>();
    EXPECT_EQ(section.rowCount(), 0);
    ASSERT_TRUE(section.none().isVisible());
    EXPECT_EQ(section.none().text(), u"none"_s);
    EXPECT_EQ(section.none().font().pointSizeF(), 12);
    EXPECT_EQ(section.none().ink(), Theme::textDim().resolve());
    EXPECT_FALSE(section.entry().isVisible()) << "no entry outside the editor";

    brand->setEditing(true);
    EXPECT_TRUE(section.none().isVisible());
    ASSERT_TRUE(section.entry().isVisible());
    EXPECT_GT(section.entry().y(), section.none().y()) << "the entry row under the word";
    EXPECT_EQ(section.field().prompt(), u"Enjoy responsibly"_s);
    EXPECT_EQ(section.field().font().pointSizeF(), 13);
    // QRect::right() is x + width - 1, hence the extra 1: a field at x 0 and 200 wide has right()
    // 199, so a button at x 210 gives 210 - 199 - 1 = 10, the true gap.
    EXPECT_EQ(section.addButton().x() - section.field().geometry().right() - 1, BrandLegalSection::kEntrySpacing);
}

TEST_F(GuideCardLegalTest, LinesAreQuotedAsWrittenAndRemovableOnlyInTheEditor)
{
    // A line holding a placeholder of its own is shown as it is.
    openGuide({{u"legalText"_s, QJsonArray{u"© Acme Ltd"_s, u"Drink 100% %1 responsibly"_s}}});
    auto& section = place<BrandLegalSection>();
    EXPECT_EQ(shownLines(section), (QStringList{u"“© Acme Ltd”"_s, u"“Drink 100% %1 responsibly”"_s}));
    EXPECT_FALSE(section.none().isVisible());
    for (qsizetype row = 0; row < section.rowCount(); ++row) {
        EXPECT_EQ(section.line(row).font().pointSizeF(), 13);
        EXPECT_EQ(section.line(row).font().weight(), QFont::Normal);
        // Outside the editor there is no button object at all, not merely a hidden one.
        EXPECT_EQ(section.removeButton(row), nullptr);
    }
    brand->setEditing(true);
    settle();
    // Fatal on a mismatch, because the loop below would pass without a single check if there were
    // no rows.
    ASSERT_EQ(section.rowCount(), 2);
    for (qsizetype row = 0; row < section.rowCount(); ++row) {
        SymbolButton* remove = section.removeButton(row);
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->symbol(), u"xmark.circle.fill"_s);
        EXPECT_EQ(remove->ink(), Theme::textDim().resolve());
        EXPECT_TRUE(remove->isVisible());
        EXPECT_GE(remove->x(), section.line(row).geometry().right()) << "at the row's end";
    }
}

TEST_F(GuideCardLegalTest, AQuotedLineIsOneLocalisedText)
{
    PseudoBundle pseudo;
    pseudo.install();
    // Equality holds only if the quotes lie inside the marked text, not when they are joined on
    // after the lookup.
    EXPECT_EQ(BrandLegalSection::quoted(u"© Acme Ltd"_s), PseudoBundle::marked(u"“© Acme Ltd”"_s));
}

TEST_F(GuideCardLegalTest, ACopyOfALineIsAddedAndOneRemoveTakesBothCopies)
{
    openGuide({{u"legalText"_s, QJsonArray{u"© Acme Ltd"_s, u"Enjoy responsibly"_s}}});
    brand->setEditing(true);
    auto& section = place<BrandLegalSection>();
    SheetTextField& field = section.field();
    field.setFocus();
    QTest::keyClicks(&field, u"  © Acme Ltd "_s);
    QTest::keyClick(&field, Qt::Key_Return);
    // Trimmed, the typed text equals the first line, yet it is appended: adding does not filter
    // duplicates.
    EXPECT_EQ(brand->guide().legalText,
              (QList<QString>{u"© Acme Ltd"_s, u"Enjoy responsibly"_s, u"© Acme Ltd"_s}));
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(brand->newLegal(), QString());
    EXPECT_TRUE(field.hasFocus()) << "the entry keeps the keys after Add";
    ASSERT_EQ(section.rowCount(), 3);
    settle();

    // Removal goes by the line's text, not by its row: clicking row 2 also takes row 0, so one of
    // three lines is left.
    QTest::mouseClick(section.removeButton(2), Qt::LeftButton);
    EXPECT_EQ(brand->guide().legalText, (QList<QString>{u"Enjoy responsibly"_s}));
    EXPECT_EQ(shownLines(section), (QStringList{u"“Enjoy responsibly”"_s}));
    settle();
    QTest::mouseClick(section.removeButton(0), Qt::LeftButton);
    EXPECT_TRUE(brand->guide().legalText.isEmpty());
    EXPECT_TRUE(section.none().isVisible());
    settle();
    EXPECT_EQ(&field, &section.field()) << "the entry was kept";
    // Puts back the guide as it was opened, so the edits above do not reach the check in
    // TearDown().
    brand->setGuide(written);
}

TEST_F(GuideCardLegalTest, TheAddButtonTakesTrimmedTextAndIgnoresABlankOne)
{
    openGuide({});
    brand->setEditing(true);
    auto& section = place<BrandLegalSection>();
    SheetTextField& field = section.field();
    brand->setNewLegal(u" \t "_s);
    QTest::mouseClick(&section.addButton(), Qt::LeftButton);
    // Trimming leaves nothing of the blank and the tab, so no line is added, and the entry is not
    // cleared either.
    EXPECT_TRUE(brand->guide().legalText.isEmpty());
    EXPECT_EQ(field.text(), u" \t "_s);
    brand->setNewLegal(u"\t18+ only  "_s);
    QTest::mouseClick(&section.addButton(), Qt::LeftButton);
    EXPECT_EQ(brand->guide().legalText, (QList<QString>{u"18+ only"_s}));
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(field.hasFocus()) << "the next line can be typed at once";
    brand->setGuide(written);
}

TEST_F(GuideCardLegalTest, ALongLineIsCutAfterTwoLines)
{
    const QString long_ = u"This product is sold subject to the terms of the licence agreement; "
                          u"reproduction, resale or public performance without the written consent of "
                          u"Acme Worldwide Ltd is forbidden in every country where the brand is registered."_s;
    openGuide({{u"legalText"_s, QJsonArray{long_}}});
    auto& section = place<BrandLegalSection>(360);
    ThemeText& line = section.line(0);
    EXPECT_EQ(line.text(), u"“"_s + long_ + u"”"_s) << "the whole line is kept";
    const QString shown = line.shownText();
    EXPECT_TRUE(shown.endsWith(u"…"_s)) << shown.toStdString();
    // The shown text has a line break between its lines, so two lines hold one break.
    EXPECT_EQ(shown.count(u'\n'), BrandLegalSection::kMostLines - 1);
    // The height is in whole pixels, so the limit is rounded up with one to spare: at a line
    // spacing of 16.4, two lines are 32.8, which allows 34.
    EXPECT_LE(line.height(),
              std::ceil(BrandLegalSection::kMostLines * QFontMetricsF(line.font()).lineSpacing()) + 1);
}

TEST_F(GuideCardLegalTest, WhileAGuideIsReadLinesAreNeitherAddedNorRemoved)
{
    openGuide({{u"legalText"_s, QJsonArray{u"© Acme Ltd"_s}}});
    brand->setEditing(true);
    auto& section = place<BrandLegalSection>();
    brand->setAnalyzing(u"Reading acme.pdf…"_s);
    section.field().setFocus();
    QTest::keyClicks(&section.field(), u"18+ only"_s);
    QTest::keyClick(&section.field(), Qt::Key_Return);
    QTest::mouseClick(section.removeButton(0), Qt::LeftButton);
    // Neither Return nor the remove button changed the guide, though the field itself still took
    // the keys.
    EXPECT_EQ(brand->guide(), written);
    EXPECT_EQ(section.field().text(), u"18+ only"_s);
    brand->setAnalyzing(std::nullopt);
}

} // namespace
} // namespace tarnwick
