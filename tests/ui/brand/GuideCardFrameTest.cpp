/*
 * Builds the guide card over a guide written as JSON and checks which rows it shows, in which
 * order, and their texts, sizes, buttons and focus. showGuide() takes the JSON through the store
 * into a new state and puts a card over that state; a test then changes the state or clicks in the
 * card, and reads the widgets back. The card is built on the state, so it has to be deleted before
 * the state is replaced or reset. After changes that take rows away, settleCard() has to run
 * before the rows are counted.
 */
#include "ui/brand/BrandGuideCard.h"

#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "platform/text/PseudoBundle.h"
#include "support/ControlAudit.h"
#include "ui/brand/BrandCardSection.h"
#include "ui/brand/BrandColourEntry.h"
#include "ui/brand/BrandColourFlow.h"
#include "ui/brand/BrandColourGroups.h"
#include "ui/brand/BrandColourLists.h"
#include "ui/brand/BrandColourRow.h"
#include "ui/brand/BrandColourSwatches.h"
#include "ui/brand/BrandFixture.h"
#include "ui/brand/BrandGuideCardTexts.h"
#include "ui/brand/BrandReadingLine.h"
#include "ui/brand/BrandRulesSection.h"
#include "ui/brand/BrandTintsList.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The hexes of the rows in the order shown, so a comparison checks both the choice of colours and
// their order.
QStringList hexes(const QList<BrandColourRow*>& rows)
{
    QStringList shown;
    for (const BrandColourRow* row : rows)
        shown.append(row->color().hex);
    return shown;
}

// The same for the guide's own colours, to tell what the guide holds from what the card shows of
// it.
QStringList hexes(const QList<BrandGuide::Color>& colours)
{
    QStringList shown;
    for (const BrandGuide::Color& colour : colours)
        shown.append(colour.hex);
    return shown;
}

// The guide card over the state of a real store in the temporary home,
// whose current guide is written as brand.json by hand, the way a guide
// read by the model or edited outside the program reaches the card.
class GuideCardFrameTest : public test::BrandFixture {
protected:
    // The card goes first because it is built on the state. Deleting it also takes it out of the
    // window, which then has no second claim to it. A test that makes no card leaves the pointer
    // null, and deleting null does nothing.
    void TearDown() override
    {
        delete card;
        brand.reset();
        BrandFixture::TearDown();
    }

    // Writes the guide's document into its folder of the store and makes
    // it the current guide, then shows the card over a new state.
    BrandGuideCard& showGuide(const QByteArray& json, int width = 760)
    {
        const std::optional<BrandGuide> parsed = BrandGuide::fromJson(json);
        EXPECT_TRUE(parsed) << json.constData();
        // The guide's id is the name of its folder, so every JSON given here needs an id that can
        // be one.
        const QString folder = store().root() + u'/' + parsed->id;
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u"/brand.json"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing flushes the bytes, so the whole document is on the disk before the store and the
        // new state are asked for it.
        file.close();
        store().makeCurrent(*parsed);
        // This destroys the state before it, so a test that calls showGuide() again has to delete
        // the old card first.
        brand = makeState();
        // Without this check a guide the state did not take could let later checks run against
        // some other guide.
        EXPECT_EQ(brand->guide().id, parsed->id) << "the state took the written guide";
        card = new BrandGuideCard(*brand);
        // The card gets the height it has on the sheet's page, and the window 40 more for what
        // stands around the card.
        card->setFixedHeight(BrandGuardianSheet::kGuidePageHeight);
        window.layout()->addWidget(card);
        showWindow(width, BrandGuardianSheet::kGuidePageHeight + 40);
        activate();
        return *card;
    }

    // What the column shows, top to bottom, joined by " | ": section
    // captions as shown, the other rows by name.
    std::string shownRows() const
    {
        QStringList shown;
        for (int index = 0; index < card->column().count(); ++index) {
            QWidget* row = card->column().itemAt(index)->widget();
            // Spacers in the column have no widget. isVisibleTo() asks whether the row would show
            // along with the card, so the answer does not depend on the window being on the
            // screen.
            if (!row || !row->isVisibleTo(card))
                continue;
            // Sections are told apart by their captions because these change with the mode, as
            // "COLOURS" does to "COLOURS · ΔE ≤ 6". A row that matches nothing below is listed by
            // its class name, so an unexpected row fails the comparison instead of slipping
            // through.
            if (auto* section = qobject_cast<BrandCardSection*>(row))
                shown.append(section->caption().text());
            else if (row == &card->nameField())
                shown.append(u"name field"_s);
            else if (row == &card->readingNote())
                shown.append(u"reading note"_s);
            else if (row == &card->readingLine())
                shown.append(u"reading line"_s);
            else if (row == &card->emptyHint())
                shown.append(u"hint"_s);
            else if (row == &card->colourLists())
                shown.append(u"colour lists"_s);
            else if (row == &card->rules())
                shown.append(u"rules"_s);
            else
                shown.append(QString::fromLatin1(row->metaObject()->className()));
        }
        return shown.join(u" | "_s).toStdString();
    }

