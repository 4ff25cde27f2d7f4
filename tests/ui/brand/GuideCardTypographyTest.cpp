/*
 * Checks the typography and fonts sections of the guide card, and the one-line summary of the type
 * rules. Guides are opened from JSON, the section is placed on the shared brand object, and later
 * changes go through that object or through real key presses and clicks. The fonts section has two
 * faces, a list of lines when closed and a joined line with an entry field when editing, and
 * setEditing switches between them. The text being typed lives in the brand object as newFont and
 * is mirrored by the field. Tests that change the guide put the written one back before TearDown
 * checks the store.
 */
#include "ui/brand/BrandFontsSection.h"
#include "ui/brand/BrandTypeRulesText.h"
#include "ui/brand/BrandTypographySection.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/PseudoBundle.h"
#include "ui/brand/GuideSectionFixture.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Without a usage the member is left out altogether instead of being written empty, which is the
// case where the section makes no usage label. The priority is the same for each face, so it
// cannot affect the order.
QJsonObject face(const QString& role, const QString& family, const std::optional<QString>& usage = std::nullopt)
{
    QJsonObject made{{u"role"_s, role}, {u"family"_s, family}, {u"priority"_s, 1}};
    if (usage)
        made.insert(u"usage"_s, *usage);
    return made;
}

QStringList texts(const QList<ThemeText*>& lines)
{
    QStringList shown;
    for (const ThemeText* line : lines)
        shown.append(line->text());
    return shown;
}

// Where the baseline of a one-line text lies in the window: the line is
// drawn centred in the text's height.
double baseline(const ThemeText& text)
{
    // Half of the spare height lies above the line, and the ascent leads from there to the
    // baseline. For a label 24 high with a font height of 20 and an ascent of 16, that is 2 + 16 =
    // 18 below its top. Mapping to the window makes labels with different parents comparable.
    const QFontMetricsF metrics(text.font());
    return text.mapTo(text.window(), QPoint(0, 0)).y() + (text.height() - metrics.height()) / 2 + metrics.ascent();
}

class GuideCardTypographyTest : public test::GuideSectionFixture {
protected:
    // Runs the store check before the base teardown, so a test that left a change behind fails by
    // itself.
    void TearDown() override
    {
        expectStoreUntouched();
        GuideSectionFixture::TearDown();
    }
};

TEST_F(GuideCardTypographyTest, EachTypefaceIsARowOfRoleFamilyAndUsageOnOneBaseline)
{
    openGuide({{u"typography"_s,
                QJsonArray{face(u"headline"_s, u"Inter Display"_s, u"titles and covers"_s),
                           face(u"ui"_s, u"Inter"_s), face(u"display"_s, u"Lora"_s, u"quotes"_s),
                           face(u"pull quote"_s, u"Lora Italic"_s), face(u"body"_s, u"Inter"_s)}}});
    auto& section = place<BrandTypographySection>();
    struct Row {
        QString role;
        QString family;
        std::optional<QString> usage;
    };
    // The guide's order; the same family twice stays twice.
    const QList<Row> rows{{u"Headlines"_s, u"Inter Display"_s, u"titles and covers"_s},
                          {u"UI"_s, u"Inter"_s, std::nullopt},
                          {u"Display"_s, u"Lora"_s, u"quotes"_s},
                          {u"Pull Quote"_s, u"Lora Italic"_s, std::nullopt},
                          {u"Body"_s, u"Inter"_s, std::nullopt}};
    // Stops the test on a wrong count, because the loop indexes the section's rows without a check
    // of its own.
    ASSERT_EQ(section.rowCount(), rows.size());
    for (qsizetype index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        const Row& row = rows[index];
        ThemeText& role = section.role(index);
        ThemeText& family = section.family(index);
        EXPECT_EQ(role.text(), row.role);
        EXPECT_EQ(role.shownText(), row.role) << "no title is cut";
        // The constant is a lower bound: the column may grow for a long title, but then it grows
        // for all rows, as the next check demands.
        EXPECT_GE(role.width(), BrandTypographySection::kRoleWidth);
        EXPECT_EQ(role.width(), section.role(0).width()) << "one column for every row";
        EXPECT_EQ(role.font().pointSizeF(), 11);
        EXPECT_EQ(role.ink(), Theme::textDim().resolve());
        EXPECT_EQ(family.text(), row.family);
        EXPECT_EQ(family.font().pointSizeF(), 18);
        EXPECT_EQ(family.font().weight(), QFont::Medium);
        // The family name is written in the app's content font, not in the typeface it names, so a
        // family that is not installed still reads the same.
        EXPECT_EQ(family.font().family(), Typography::contentFont(18).family());
        EXPECT_EQ(family.shownText(), row.family) << "nothing is cut";
        // Uses x plus width and not QRect::right(), so the gap needs no correction by one.
        EXPECT_EQ(family.x() - role.x() - role.width(), BrandTypographySection::kSpacing);
        // Sizes 11 and 18 have different ascents, so equal tops would not line up. One pixel is
        // allowed because widgets sit at whole positions.
        EXPECT_NEAR(baseline(role), baseline(family), 1.0);
        // An absent usage is a null label, not an empty one. Asserted, as the label is
        // dereferenced below.
        ASSERT_EQ(section.usage(index) != nullptr, row.usage.has_value());
        if (row.usage) {
            ThemeText& usage = *section.usage(index);
            EXPECT_EQ(usage.text(), *row.usage);
            EXPECT_EQ(usage.font().pointSizeF(), 11);
            EXPECT_EQ(usage.ink(), Theme::textDim().resolve());
            EXPECT_NEAR(baseline(usage), baseline(family), 1.0);
        }
    }
    // isHidden() tells whether the label itself was hidden, whether or not its parents are on
    // screen.
    EXPECT_TRUE(section.summary().isHidden()) << "no type rules, no summary";
}

