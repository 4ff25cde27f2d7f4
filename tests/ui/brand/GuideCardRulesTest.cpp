/*
 * Checks how the rules section and the notes text follow a brand guide. A test usually opens a
 * guide from JSON members, places the widget on it and then drives the shared brand object through
 * setGuide or setEditing, expecting the widget already in place to update itself. Rules are
 * grouped by topic into disclosures whose body exists while they are open. Tests that change the
 * guide set it back to the one first written before the store is checked in TearDown.
 */
#include "ui/brand/BrandNotesText.h"
#include "ui/brand/BrandRulesSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/PseudoBundle.h"
#include "ui/brand/BrandRulesList.h"
#include "ui/brand/GuideSectionFixture.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/Mono.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Gives the JSON form of a rule, as openGuide takes it, with any topic or kind, including ones the
// section has no group for.
QJsonObject rule(const QString& topic, const QString& kind, const QString& text)
{
    return {{u"topic"_s, topic}, {u"kind"_s, kind}, {u"text"_s, text}};
}

// Twenty rules in mixed order: four of colour, three of type, three of
// logo, two of layout, two of imagery, two of "other", and four of topics
// with no group ("typography", "Colour" in another case, "tone", "").
QJsonArray twentyRules()
{
    // The colour rules are stored as don't, do, "Dont", do, so an opened colour group shows at
    // once that dos move ahead, that stored order is kept among them and that the kind is matched
    // by exact case.
    return {rule(u"logo"_s, u"dont"_s, u"Never stretch the logo"_s),
            rule(u"colour"_s, u"dont"_s, u"No red on green"_s),
            rule(u"typography"_s, u"do"_s, u"Set body in Inter"_s),
            rule(u"colour"_s, u"do"_s, u"Lead with Acme Red"_s),
            rule(u"imagery"_s, u"do"_s, u"Daylight photography"_s),
            rule(u"type"_s, u"do"_s, u"Headlines in sentence case"_s),
            rule(u"Colour"_s, u"do"_s, u"Keep white space"_s),
            rule(u"other"_s, u"do"_s, u"Ask the brand team"_s),
            rule(u"layout"_s, u"do"_s, u"Twelve-column grid"_s),
            rule(u"colour"_s, u"Dont"_s, u"Tints up to 20%"_s),
            rule(u"type"_s, u"dont"_s, u"No condensed faces"_s),
            rule(u"logo"_s, u"do"_s, u"Clear space of one x-height"_s),
            rule(u"tone"_s, u"do"_s, u"Speak plainly"_s),
            rule(u"colour"_s, u"do"_s, u"Black text on white"_s),
            rule(u"layout"_s, u"dont"_s, u"No full bleed text"_s),
            rule(u"type"_s, u"do"_s, u"Tracking 0 for body"_s),
            rule(u"imagery"_s, u"dont"_s, u"No stock handshakes"_s),
            rule(u""_s, u"do"_s, u"Untitled rule"_s),
            rule(u"logo"_s, u"do"_s, u"Logo top left"_s),
            rule(u"other"_s, u"dont"_s, u"No memes"_s)};
}

// Reads the rules back from the list, so the order is the one the list holds and not the guide's.
QStringList ruleTexts(const BrandRulesList& list)
{
    QStringList texts;
    for (const BrandGuide::Rule& each : list.rules())
        texts.append(each.text);
    return texts;
}

class GuideCardRulesTest : public test::GuideSectionFixture {
protected:
    // The store is checked while the fixture is still standing; the base teardown has to be called
    // last, or its own work would be lost.
    void TearDown() override
    {
        expectStoreUntouched();
        GuideSectionFixture::TearDown();
    }
};