    // Focus is asked of the active window only.
    void activate()
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    }

    // Widgets given up with deleteLater() are not surely gone after ordinary event processing
    // inside a test. Sending their deletion events by hand removes them, so that counts and
    // positions are those of the rows that remain.
    void settleCard()
    {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<BrandGuardianState> brand;
    // The window's layout makes the card a child of the window, but the tests delete it themselves
    // so that it goes before the state.
    BrandGuideCard* card = nullptr;
};

TEST_F(GuideCardFrameTest, ANewEmptyGuideShowsTheHintTheEmptyColoursAndTheFontsOnly)
{
    showGuide(R"({"id": "NEW", "name": "New brand"})");
    EXPECT_EQ(shownRows(), "hint | COLOURS | FONTS");
    EXPECT_EQ(card->emptyHint().text(),
              u"Drop the brand guide here — one PDF or several parts (colour, typography, logo). Logo images too."_s);
    EXPECT_TRUE(card->swatches().flow().rows().isEmpty());
    EXPECT_FALSE(card->swatches().entryRow().isVisibleTo(card)) << "the entry is the editor's";

    // A reading puts its line where the hint was.
    brand->setAnalyzing(u"Reading brand.pdf…"_s);
    EXPECT_EQ(shownRows(), "reading line | COLOURS | FONTS");
    EXPECT_EQ(card->readingLine().text().text(), u"Reading brand.pdf…"_s);
    // The guide is still empty when the reading ends, so the hint comes back.
    brand->setAnalyzing(std::nullopt);
    EXPECT_EQ(shownRows(), "hint | COLOURS | FONTS");
}