TEST_F(GuideCardTypographyTest, TheTypeRulesSummaryTellsWhatTheRulesState)
{
    struct Case {
        const char* what;
        std::optional<QJsonObject> rules;  // none: the guide has no type rules
        std::optional<QString> summary;    // none: no summary line
    };
    // Phrases appear in a fixed order and each drops out alone. A ratio needs two values: one
    // value or none gives no phrase, and a third is ignored, so 0.289, 0.999, 0.1 reads as 28–99%.
    // Percentages are cut, yet 0.29 stays 29 despite its binary form, and 0.555 gives 55. A ratio
    // with 1e300 has no whole percentage and is left out, while "no italics" beside it remains.
    // Words match by exact case, so "AVOID" adds nothing.
    const QList<Case> cases{
        {"every rule",
         QJsonObject{{u"textCase"_s, u"sentence"_s},
                     {u"allCaps"_s, u"avoid"_s},
                     {u"italic"_s, u"avoid"_s},
                     {u"subheadOfHeadline"_s, QJsonArray{0.5, 0.7}},
                     {u"bodyOfSubhead"_s, QJsonArray{0.6, 0.8}}},
         u"sentence case · no ALL CAPS · no italics · subheads 50–70% of the headline · body 60–80% of the subhead"_s},
        {"no type rules", std::nullopt, std::nullopt},
        {"type rules without a member", QJsonObject{}, std::nullopt},
        {"words of another case add nothing",
         QJsonObject{{u"allCaps"_s, u"Avoid"_s}, {u"italic"_s, u"AVOID"_s}}, std::nullopt},
        {"other words add nothing", QJsonObject{{u"allCaps"_s, u"allowed"_s}, {u"italic"_s, u"allowed"_s}},
         std::nullopt},
        {"capitals for headlines", QJsonObject{{u"allCaps"_s, u"headlines"_s}}, u"headlines in capitals"_s},
        {"a one-value ratio gives no scale line",
         QJsonObject{{u"subheadOfHeadline"_s, QJsonArray{0.5}}, {u"bodyOfSubhead"_s, QJsonArray{}}}, std::nullopt},
        {"a one-value ratio beside a whole one",
         QJsonObject{{u"textCase"_s, u"title"_s},
                     {u"subheadOfHeadline"_s, QJsonArray{0.6}},
                     {u"bodyOfSubhead"_s, QJsonArray{0.6, 0.8}}},
         u"title case · body 60–80% of the subhead"_s},
        {"percentages cut toward zero, the first two values read",
         QJsonObject{{u"subheadOfHeadline"_s, QJsonArray{0.289, 0.999, 0.1}},
                     {u"bodyOfSubhead"_s, QJsonArray{0.29, 0.555}}},
         u"subheads 28–99% of the headline · body 29–55% of the subhead"_s},
        {"a ratio no whole percentage holds",
         QJsonObject{{u"subheadOfHeadline"_s, QJsonArray{0.5, 1e300}}, {u"italic"_s, u"avoid"_s}},
         u"no italics"_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each guide has the same single typeface, so the type rules are all that differs between
        // cases.
        QJsonObject members{{u"typography"_s, QJsonArray{face(u"headline"_s, u"Inter"_s)}}};
        if (test.rules)
            members.insert(u"typeRules"_s, *test.rules);
        openGuide(members);
        EXPECT_EQ(BrandCardPieces::typeRulesSummary(brand->guide().typeRules), test.summary);
        // Made on the stack after openGuide, so it reads this case's guide and is gone before the
        // next case opens another.
        BrandTypographySection section(*brand);
        EXPECT_EQ(section.summary().isHidden(), !test.summary.has_value());
        if (test.summary) {
            EXPECT_EQ(section.summary().text(), *test.summary);
            EXPECT_TRUE(section.summary().style().wraps) << "the whole summary shows";
            EXPECT_EQ(section.summary().font().pointSizeF(), 11);
            EXPECT_EQ(section.summary().ink(), Theme::textDim().resolve());
        }
    }
}

TEST_F(GuideCardTypographyTest, TheSummaryIsLocalisedPhraseByPhrase)
{
    PseudoBundle pseudo;
    pseudo.install();
    BrandGuide::TypeRules rules;
    rules.textCase = u"sentence"_s;
    rules.bodyOfSubhead = QList<double>{0.6, 0.8};
    // Each phrase is marked by itself and the separators stay outside the marks, so phrases are
    // translated one at a time and joined afterwards.
    EXPECT_EQ(BrandCardPieces::typeRulesSummary(rules),
              PseudoBundle::marked(u"sentence case"_s) + u" · "_s +
                  PseudoBundle::marked(u"body 60–80% of the subhead"_s));
}

TEST_F(GuideCardTypographyTest, TheRowsStayWhileOtherPartsOfTheGuideChange)
{
    openGuide({{u"typography"_s, QJsonArray{face(u"headline"_s, u"Inter"_s), face(u"body"_s, u"Lora"_s)}}});
    auto& section = place<BrandTypographySection>();
    // Turns null if the row is deleted, so the later comparison shows that the row survived and
    // was not merely replaced.
    const QPointer<ThemeText> family = &section.family(1);
    BrandGuide edited = brand->guide();
    edited.notes = u"Print on matte stock."_s;
    BrandGuide::TypeRules rules;
    rules.italic = u"avoid"_s;
    // Type rules belong to the same section as the rows, yet changing them must update the summary
    // without rebuilding the rows.
    edited.typeRules = rules;
    brand->setGuide(edited);
    EXPECT_EQ(family.data(), &section.family(1)) << "the row was kept";
    EXPECT_EQ(section.summary().text(), u"no italics"_s);
    EXPECT_FALSE(section.summary().isHidden());

    BrandGuide::Typeface caption;
    caption.family = u"Söhne"_s;
    caption.role = u"caption"_s;
    edited.typography = QList<BrandGuide::Typeface>{caption};
    brand->setGuide(edited);
    // Two rows have become one, so index 1 is no longer valid from here on.
    ASSERT_EQ(section.rowCount(), 1);
    EXPECT_EQ(section.role(0).text(), u"Captions"_s);
    EXPECT_EQ(section.family(0).text(), u"Söhne"_s);
    brand->setGuide(written);
}

TEST_F(GuideCardTypographyTest, TheClosedFontsListIsOneLinePerFamilyOrAny)
{
    openGuide({{u"fonts"_s, QJsonArray{u"Inter"_s, u"Lora"_s, u"Inter"_s}}});
    auto& section = place<BrandFontsSection>();
    EXPECT_EQ(texts(section.lines()), (QStringList{u"Inter"_s, u"Lora"_s, u"Inter"_s}));
    for (const ThemeText* line : section.lines()) {
        EXPECT_EQ(line->font().pointSizeF(), 18);
        EXPECT_EQ(line->font().weight(), QFont::Medium);
        // Asks whether the line would show if the section did, which does not depend on the window
        // being on screen.
        EXPECT_TRUE(line->isVisibleTo(&section));
    }
    EXPECT_FALSE(section.field().isVisibleTo(&section)) << "no entry outside the editor";

    BrandGuide none = brand->guide();
    // An empty list does not give an empty section: a single "any" line takes its place, in normal
    // weight and a dim ink so that it does not pass for a family name.
    none.fonts.clear();
    brand->setGuide(none);
    ASSERT_EQ(section.lines().size(), 1);
    const ThemeText& any = *section.lines().front();
    EXPECT_EQ(any.text(), u"any"_s);
    EXPECT_EQ(any.font().pointSizeF(), 18);
    EXPECT_EQ(any.font().weight(), QFont::Normal);
    EXPECT_EQ(any.ink(), Theme::textDim().resolve());
    brand->setGuide(written);
}

TEST_F(GuideCardTypographyTest, TheEditorAddsTrimmedFamiliesTwiceIfTypedTwiceAndKeepsTheFieldFocused)
{
    openGuide({});
    // Editing is switched on before the section is made, so this also covers a section that starts
    // out in the editor.
    brand->setEditing(true);
    auto& section = place<BrandFontsSection>();
    SheetTextField& field = section.field();
    ASSERT_TRUE(field.isVisible());
    EXPECT_EQ(field.prompt(), u"Helvetica Neue"_s);
    EXPECT_EQ(section.editorText().text(), u"any"_s);
    EXPECT_EQ(section.editorText().font().pointSizeF(), 13);
    EXPECT_FALSE(section.clearButton().isVisible()) << "nothing to clear";
    for (const ThemeText* line : section.lines())
        EXPECT_FALSE(line->isVisibleTo(&section));

    field.setFocus();
    QTest::keyClicks(&field, u"   Inter "_s);
    // Return adds the trimmed "Inter" and empties the entry both in the field and in the brand
    // object. The field must be the same widget afterwards, or the focus would be lost.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(brand->guide().fonts, (QList<QString>{u"Inter"_s}));
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(brand->newFont(), QString());
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(&field, &section.field()) << "the field is not made again";
    EXPECT_TRUE(section.clearButton().isVisible());

    // The same family again, with tabs pasted around it, by the button.
    brand->setNewFont(u"\tInter\t"_s);
    // Text set on the brand object reaches the field unchanged, tabs included. Trimming happens
    // when the family is added, so the guide receives plain "Inter", and a family already listed
    // is not refused.
    EXPECT_EQ(field.text(), u"\tInter\t"_s);
    QTest::mouseClick(&section.addButton(), Qt::LeftButton);
    EXPECT_EQ(brand->guide().fonts, (QList<QString>{u"Inter"_s, u"Inter"_s}));
    EXPECT_EQ(section.editorText().text(), u"Inter, Inter"_s);
    EXPECT_EQ(field.text(), QString());
    EXPECT_TRUE(field.hasFocus()) << "the next family can be typed at once";

    // A blank entry changes nothing and stays as typed.
    QTest::keyClicks(&field, u"   "_s);
    QTest::keyClick(&field, Qt::Key_Return);
    // Three spaces trim to nothing, so the guide keeps its two families and the entry is not
    // emptied.
    EXPECT_EQ(brand->guide().fonts.size(), 2);
    EXPECT_EQ(field.text(), u"   "_s);

    QTest::mouseClick(&section.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(brand->guide().fonts.isEmpty());
    EXPECT_EQ(section.editorText().text(), u"any"_s);
    EXPECT_FALSE(section.clearButton().isVisible());
    EXPECT_EQ(field.text(), u"   "_s) << "Clear leaves the entry";
    brand->setGuide(written);
}

TEST_F(GuideCardTypographyTest, OpeningTheEditorSwitchesTheListToTheJoinedLineAndTheEntry)
{
    openGuide({{u"fonts"_s, QJsonArray{u"Inter"_s, u"Lora"_s}}});
    auto& section = place<BrandFontsSection>();
    EXPECT_TRUE(section.lines().front()->isVisible());
    EXPECT_FALSE(section.editorText().isVisible());
    brand->setEditing(true);
    // Checked without settling: the switch has to take effect within setEditing itself.
    EXPECT_FALSE(section.lines().front()->isVisible());
    EXPECT_TRUE(section.editorText().isVisible());
    EXPECT_EQ(section.editorText().text(), u"Inter, Lora"_s);
    EXPECT_TRUE(section.field().isVisible());
    EXPECT_TRUE(section.clearButton().isVisible());
    brand->setEditing(false);
    EXPECT_TRUE(section.lines().front()->isVisible());
    EXPECT_FALSE(section.field().isVisible());
}

TEST_F(GuideCardTypographyTest, WhileAGuideIsReadFontsAreNeitherAddedNorCleared)
{
    openGuide({{u"fonts"_s, QJsonArray{u"Inter"_s}}});
    brand->setEditing(true);
    auto& section = place<BrandFontsSection>();
    // A text here marks a reading in progress, and nullopt further down ends it.
    brand->setAnalyzing(u"Reading acme.pdf…"_s);
    section.field().setFocus();
    QTest::keyClicks(&section.field(), u"Lora"_s);
    // While reading, Return must neither add the family nor empty the field. The typed "Lora"
    // waits there and is added by the second Return, once the reading is over, without being typed
    // again.
    QTest::keyClick(&section.field(), Qt::Key_Return);
    QTest::mouseClick(&section.clearButton(), Qt::LeftButton);
    // Compares the whole guide, so it covers both the refused Return and the refused click on
    // Clear.
    EXPECT_EQ(brand->guide(), written) << "the reading's result would drop the edit";
    EXPECT_EQ(section.field().text(), u"Lora"_s);
    brand->setAnalyzing(std::nullopt);
    QTest::keyClick(&section.field(), Qt::Key_Return);
    EXPECT_EQ(brand->guide().fonts, (QList<QString>{u"Inter"_s, u"Lora"_s}));
    brand->setGuide(written);
}

} // namespace
} // namespace tarnwick