TEST_F(GuideCardRulesTest, TheHeadingCountsEveryRuleAndTheGroupsComeInTopicOrderClosed)
{
    openGuide({{u"rules"_s, twentyRules()}});
    auto& section = place<BrandRulesSection>(640, 700);
    EXPECT_EQ(section.headingText().text(), u"RULES · 20"_s) << "rules of other topics count too";
    EXPECT_EQ(section.headingText().ink(), Theme::textDim().resolve());
    EXPECT_EQ(section.shownTopics(),
              (QStringList{u"colour"_s, u"type"_s, u"logo"_s, u"layout"_s, u"imagery"_s, u"other"_s}));
    // These counts add up to 16. The other four of the twenty rules have topics without a group
    // and appear in the heading's number alone.
    const QList<std::pair<QString, QString>> labels{{u"colour"_s, u"Colour · 4"_s}, {u"type"_s, u"Typography · 3"_s},
                                                    {u"logo"_s, u"Logo · 3"_s},     {u"layout"_s, u"Layout · 2"_s},
                                                    {u"imagery"_s, u"Imagery · 2"_s}, {u"other"_s, u"Other · 2"_s}};
    // Carries the bottom edge of the item above, the heading's at first. QRect::bottom() is the
    // last pixel inside, so a group that touches the one before still passes.
    int lastTop = section.headingText().geometry().bottom();
    for (const auto& [topic, label] : labels) {
        SCOPED_TRACE(topic.toStdString());
        Disclosure* group = section.group(topic);
        ASSERT_NE(group, nullptr);
        auto* text = qobject_cast<ThemeText*>(group->header().label());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), label);
        EXPECT_EQ(text->font().pointSizeF(), 13);
        EXPECT_FALSE(group->isOpen()) << "collapsed at first";
        // A closed group has no body at all, so code that reads body() must be ready for null.
        EXPECT_EQ(group->body(), nullptr);
        EXPECT_GT(group->y(), lastTop) << "below the one before";
        lastTop = group->geometry().bottom();
    }
}

TEST_F(GuideCardRulesTest, AGroupOpensOnAClickOnItsLabelWithTheDosFirst)
{
    openGuide({{u"rules"_s, twentyRules()}});
    auto& section = place<BrandRulesSection>(640, 700);
    Disclosure& colour = *section.group(u"colour"_s);
    QWidget* label = colour.header().label();
    // The click goes to the header widget, at the centre of the label's geometry, to show that the
    // label is part of the area that opens the group.
    QTest::mouseClick(&colour.header(), Qt::LeftButton, {}, label->geometry().center());
    ASSERT_TRUE(colour.isOpen());
    auto* list = qobject_cast<BrandRulesList*>(colour.body());
    ASSERT_NE(list, nullptr);
    // "Dont" is no don't; the don't goes last.
    EXPECT_EQ(ruleTexts(*list),
              (QStringList{u"Lead with Acme Red"_s, u"Tints up to 20%"_s, u"Black text on white"_s, u"No red on green"_s}));
    EXPECT_EQ(section.group(u"logo"_s)->body(), nullptr) << "the others stay closed";
}

TEST_F(GuideCardRulesTest, RulesOfTopicsWithoutAGroupAreCountedButNotShown)
{
    // The key with a group is "type"; "typography" is not taken as another spelling of it.
    openGuide({{u"rules"_s, QJsonArray{rule(u"typography"_s, u"do"_s, u"Inter for body"_s),
                                       rule(u"typography"_s, u"dont"_s, u"No script faces"_s),
                                       rule(u"typography"_s, u"do"_s, u"Sentence case"_s)}}});
    auto& section = place<BrandRulesSection>();
    EXPECT_EQ(section.headingText().text(), u"RULES · 3"_s);
    EXPECT_TRUE(section.shownTopics().isEmpty());
    // Searches the children as well, so that not even a hidden group has been made.
    EXPECT_TRUE(section.findChildren<Disclosure*>().isEmpty());
}

TEST_F(GuideCardRulesTest, TheHeadingIsLocalisedWithItsCount)
{
    PseudoBundle pseudo;
    pseudo.install();
    // The count lies inside the marked text, so the heading is looked up as one phrase and a
    // translation can place the number.
    EXPECT_EQ(BrandRulesSection::heading(7), PseudoBundle::marked(u"RULES · 7"_s));
}