// Each row of the card under its own condition: one guide a case, read
// from its brand.json.
TEST_F(GuideCardFrameTest, EachSectionShowsUnderItsCondition)
{
    struct Case {
        const char* what;
        QByteArray json;
        bool editing;
        // The whole text of shownRows(), so a missing row, an extra one and a wrong order all
        // fail.
        std::string rows;
    };
    // The cases differ by one condition where they can. The hint goes once there are colours, logo
    // files or legal text, but typefaces, layout, rules, mark colours or notes alone leave it
    // standing. Outside the editor, a secondary colour or a typography list brings the lists by
    // role; the editor shows the plain colours section instead, and keeps the logo and legal
    // sections even when they are empty, so that there is a place to fill them in.
    const QList<Case> cases = {
        {"the editor of an empty guide", R"({"id": "A", "name": "A"})", true,
         "name field | hint | COLOURS · ΔE ≤ 6 | FONTS | LOGO VARIANTS | MANDATORY LEGAL TEXT"},
        {"a read guide: the note, and the lists by role",
         R"({"id": "B", "name": "B", "analysis": {"model": "qwen3-vl:8b", "date": 0, "documents": []},
             "colors": [{"hex": "#D0021B", "name": "Red", "role": "primary"},
                        {"hex": "#FFD100", "name": "Sun", "role": "secondary"}]})",
         false, "reading note | colour lists | FONTS"},
        {"the editor puts the name in the note's place and shows the secondary colours",
         R"({"id": "C", "name": "C", "analysis": {"model": "m", "date": 0, "documents": ["a.pdf"]},
             "colors": [{"hex": "#D0021B", "name": "Red", "role": "primary"},
                        {"hex": "#FFD100", "name": "Sun", "role": "secondary"}]})",
         true, "name field | COLOURS · ΔE ≤ 6 | SECONDARY COLOURS | FONTS | LOGO VARIANTS | MANDATORY LEGAL TEXT"},
        {"typefaces outside the editor: the typography, the lists by role",
         R"({"id": "T", "name": "T", "typography": [{"family": "Inter", "role": "body", "priority": 1}]})", false,
         "hint | colour lists | TYPOGRAPHY"},
        {"typefaces in the editor: the fonts",
         R"({"id": "T2", "name": "T2", "typography": [{"family": "Inter", "role": "body", "priority": 1}]})", true,
         "name field | hint | COLOURS · ΔE ≤ 6 | FONTS | LOGO VARIANTS | MANDATORY LEGAL TEXT"},
        {"layout rules that make a line", R"({"id": "G", "name": "G", "layout": {"logoMinPx": 120}})", false,
         "hint | COLOURS | FONTS | LOGO AND LAYOUT"},
        {"layout rules that make no line", R"({"id": "G2", "name": "G2", "layout": {"logoMinMM": 25}})", false,
         "hint | COLOURS | FONTS"},
        {"a minimum logo width alone", R"({"id": "W", "name": "W", "minLogoWidthPx": 80})", false,
         "hint | COLOURS | FONTS | LOGO VARIANTS"},
        {"logo files", R"({"id": "F", "name": "F", "logoFiles": ["mark.png"]})", false,
         "COLOURS | FONTS | LOGO VARIANTS"},
        {"rules", R"({"id": "R", "name": "R", "rules": [{"topic": "colour", "kind": "do", "text": "Red"}]})", false,
         "hint | COLOURS | FONTS | rules"},
        {"an empty list of rules", R"({"id": "R2", "name": "R2", "rules": []})", false, "hint | COLOURS | FONTS"},
        {"legal text", R"({"id": "L", "name": "L", "legalText": ["© L"]})", false,
         "COLOURS | FONTS | MANDATORY LEGAL TEXT"},
        {"logo colours from the mark's entries, even one that names no colour",
         R"({"id": "D", "name": "D", "markColors": ["nothing:1"]})", false,
         "hint | COLOURS | FONTS | LOGO COLOURS · REPEATED ON THE GUIDE PAGES"},
        {"notes", R"({"id": "N", "name": "N", "notes": "Warm and plain."})", false, "hint | COLOURS | FONTS | NOTES"},
        {"everything, in the card's order",
         R"({"id": "X", "name": "X", "analysis": {"model": "m", "date": 0, "documents": ["a.pdf"]},
             "colors": [{"hex": "#D0021B", "name": "Red", "role": "primary"}],
             "typography": [{"family": "Inter", "role": "body", "priority": 1}],
             "layout": {"logoMinPx": 120}, "logoFiles": ["mark.png"],
             "rules": [{"topic": "logo", "kind": "dont", "text": "No tilt"}], "legalText": ["© X"],
             "markColors": ["rgb:#E30613"], "notes": "Plain."})",
         false,
         "reading note | colour lists | TYPOGRAPHY | LOGO AND LAYOUT | LOGO VARIANTS | rules | MANDATORY LEGAL TEXT "
         "| LOGO COLOURS · REPEATED ON THE GUIDE PAGES | NOTES"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // showGuide() replaces the state, so the card over the old one has to be gone by then. The
        // pointer is null until the new card is there.
        delete card;
        card = nullptr;
        showGuide(each.json);
        // Set after the card is built, so the rows have to follow the change of mode and not only
        // the state they started from.
        brand->setEditing(each.editing);
        EXPECT_EQ(shownRows(), each.rows);
    }
}

// None of these colours is secondary or text, so it is the typography list that brings the lists
// by role. A colour without a role, a "tint" and an "other" all go to the tints, which makes the 3
// in the header.
TEST_F(GuideCardFrameTest, ColoursWithoutRolesButWithATypographyListStandInTheListsAsTints)
{
    showGuide(R"({"id": "T", "name": "T",
                  "typography": [{"family": "Inter", "role": "body", "priority": 1}],
                  "colors": [{"hex": "#111111", "name": "Ink"},
                             {"hex": "#222222", "name": "Grey", "role": "tint"},
                             {"hex": "#333333", "name": "Slate", "role": "other"}]})");
    const BrandColourLists& lists = card->colourLists();
    ASSERT_TRUE(lists.isVisibleTo(card));
    EXPECT_FALSE(card->colours().isVisibleTo(card));
    EXPECT_TRUE(lists.primary().isVisibleTo(card)) << "the primary colours are always there";
    EXPECT_TRUE(lists.primaryFlow().rows().isEmpty());
    EXPECT_FALSE(lists.secondary().isVisibleTo(card));
    EXPECT_FALSE(lists.text().isVisibleTo(card));
    ASSERT_TRUE(lists.tintsGroup().isVisibleTo(card));
    EXPECT_EQ(lists.tintsGroup().header().text(), u"3 tints and special colours — on palette, not for leading"_s);
    EXPECT_FALSE(lists.tintsGroup().isOpen());

    // A click opens the group: all three, compact, in the guide's order.
    QTest::mouseClick(&lists.tintsGroup().header(), Qt::LeftButton);
    EXPECT_TRUE(brand->showTints());
    // A closed group has no list at all, so the pointer is checked before its rows are read.
    ASSERT_NE(lists.tintsList(), nullptr);
    EXPECT_EQ(hexes(lists.tintsList()->rows()), (QStringList{u"#111111"_s, u"#222222"_s, u"#333333"_s}));
    EXPECT_FALSE(lists.tintsList()->rows().front()->isLarge());
}

// An empty list is not the same as no list: its presence alone switches to the lists by role, but
// with no typeface in it the card shows the fonts section instead of the typography.
TEST_F(GuideCardFrameTest, AnEmptyTypographyListCountsAsRolesYetShowsTheFonts)
{
    showGuide(R"({"id": "E", "name": "E", "typography": [],
                  "colors": [{"hex": "#D0021B", "name": "Red", "role": "primary"}]})");
    EXPECT_TRUE(BrandColourGroups::hasColorRoles(brand->guide()));
    EXPECT_EQ(shownRows(), "colour lists | FONTS");
    EXPECT_EQ(hexes(card->colourLists().primaryFlow().rows()), QStringList{u"#D0021B"_s});
    EXPECT_TRUE(card->colourLists().primaryFlow().rows().front()->isLarge());
    EXPECT_EQ(card->colourLists().primaryFlow().rows().front()->removeButton(), nullptr);
}

TEST_F(GuideCardFrameTest, RolesAreNamedExactlyAndAnUnknownRoleStandsInNoList)
{
    struct Case {
        const char* what;
        // One colour is made for each entry; none stands for a colour without a role.
        QList<std::optional<QString>> roles;
        bool hasRoles;
    };
    // Only the exact words "secondary" and "text" make roles.
    const QList<Case> cases = {
        {"a secondary colour", {u"secondary"_s}, true},
        {"a text colour", {u"text"_s}, true},
        {"capitalised", {u"Secondary"_s, u"Text"_s}, false},
        {"primary alone", {u"primary"_s}, false},
        {"no roles", {std::nullopt}, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // This guide gets no typography list, which would count as roles by itself and hide the
        // effect of the words.
        BrandGuide guide(u"R"_s, u"R"_s);
        for (const std::optional<QString>& role : each.roles) {
            BrandGuide::Color colour;
            colour.hex = u"#123456"_s;
            colour.role = role;
            guide.colors.append(colour);
        }
        EXPECT_EQ(BrandColourGroups::hasColorRoles(guide), each.hasRoles);
    }

    // Without lists, a colour of the role "brand" is among the swatches;
    // with lists, in none of them.
    const QByteArray colours = R"([{"hex": "#AA0000", "name": "Brand", "role": "brand"},
                                   {"hex": "#00AA00", "name": "Leaf", "role": "primary"},
                                   {"hex": "#0000AA", "name": "Sea"}])";
    showGuide(R"({"id": "U1", "name": "U1", "colors": )" + colours + "}");
    EXPECT_EQ(hexes(card->swatches().flow().rows()), (QStringList{u"#AA0000"_s, u"#00AA00"_s, u"#0000AA"_s}));
    EXPECT_TRUE(card->swatches().flow().rows().front()->isLarge());
    EXPECT_EQ(card->swatches().flow().rows().front()->removeButton(), nullptr);
    delete card;
    card = nullptr;

    showGuide(R"({"id": "U2", "name": "U2", "typography": [], "colors": )" + colours + "}");
    // Opens the tints so that their list exists. Otherwise a colour that had landed there would go
    // unnoticed.
    brand->setShowTints(true);
    const BrandColourLists& lists = card->colourLists();
    QStringList listed = hexes(lists.primaryFlow().rows()) + hexes(lists.secondaryFlow().rows())
                         + hexes(lists.textFlow().rows());
    ASSERT_NE(lists.tintsList(), nullptr) << "the group opens with the state";
    listed += hexes(lists.tintsList()->rows());
    // Leaf is primary and Sea, without a role, is a tint. The role "brand" is neither missing nor
    // one the lists know, so #AA0000 appears in none of them.
    EXPECT_EQ(listed, (QStringList{u"#00AA00"_s, u"#0000AA"_s}));
}