TEST_F(GuideCardRulesTest, AnOpenedGroupStaysOpenWhileTheGuideChanges)
{
    openGuide({{u"rules"_s, twentyRules()}});
    auto& section = place<BrandRulesSection>(640, 700);
    Disclosure* logo = section.group(u"logo"_s);
    QTest::mouseClick(&logo->header(), Qt::LeftButton);
    ASSERT_TRUE(logo->isOpen());
    // A QPointer turns null when its widget is deleted. If the body were made again, the
    // comparison below would fail even if the new one got the old address.
    const QPointer<QWidget> body = logo->body();

    // Elsewhere in the guide: nothing of the section is made again.
    BrandGuide edited = brand->guide();
    // The guide was copied, so these edits reach the section when setGuide is called, in one
    // change that leaves the rules alone.
    edited.notes = u"Print on matte stock."_s;
    edited.fonts = {u"Inter"_s};
    brand->setGuide(edited);
    EXPECT_EQ(section.group(u"logo"_s), logo);
    EXPECT_TRUE(logo->isOpen());
    EXPECT_EQ(logo->body(), body.data());

    // The logo rules themselves change: the group follows, still open.
    edited.rules->append(BrandGuide::Rule{u"logo"_s, u"dont"_s, u"No drop shadows"_s});
    // One logo rule more and the four colour rules fewer: 20 + 1 - 4 = 17. The rule with the topic
    // "Colour" is not matched and stays.
    edited.rules->removeIf([](const BrandGuide::Rule& each) { return each.topic == u"colour"_s; });
    brand->setGuide(edited);
    EXPECT_EQ(section.headingText().text(), u"RULES · 17"_s);
    EXPECT_EQ(section.group(u"colour"_s), nullptr);
    // The group is fetched again rather than used through the earlier pointer, as a change to its
    // rules may replace the widget. What has to survive is its open state.
    ASSERT_NE(section.group(u"logo"_s), nullptr);
    EXPECT_TRUE(section.group(u"logo"_s)->isOpen());
    auto* list = qobject_cast<BrandRulesList*>(section.group(u"logo"_s)->body());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ruleTexts(*list).size(), 4);
    EXPECT_EQ(section.shownTopics(), (QStringList{u"type"_s, u"logo"_s, u"layout"_s, u"imagery"_s, u"other"_s}));
    EXPECT_FALSE(section.group(u"type"_s)->isOpen());

    // Back again: the colour group returns closed, in its place.
    brand->setGuide(written);
    // Groups return to their topic's place, not to the end. Colour was never opened and comes back
    // closed, while logo stays open through a second change of its rules.
    EXPECT_EQ(section.shownTopics().front(), u"colour"_s);
    EXPECT_FALSE(section.group(u"colour"_s)->isOpen());
    EXPECT_LT(section.group(u"colour"_s)->y(), section.group(u"type"_s)->y());
    EXPECT_TRUE(section.group(u"logo"_s)->isOpen());
}

TEST_F(GuideCardRulesTest, TenLinesOfNotesShowFourClosedAndAllInTheEditor)
{
    QStringList lines;
    for (int line = 1; line <= 10; ++line)
        lines.append(u"Note %1: keep the layout calm."_s.arg(line));
    const QString notes = lines.join(u'\n');
    openGuide({{u"notes"_s, notes}});
    auto& text = place<BrandNotesText>();
    EXPECT_EQ(text.text(), notes);
    EXPECT_EQ(text.toolTip(), notes) << "the whole notes in the tip";
    EXPECT_EQ(text.font().pointSizeF(), 13);
    EXPECT_EQ(text.ink(), Theme::textDim().resolve());
    const double lineSpacing = QFontMetricsF(text.font()).lineSpacing();
    QString shown = text.shownText();
    // Lines are counted by the breaks between them, so four lines have three breaks.
    EXPECT_EQ(shown.count(u'\n'), BrandNotesText::kClosedLines - 1) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"…"_s));
    // Line spacing can be fractional while widget heights are whole, hence the rounding up and one
    // spare pixel.
    EXPECT_LE(text.height(), std::ceil(BrandNotesText::kClosedLines * lineSpacing) + 1);

    brand->setEditing(true);
    // The height follows the switch through the layout, so it must settle before it is measured.
    settle();
    EXPECT_EQ(text.shownText(), notes);
    EXPECT_GE(text.height(), std::floor(10 * lineSpacing));

    brand->setEditing(false);
    settle();
    EXPECT_LE(text.height(), std::ceil(BrandNotesText::kClosedLines * lineSpacing) + 1);
    BrandGuide edited = brand->guide();
    edited.notes = u"Short."_s;
    brand->setGuide(edited);
    // No settling here: the text and its tip must be new as soon as setGuide returns.
    EXPECT_EQ(text.text(), u"Short."_s);
    EXPECT_EQ(text.toolTip(), u"Short."_s);
    brand->setGuide(written);
}

} // namespace
} // namespace tarnwick