TEST_F(GuideCardFrameTest, TheReadingNoteNamesTheModelAndTheDocuments)
{
    struct Case {
        QStringList documents;
        QString note;
    };
    // A single document is named, while none or several are only counted.
    const QList<Case> cases = {
        {{}, u"Read by qwen3-vl:8b from 0 documents"_s},
        {{u"Acme Brand Book.pdf"_s}, u"Read by qwen3-vl:8b from Acme Brand Book.pdf"_s},
        {{u"colour.pdf"_s, u"type.pdf"_s, u"logo.pdf"_s}, u"Read by qwen3-vl:8b from 3 documents"_s},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.note.toStdString());
        BrandGuide guide(u"N"_s, u"N"_s);
        guide.analysis = BrandGuide::Analysis{.model = u"qwen3-vl:8b"_s, .date = 0, .documents = each.documents};
        delete card;
        card = nullptr;
        // The guide passes through its JSON on the way to the card, so the model and the documents
        // have to survive being written and read.
        showGuide(guide.toJson());
        ASSERT_TRUE(card->readingNote().isVisibleTo(card));
        EXPECT_EQ(card->readingNote().text(), each.note);
        // The tooltip lists every document on a line of its own, also where the note gives just
        // their number.
        EXPECT_EQ(card->readingNote().toolTip(), each.documents.join(u'\n'));
        // Model and file names come from outside, so they are shown letter for letter; automatic
        // rich text could take parts of them for markup.
        EXPECT_EQ(card->readingNote().textFormat(), Qt::PlainText);
    }

    // A model's name that looks like a placeholder is shown as named.
    BrandGuide::Analysis odd{.model = u"%1 %lld"_s, .date = 0, .documents = {u"a"_s, u"b"_s}};
    // Model and count have to be filled in together. With one arg() call after the other, the
    // second would find the %1 inside the model's name and put the 2 there, leaving the real place
    // for the count unfilled.
    EXPECT_EQ(BrandGuideCardTexts::readingNote(odd), u"Read by %1 %lld from 2 documents"_s);
}

TEST_F(GuideCardFrameTest, UnderThePseudoLanguageTheCardsWordsAreMarkedOnceAndTheGuidesOwnAreNot)
{
    PseudoBundle pseudo;
    // Installed before the card is made, so that the texts it sets while being built are marked as
    // well.
    pseudo.install();
    showGuide(R"({"id": "Q", "name": "Q", "colorTolerance": 6.9,
                  "analysis": {"model": "qwen3-vl:8b", "date": 0, "documents": ["book.pdf"]},
                  "colors": [{"hex": "#D0021B", "name": "Acme Red"}]})");
    // One pair of brackets goes round the finished sentence; the model and document filled into it
    // bring none of their own.
    EXPECT_EQ(card->readingNote().text(), u"⟦Read by qwen3-vl:8b from book.pdf⟧"_s);
    EXPECT_EQ(card->colours().caption().text(), u"⟦COLOURS⟧"_s);
    EXPECT_EQ(card->fonts().caption().text(), u"⟦FONTS⟧"_s);
    EXPECT_EQ(card->swatches().flow().rows().front()->title().text(), u"Acme Red"_s) << "the guide's name for it";
    brand->setEditing(true);
    // The caption is put together with the tolerance, yet it must count as one text with one pair
    // of brackets.
    EXPECT_EQ(card->colours().caption().text(), u"⟦COLOURS · ΔE ≤ 6⟧"_s);
    EXPECT_EQ(card->nameField().prompt(), u"⟦Brand name⟧"_s);
    EXPECT_EQ(card->nameField().text(), u"Q"_s);
    brand->setEditing(false);
    BrandGuide empty = brand->guide();
    empty.colors.clear();
    brand->editGuide(empty);
    EXPECT_TRUE(card->emptyHint().text().startsWith(u"⟦Drop the brand guide here"_s));
}

// The number is cut and not rounded: 6.9 shows as 6. The slider sets whole steps, but a guide read
// from JSON can carry any fraction.
TEST_F(GuideCardFrameTest, TheEditorsColoursCaptionCarriesTheToleranceCutToAWholeNumber)
{
    showGuide(R"({"id": "D6", "name": "D6", "colorTolerance": 6.9,
                  "colors": [{"hex": "#D0021B", "name": "Red"}]})");
    EXPECT_EQ(card->colours().caption().text(), u"COLOURS"_s) << "outside the editor, no tolerance";
    brand->setEditing(true);
    EXPECT_EQ(card->colours().caption().text(), u"COLOURS · ΔE ≤ 6"_s);
    // The slider's move shows at once.
    brand->setColorTolerance(12);
    EXPECT_EQ(card->colours().caption().text(), u"COLOURS · ΔE ≤ 12"_s);

    struct Case {
        double tolerance;
        QString caption;
    };
    // Cutting goes towards zero, so -2.5 gives -2, not -3. 1e15 still fits a 64-bit integer, whose
    // largest value is about 9.2e18. 1e19, its negative, infinity and NaN do not fit, and
    // converting them would be undefined in C++, so the caption leaves the tolerance out.
    const QList<Case> cases = {
        {2.0, u"COLOURS · ΔE ≤ 2"_s},
        {15.99, u"COLOURS · ΔE ≤ 15"_s},
        {-2.5, u"COLOURS · ΔE ≤ -2"_s},
        {1e15, u"COLOURS · ΔE ≤ 1000000000000000"_s},
        {1e19, u"COLOURS"_s},
        {-1e19, u"COLOURS"_s},
        {std::numeric_limits<double>::infinity(), u"COLOURS"_s},
        {std::numeric_limits<double>::quiet_NaN(), u"COLOURS"_s},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.tolerance);
        EXPECT_EQ(BrandGuideCardTexts::coloursCaption(true, each.tolerance), each.caption);
    }
}

TEST_F(GuideCardFrameTest, TheEditorsSwatchesAreCompactAndRemovableAndAnAddKeepsTheFieldsFocus)
{
    // The secondary and the text colour would bring the lists by role outside the editor. In the
    // editor only the secondary colours get a section of their own, and the rest stay together in
    // the swatches.
    showGuide(R"({"id": "S", "name": "S",
                  "colors": [{"hex": "#D0021B", "name": "Red", "role": "primary"},
                             {"hex": "#FFD100", "name": "Sun", "role": "secondary"},
                             {"hex": "#FFFFFF", "name": "White", "role": "text"}]})");
    brand->setEditing(true);
    settleCard();
    BrandColourSwatches& swatches = card->swatches();
    EXPECT_EQ(hexes(swatches.flow().rows()), (QStringList{u"#D0021B"_s, u"#FFFFFF"_s})) << "all but the secondary";
    EXPECT_FALSE(swatches.flow().rows().front()->isLarge());
    EXPECT_EQ(hexes(card->secondaryFlow().rows()), QStringList{u"#FFD100"_s});
    ASSERT_NE(card->secondaryFlow().rows().front()->removeButton(), nullptr);
    ASSERT_TRUE(swatches.entryRow().isVisibleTo(card));

    // Held by reference through all the changes below, which works only as long as the card keeps
    // this one field and does not build the entry again when the guide changes.
    SheetTextField& field = *swatches.entry().field;
    field.setFocus();
    QTest::keyClicks(&field, u"#0A0B0C"_s);
    QTest::keyClick(&field, Qt::Key_Return);
    settleCard();
    EXPECT_EQ(hexes(swatches.flow().rows()), (QStringList{u"#D0021B"_s, u"#FFFFFF"_s, u"#0A0B0C"_s}));
    EXPECT_TRUE(field.text().isEmpty());
    // keyClicks() sends its keys to the given widget whether or not it has the focus, so the focus
    // has to be checked separately.
    EXPECT_TRUE(field.hasFocus()) << "the field is the same one, still being typed in";
    EXPECT_EQ(swatches.entry().field, &field);
    // Left in the field without Return, to see below whether it survives the removal of rows.
    QTest::keyClicks(&field, u"#0D0E0F"_s);
    EXPECT_EQ(brand->newColor(), u"#0D0E0F"_s);

    // A row's remove button takes its colour out; the row goes after its
    // click is over.
    QTest::mouseClick(swatches.flow().rows().front()->removeButton(), Qt::LeftButton);
    // The removed row has to be really gone before the swatches are read and before the next
    // click.
    settleCard();
    // The guide keeps its own order, with Sun before White, while the swatches leave out Sun as a
    // secondary colour.
    EXPECT_EQ(hexes(brand->guide().colors), (QStringList{u"#FFD100"_s, u"#FFFFFF"_s, u"#0A0B0C"_s}));
    EXPECT_EQ(hexes(swatches.flow().rows()), (QStringList{u"#FFFFFF"_s, u"#0A0B0C"_s}));
    QTest::mouseClick(card->secondaryFlow().rows().front()->removeButton(), Qt::LeftButton);
    settleCard();
    EXPECT_FALSE(card->secondaryColours().isVisibleTo(card)) << "no secondary colours left";
    EXPECT_EQ(field.text(), u"#0D0E0F"_s) << "the entry kept what was typed";
}

TEST_F(GuideCardFrameTest, TheBrandNameFieldEditsTheGuidesNameAndKeepsItsFocus)
{
    // Kept to show at the end that typing has not changed the name in the store.
    BrandGuide saved = savedGuide();
    brand = makeState();
    card = new BrandGuideCard(*brand);
    window.layout()->addWidget(card);
    showWindow(760, 560);
    activate();
    brand->setEditing(true);
    SheetTextField& field = card->nameField();
    EXPECT_EQ(field.text(), u"Acme"_s);
    EXPECT_EQ(field.prompt(), u"Brand name"_s);
    field.setFocus();
    // Puts the cursor after the "A" of "Acme", so typing "rc" gives "Arccme" and leaves the cursor
    // at 1 + 2 = 3. Every key changes the guide, and the card follows the guide. If that wrote the
    // text back with a plain setText(), the cursor would jump to the end and the result would be
    // "Arcmec".
    field.setCursorPosition(1);
    QTest::keyClicks(&field, u"rc"_s);
    EXPECT_EQ(brand->guide().name, u"Arccme"_s);
    EXPECT_EQ(field.text(), u"Arccme"_s);
    EXPECT_EQ(field.cursorPosition(), 3) << "typing goes on where it was";
    EXPECT_TRUE(field.hasFocus());
    EXPECT_EQ(store().current()->name, saved.name) << "the editor writes on Done Editing only";

    // A change of the guide elsewhere shows in the field; while a reading
    // runs the field takes nothing.
    brand->setAnalyzing(u"Reading…"_s);
    QTest::keyClicks(&field, u"X"_s);
    // Guide and field have to agree: the letter must not be left standing in the field while the
    // guide refuses it.
    EXPECT_EQ(brand->guide().name, u"Arccme"_s);
    EXPECT_EQ(field.text(), u"Arccme"_s);
}

TEST_F(GuideCardFrameTest, AnOpenTintsGroupStaysOpenAndFollowsTheGuide)
{
    // The secondary colour is what brings the lists by role here; Ink, without a role, is the one
    // tint to begin with.
    showGuide(R"({"id": "O", "name": "O",
                  "colors": [{"hex": "#FFD100", "name": "Sun", "role": "secondary"},
                             {"hex": "#111111", "name": "Ink"}]})");
    Disclosure& group = card->colourLists().tintsGroup();
    QTest::mouseClick(&group.header(), Qt::LeftButton);
    ASSERT_TRUE(group.isOpen());
    BrandGuide edited = brand->guide();
    edited.name = u"Renamed"_s;
    // Changes only the name, so the group has no reason to close or to lose its rows.
    brand->editGuide(edited);
    EXPECT_TRUE(group.isOpen());
    BrandGuide::Color grey;
    grey.hex = u"#222222"_s;
    grey.name = u"Grey"_s;
    grey.role = u"tint"_s;
    edited.colors.append(grey);
    brand->editGuide(edited);
    EXPECT_TRUE(group.isOpen());
    // Ink and the added Grey make 2; Sun is secondary and is not counted.
    EXPECT_EQ(group.header().text(), u"2 tints and special colours — on palette, not for leading"_s);
    ASSERT_NE(card->colourLists().tintsList(), nullptr);
    // The list is asked for again after the change and no earlier pointer is kept, because the
    // group may have made a new one.
    EXPECT_EQ(hexes(card->colourLists().tintsList()->rows()), (QStringList{u"#111111"_s, u"#222222"_s}));
    QTest::mouseClick(&group.header(), Qt::LeftButton);
    EXPECT_FALSE(brand->showTints());
    // Closing takes the list away altogether instead of hiding it, so nobody may hold on to the
    // pointer from tintsList().
    EXPECT_EQ(card->colourLists().tintsList(), nullptr);
}

TEST_F(GuideCardFrameTest, TheLogoColoursAreTheMarksEntriesAsCompactFixedRows)
{
    showGuide(R"({"id": "L", "name": "L",
                  "markColors": ["cmyk:0/100/100/0", "rgb:#E30613", "spot:PANTONE%20186%20C", "bad"]})");
    ASSERT_TRUE(card->logoColours().isVisibleTo(card));
    const QList<BrandColourRow*>& rows = card->logoColourFlow().rows();
    // Four entries make three rows. The CMYK entry is converted by the guide's own function, the
    // spot colour has only a name and stands as the grey #808080, and "bad" makes no row.
    EXPECT_EQ(hexes(rows), (QStringList{BrandGuide::hex({0, 100, 100, 0}), u"#E30613"_s, u"#808080"_s}));
    for (const BrandColourRow* row : rows) {
        EXPECT_FALSE(row->isLarge());
        EXPECT_EQ(row->removeButton(), nullptr);
    }
    brand->setEditing(true);
    // These rows come from the mark's entries and not from the guide's colours, so there is
    // nothing here for a remove button to act on.
    EXPECT_EQ(card->logoColourFlow().rows().first()->removeButton(), nullptr) << "not even in the editor";
}

TEST_F(GuideCardFrameTest, SpacingAndPaddingTightenInTheEditor)
{
    showGuide(R"({"id": "P", "name": "P"})");
    EXPECT_EQ(card->column().spacing(), 20);
    EXPECT_EQ(card->column().contentsMargins(), QMargins(18, 18, 18, 18));
    const Mono& caption = card->colours().caption();
    const BrandColourFlow& flow = card->swatches().flow();
    brand->setEditing(true);
    // The positions compared below are right only once the layout has taken up the new spacing.
    // Both are mapped to the card, since the caption and the flow have different parents.
    settleCard();
    EXPECT_EQ(card->column().spacing(), 12);
    EXPECT_EQ(card->column().contentsMargins(), QMargins(12, 12, 12, 12));
    // The caption and the section's rows stand 8 apart.
    EXPECT_EQ(flow.mapTo(card, QPoint()).y() - caption.mapTo(card, QPoint(0, caption.height())).y(),
              BrandCardSection::kSpacing);
}

TEST_F(GuideCardFrameTest, TheSheetShowsTheCardOnItsGuidePageAndItsNoticeOnce)
{
    savedGuide();
    // The sheet brings its own state and card, so the fixture's brand and card stay null in this
    // test.
    BrandGuardianSheet& shown = openSheet({});
    shown.state().setPage(1);
    settle();
    BrandGuideCard& placed = shown.guidePage();
    EXPECT_TRUE(placed.isVisible());
    EXPECT_EQ(placed.height(), BrandGuardianSheet::kGuidePageHeight);
    const QString notice = u"“poster.pdf” was checked as a layout."_s;
    shown.state().setNotice(notice);
    settle();
    EXPECT_TRUE(shown.noticeLine().isVisible());
    // Goes through the labels at every depth of the card. A hidden label may hold the text; only a
    // visible one would say it twice.
    for (const QLabel* text : placed.findChildren<QLabel*>())
        EXPECT_FALSE(text->isVisible() && text->text() == notice) << "the card does not say it again";
}

// Runs the audit of the controls four times, for the view and the editor in light and dark, over a
// guide that fills nearly every section.
TEST_F(GuideCardFrameTest, AFullCardReadsInBothAppearances)
{
    // Palette and dark flag belong to the whole program, so both are kept here and put back at the
    // end; otherwise later tests would run in the last appearance used.
    const QPalette savedPalette = QApplication::palette();
    const bool savedDark = Theme::isDark();
    // No connection is opened under this name, so the scheme gets a bus that is not connected and
    // the desktop running the test has no say in the result.
    DesktopColorScheme desktop{QDBusConnection(u"no-bus"_s)};
    showGuide(R"({"id": "F", "name": "Acme",
                  "typography": [{"family": "Inter", "role": "headline", "priority": 1, "usage": "Bold"},
                                 {"family": "Lora", "role": "body", "priority": 1}],
                  "typeRules": {"allCaps": "avoid", "textCase": "sentence"},
                  "analysis": {"model": "qwen3-vl:8b", "date": 0, "documents": ["book.pdf"]},
                  "colors": [{"hex": "#D0021B", "name": "Acme Red", "role": "primary", "minShare": 0.1},
                             {"hex": "#FFD100", "name": "Sun", "role": "secondary"},
                             {"hex": "#FFFFFF", "name": "White", "role": "text"},
                             {"hex": "#777777", "name": "Grey"}],
                  "fonts": ["Inter"], "layout": {"logoMinPx": 120, "edgeRatio": 0.05},
                  "minLogoWidthPx": 80, "rules": [{"topic": "colour", "kind": "do", "text": "Red for action"}],
                  "legalText": ["© Acme Ltd"], "markColors": ["rgb:#E30613"], "notes": "Plain and warm."})",
              1000);
    // Opens the tints so that the row of Grey exists and is audited too.
    brand->setShowTints(true);
    for (const bool editing : {false, true}) {
        brand->setEditing(editing);
        // The reading line shows outside the editor; the editor opens on a
        // guide at rest.
        brand->setAnalyzing(editing ? std::nullopt : std::optional<QString>(u"Reading book.pdf…"_s));
        for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
            SCOPED_TRACE(std::string(editing ? "editor, " : "view, ") + (mode == AppearanceMode::dark ? "dark" : "light"));
            Theme::applyAppearance(mode, desktop);
            // The audit has to see the card after the new colours are applied and the rows of the
            // other mode are deleted, so it waits for both.
            settleCard();
            const QStringList faults = test::auditControls(window);
            EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
        }
    }
    QApplication::setPalette(savedPalette);
    Theme::setDark(savedDark);
}

} // namespace
} // namespace tarnwick
