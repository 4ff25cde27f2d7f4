/*
 * Checks how a brand guide is read from JSON, written back and compared. Each read case pairs a
 * document with a function that edits a bare guide into the expected one, and a single
 * parameterised test compares the two. Other tests parse the written text again to look at its
 * members, and search the raw bytes where key order matters. The rule behind the reading is that a
 * member that does not fit is dropped and the rest kept, while malformed JSON or an id that is not
 * text makes the whole document unreadable.
 */
#include "checks/brand/BrandGuide.h"
#include "GuideColours.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::colour;

// Parses the bytes toJson() produced, so the tests look at the real output and not at the guide.
// Output that did not parse would come back as an empty object and fail the key checks.
QJsonObject written(const BrandGuide& guide)
{
    return QJsonDocument::fromJson(guide.toJson()).object();
}

// Whether a null stands anywhere in the value.
bool holdsNull(const QJsonValue& value)
{
    // A member looked up but missing is undefined in Qt, not null, so this is true only for a null
    // that was written out.
    if (value.isNull())
        return true;
    if (value.isArray())
        return std::ranges::any_of(value.toArray(), holdsNull);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // Iterating over a QJsonObject yields its values, so the function calls itself on each of
        // them and the keys play no part. The search ends at the first null, however deep it
        // stands.
        return std::ranges::any_of(object, holdsNull);
    }
    return false;
}

// One document and what reading it should change. As expected only edits a prepared guide, a case
// with an empty function claims that the member in question left no trace.
struct ReadCase {
    // Also the source of the test's name, so two cases must still differ once spaces and
    // punctuation are taken out.
    const char* what;
    const char* json;
    // The guide expected, from one with the id "G", no name and updated 100.
    std::function<void(BrandGuide&)> expected;
};

// GoogleTest finds this overload through the argument's type. Without it a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.what;
}

// The TEST_F tests below share this fixture but run outside the instantiation, so they must not
// call GetParam(), which has a value only in a TEST_P test.
class BrandGuideJsonTest : public testing::TestWithParam<ReadCase> {};

TEST_P(BrandGuideJsonTest, ReadsTheDocumentMemberByMember)
{
    const ReadCase& c = GetParam();
    const std::optional<BrandGuide> read = BrandGuide::fromJson(QByteArray(c.json));
    // Ends the test when nothing was read, since the comparison below dereferences the optional.
    ASSERT_TRUE(read) << c.what;
    BrandGuide expected(u"G"_s, {});
    // The constructor stamps the current time, so it is replaced by the 100 that the documents of
    // these cases carry.
    expected.updated = 100;
    c.expected(expected);
    EXPECT_EQ(*read, expected) << c.what << "\n" << read->toJson().constData();
}

// How far a bad value reaches depends on where it stands. In a list of objects, such as colors,
// typography or rules, only the element that fails is dropped. A list of plain values goes as a
// whole: fonts with a 3 in it reads as no fonts at all. An object with a bad member goes as a
// whole too, so a layout with gridRows "8" loses its gridColumns of 12 and stays absent.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrandGuideJsonTest,
    testing::Values(
        ReadCase{"tolerance as text", R"({"id": "G", "updated": 100, "colorTolerance": "2.5"})",
                 [](BrandGuide&) {}},
        ReadCase{"tolerance 2.5, whole 3", R"({"id": "G", "updated": 100, "colorTolerance": 2.5, "cmykTolerance": 3})",
                 [](BrandGuide& g) {
                     g.colorTolerance = 2.5;
                     // A whole 3 is accepted for a real. The case before gives the tolerance as
                     // the text "2.5", which is not converted, so the default stays.
                     g.cmykTolerance = 3;
                 }},
        ReadCase{"four colours, one complete",
                 R"({"id": "G", "updated": 100, "colors": [
                       {"hex": "#FF0000", "name": "Red", "cmyk": [0, 100, 100, 0], "pantone": "185 C",
                        "role": "primary", "usage": "logo", "minShare": 0.1, "maxShare": 1},
                       {"hex": "#00FF00"},
                       7,
                       {"hex": "#0000FF", "name": "Blue", "cmyk": [100, 0, "0", 0]}]})",
                 [](BrandGuide& g) {
                     // Red alone survives of the four: the second colour has no name, the third is
                     // a number, and the fourth has the text "0" among its cmyk values. The
                     // failures do not cost Red its place.
                     BrandGuide::Color red = colour(u"#FF0000"_s, u"Red"_s);
                     red.cmyk = QList<qint64>{0, 100, 100, 0};
                     red.pantone = u"185 C"_s;
                     red.role = u"primary"_s;
                     red.usage = u"logo"_s;
                     red.minShare = 0.1;
                     red.maxShare = 1.0;
                     g.colors = {red};
                 }},
        ReadCase{"a colour's null optionals and an unchecked cmyk",
                 R"({"id": "G", "updated": 100, "colors": [{"hex": "red", "name": "", "role": null, "cmyk": [1, 2, 3]}]})",
                 [](BrandGuide& g) {
                     // The reader checks types, not meaning: "red" passes as a hex, an empty name
                     // passes as a name, and three cmyk values are kept as three. The null role
                     // counts as absent and does not drop the colour.
                     BrandGuide::Color red = colour(u"red"_s, {});
                     red.cmyk = QList<qint64>{1, 2, 3};
                     g.colors = {red};
                 }},
        ReadCase{"a fractional or huge cmyk value drops its colour",
                 R"({"id": "G", "updated": 100, "colors": [{"hex": "#1", "name": "a", "cmyk": [1.5, 0, 0, 0]},
                     {"hex": "#2", "name": "b", "cmyk": [1e19, 0, 0, 0]}, {"hex": "#3", "name": "c", "cmyk": [12.0, 0, 0, 0]}]})",
                 [](BrandGuide& g) {
                     // Only the third colour has cmyk values that are all integers. 1.5 has a
                     // fraction and 1e19 lies beyond the signed 64-bit limit of about 9.22e18,
                     // while 12.0 is whole and reads as 12.
                     BrandGuide::Color c = colour(u"#3"_s, u"c"_s);
                     c.cmyk = QList<qint64>{12, 0, 0, 0};
                     g.colors = {c};
                 }},
        ReadCase{"typography and colours as text", R"({"id": "G", "updated": 100, "typography": "Helvetica", "colors": "red"})",
                 [](BrandGuide&) {}},
        ReadCase{"fonts with a number, forbidden fonts whole",
                 R"({"id": "G", "updated": 100, "fonts": ["Helvetica", 3], "forbiddenFonts": ["Comic Sans", "Comic Sans"]})",
                 [](BrandGuide& g) { g.forbiddenFonts = {u"Comic Sans"_s, u"Comic Sans"_s}; }},
        ReadCase{"layout with a textual gridRows", R"({"id": "G", "updated": 100, "layout": {"gridColumns": 12, "gridRows": "8"}})",
                 [](BrandGuide&) {}},
        ReadCase{"an empty layout", R"({"id": "G", "updated": 100, "layout": {}})",
                 [](BrandGuide& g) { g.layout.emplace(); }},
        ReadCase{"a whole layout",
                 R"({"id": "G", "updated": 100, "layout": {"logoName": "Mark", "logoClearSpace": 0.25, "logoMinPx": 80,
                     "logoMinMM": 12.5, "logoPositions": ["top-left"], "maxLogosPerView": 1, "edgeGridSquares": 2,
                     "edgeRatio": 0.05, "gridColumns": 12, "gridRows": 8, "digitalColumns": [4, 12],
                     "cornerRadiusPx": [4, 8.5], "notes": ["Keep clear"]}})",
                 [](BrandGuide& g) {
                     // Sets every member the document names, so one that was read into the wrong
                     // place would show. The empty layout of the case before is present with
                     // nothing set, which differs from no layout.
                     BrandGuide::LayoutRules& l = g.layout.emplace();
                     l.logoName = u"Mark"_s;
                     l.logoClearSpace = 0.25;
                     l.logoMinPx = 80;
                     l.logoMinMM = 12.5;
                     l.logoPositions = QList<QString>{u"top-left"_s};
                     l.maxLogosPerView = 1;
                     l.edgeGridSquares = 2.0;
                     l.edgeRatio = 0.05;
                     l.gridColumns = 12;
                     l.gridRows = 8;
                     l.digitalColumns = QList<qint64>{4, 12};
                     // The 4 and the 8.5 stand in one list of reals, so a whole number must not
                     // make the list fail.
                     l.cornerRadiusPx = QList<double>{4, 8.5};
                     l.notes = QList<QString>{u"Keep clear"_s};
                 }},
        ReadCase{"analysis without documents", R"({"id": "G", "updated": 100, "analysis": {"model": "m", "date": 5}})",
                 [](BrandGuide&) {}},
        ReadCase{"an analysis and type rules",
                 R"({"id": "G", "updated": 100, "analysis": {"model": "m", "date": 5, "documents": ["a.pdf"]},
                     "typeRules": {"subheadOfHeadline": [0.5, 0.7], "allCaps": "avoid"}})",
                 [](BrandGuide& g) {
                     // The same model and date without documents, as in the case before, read as
                     // no analysis at all: documents is required.
                     g.analysis = BrandGuide::Analysis{u"m"_s, 5, {u"a.pdf"_s}};
                     g.typeRules.emplace();
                     // Both entries are numbers, so the list is kept. In the next case [0.5, "x"]
                     // takes the whole typeRules with it.
                     g.typeRules->subheadOfHeadline = QList<double>{0.5, 0.7};
                     g.typeRules->allCaps = u"avoid"_s;
                 }},
        ReadCase{"type rules with a textual share", R"({"id": "G", "updated": 100, "typeRules": {"bodyOfSubhead": [0.5, "x"]}})",
                 [](BrandGuide&) {}},
        ReadCase{"an all-bad typography",
                 R"({"id": "G", "updated": 100, "typography": [{"family": "A", "role": "body"}, {"family": "B", "role": "body", "priority": 1.5}, "C"]})",
                 [](BrandGuide& g) { g.typography.emplace(); }},
        ReadCase{"typefaces and rules that read",
                 R"({"id": "G", "updated": 100,
                     "typography": [{"family": "Inter", "role": "body", "priority": 2, "usage": "copy"}, {"family": "X"}],
                     "rules": [{"topic": "logo", "kind": "dont", "text": "Stretch"}, {"topic": "logo", "kind": 3, "text": "x"}]})",
                 [](BrandGuide& g) {
                     // The typeface X lacks a role and a priority, and the second rule has a
                     // number for its kind, so one of each remains. Where every typeface fails, as
                     // in the case before, the list is present but empty, whereas a typography
                     // given as text is absent.
                     g.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"body"_s, 2, u"copy"_s}};
                     g.rules = QList<BrandGuide::Rule>{{u"logo"_s, u"dont"_s, u"Stretch"_s}};
                 }},
        ReadCase{"integers whole and fitting",
                 R"({"id": "G", "updated": 100, "minLogoWidthPx": 120.0, "clearSpaceRatio": 1})",
                 [](BrandGuide& g) {
                     // 120.0 has no fraction and so counts as an integer. The next case gives
                     // 120.5, which is neither rounded nor cut but leaves the width unset.
                     g.minLogoWidthPx = 120;
                     g.clearSpaceRatio = 1.0;
                 }},
        ReadCase{"a fractional integer", R"({"id": "G", "updated": 100, "minLogoWidthPx": 120.5})", [](BrandGuide&) {}},
        ReadCase{"plain texts and lists, unknown keys",
                 R"({"id": "G", "updated": 100, "name": "Acme", "notes": "n", "sourceName": "book.pdf", "cardLogo": "card.png",
                     "legalText": ["© Acme"], "forbiddenText": ["cheap"], "logoFiles": ["logo.png"],
                     "markColors": ["spot:Acme%20Red", "cmyk:0/100/100/0"], "extra": {"x": 1}, "colours": []})",
                 [](BrandGuide& g) {
                     // The unknown keys "extra" and "colours" are passed over without harm to the
                     // rest, and "colours" is not taken for "colors".
                     g.name = u"Acme"_s;
                     g.notes = u"n"_s;
                     g.sourceName = u"book.pdf"_s;
                     g.cardLogo = u"card.png"_s;
                     g.legalText = {u"© Acme"_s};
                     g.forbiddenText = {u"cheap"_s};
                     g.logoFiles = {u"logo.png"_s};
                     // Mark colours are kept as the text stands: the %20 is not turned into a
                     // space here.
                     g.markColors = {u"spot:Acme%20Red"_s, u"cmyk:0/100/100/0"_s};
                 }},
        ReadCase{"a key written twice keeps its last value",
                 R"({"id": "X", "id": "G", "updated": 100, "name": "A", "name": "Acme",
                     "colors": [{"hex": "#1", "name": "a", "name": "b"}]})",
                 [](BrandGuide& g) {
                     // The last value wins at both levels: the id X gives way to G, and inside the
                     // colour the name a gives way to b.
                     g.name = u"Acme"_s;
                     g.colors = {colour(u"#1"_s, u"b"_s)};
                 }},
        ReadCase{"escapes in keys and texts",
                 R"({"\u0069d": "G", "updated": 100, "name": "Caf\u00e9 \"Nord\"\n\ud83d\ude00", "notes": "a\u0000b"})",
                 [](BrandGuide& g) {
                     g.name = u"Café \"Nord\"\n😀"_s;
                     // The literal operator is given the length, so this text has three characters
                     // and the null in the middle does not end it.
                     g.notes = u"a\0b"_s;
                 }},
        ReadCase{"numbers at the 64-bit edges",
                 R"({"id": "G", "updated": 100, "minLogoWidthPx": 9007199254740993, "clearSpaceRatio": 18446744073709551615,
                     "colorTolerance": -0, "cmykTolerance": 1e2, "layout": {"logoMinPx": 2e2}})",
                 [](BrandGuide& g) {
                     // This is 2^53 + 1, the first whole number a double cannot hold. Read by way
                     // of a double it would turn into 9007199254740992 and the case would fail.
                     g.minLogoWidthPx = 9007199254740993;
                     // 2^64 - 1 is too large for a signed 64-bit integer but is fine for a real,
                     // which takes the nearest double. The next case gives the same digits to the
                     // integer minLogoWidthPx, which then stays unset.
                     g.clearSpaceRatio = 18446744073709551615.0;
                     g.colorTolerance = 0;
                     g.cmykTolerance = 100;
                     // 2e2 is whole and reads as 200. In the next case the same value is lost,
                     // because maxLogosPerView beside it is 1e30 and drops the whole layout.
                     g.layout.emplace().logoMinPx = 200;
                 }},
        ReadCase{"integers past 64 bits and written as reals",
                 R"({"id": "G", "updated": 100, "minLogoWidthPx": 18446744073709551615,
                     "layout": {"logoMinPx": 2e2, "maxLogosPerView": 1e30}, "typeRules": {"italic": "avoid"}})",
                 [](BrandGuide& g) { g.typeRules.emplace().italic = u"avoid"_s; }},
        ReadCase{"a byte-order mark before the document", "\xEF\xBB\xBF" R"({"id": "G", "updated": 100, "name": "Acme"})",
                 [](BrandGuide& g) { g.name = u"Acme"_s; }},
        ReadCase{"nulls everywhere",
                 R"({"id": "G", "updated": 100, "name": null, "colors": null, "fonts": null, "typography": null,
                     "layout": null, "minLogoWidthPx": null, "colorTolerance": null})",
                 [](BrandGuide&) {}}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        // "tolerance as text" names its case ToleranceAsText.
        std::string name;
        // Starts true so that the first letter is raised as well.
        bool wordStart = true;
        for (const char* letter = info.param.what; *letter; ++letter) {
            // GoogleTest allows no spaces or punctuation in a test name, so they are skipped and
            // only mark where a word begins: "tolerance 2.5, whole 3" becomes Tolerance25Whole3.
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may have.
            if (!std::isalnum(static_cast<unsigned char>(*letter))) {
                wordStart = true;
                continue;
            }
            name += wordStart ? char(std::toupper(static_cast<unsigned char>(*letter))) : *letter;
            wordStart = false;
        }
        return name;
    });

// Without an updated member the guide takes the time of reading, which can only be checked as
// lying between two clock readings taken around the call.
TEST_F(BrandGuideJsonTest, ADocumentOfOnlyAnIdIsANewGuideReadNow)
{
    const double before = BrandGuide::now();
    const std::optional<BrandGuide> read = BrandGuide::fromJson(R"({"id": "G"})");
    const double after = BrandGuide::now();
    ASSERT_TRUE(read);
    EXPECT_GE(read->updated, before);
    EXPECT_LE(read->updated, after);
    BrandGuide expected(u"G"_s, {});
    // The two guides were made at different moments, so the time is copied over before the rest is
    // compared.
    expected.updated = read->updated;
    EXPECT_EQ(*read, expected);
    // The comparison above would still hold if the constructor's default changed, as both sides
    // would move together. These two lines pin the number itself.
    EXPECT_EQ(read->colorTolerance, 6);
    EXPECT_EQ(read->cmykTolerance, 6);
    EXPECT_FALSE(read->typography || read->typeRules || read->layout || read->rules || read->analysis ||
                 read->minLogoWidthPx || read->clearSpaceRatio || read->sourceName || read->cardLogo);
}

TEST_F(BrandGuideJsonTest, WithoutATextIdTheDocumentIsUnreadable)
{
    // Besides a missing, numeric or null id, the list holds an array at the top, a cut-off
    // document, an empty one, a byte that is not valid UTF-8 and text after the end. 1e400
    // overflows a double and refuses the whole document, not just the tolerance. In the last one
    // the later id, 5, replaces the valid "G".
    for (const char* json : {R"({"name": "G"})", R"({"id": 5})", R"({"id": null})", "[]", R"({"id": "G")", "",
                             "{\"id\": \"G\xFF\"}", R"({"id": "G"} x)", R"({"id": "G", "colorTolerance": 1e400})",
                             R"({"id": "G", "id": 5})"})
        EXPECT_FALSE(BrandGuide::fromJson(QByteArray(json))) << json;
}

TEST_F(BrandGuideJsonTest, KeysStandInCodePointOrderAndAbsentOnesAreLeftOut)
{
    BrandGuide guide(u"G"_s, u"Acme"_s);
    // These keys are written even for a guide that has nothing but an id and a name. The other
    // top-level ones appear only once their optional is set.
    const QStringList always{u"cmykTolerance"_s, u"colorTolerance"_s, u"colors"_s,   u"fonts"_s,
                             u"forbiddenFonts"_s, u"forbiddenText"_s, u"id"_s,       u"legalText"_s,
                             u"logoFiles"_s,      u"markColors"_s,    u"name"_s,     u"notes"_s,
                             u"updated"_s};
    EXPECT_EQ(written(guide).keys(), always);

    guide.minLogoWidthPx = 100;
    guide.clearSpaceRatio = 0.25;
    guide.sourceName = u"book.pdf"_s;
    // An optional that is present but empty must still produce its key, so these are set without
    // content.
    guide.typography.emplace();
    guide.typeRules.emplace();
    guide.layout.emplace();
    guide.rules.emplace();
    guide.analysis = BrandGuide::Analysis{u"m"_s, 1.5, {}};
    guide.cardLogo = u"card.png"_s;
    BrandGuide::Color color = colour(u"#FF0000"_s, u"Red"_s);
    color.maxShare = 0.5;
    guide.colors = {color};
    // The order as the text stands, the one a reader of the file sees.
    const QByteArray text = guide.toJson();
    // Capitals sort before small letters by code point, so colorTolerance comes before colors: T
    // is lower than s. An order that ignored case would swap them.
    const QStringList order{u"analysis"_s,      u"cardLogo"_s,      u"clearSpaceRatio"_s, u"cmykTolerance"_s,
                            u"colorTolerance"_s, u"colors"_s,        u"fonts"_s,           u"forbiddenFonts"_s,
                            u"forbiddenText"_s,  u"id"_s,            u"layout"_s,          u"legalText"_s,
                            u"logoFiles"_s,      u"markColors"_s,    u"minLogoWidthPx"_s,  u"name"_s,
                            u"notes"_s,          u"rules"_s,         u"sourceName"_s,      u"typeRules"_s,
                            u"typography"_s,     u"updated"_s};
    qsizetype place = -1;
    for (const QString& key : order) {
        // The line break and exactly four spaces tie the search to top-level keys, so the name
        // inside a colour, which is indented further, is not found by mistake. A missing key gives
        // -1, which is not greater than place and so fails.
        const qsizetype found = text.indexOf("\n    \"" + key.toUtf8() + "\":");
        EXPECT_GT(found, place) << key.toStdString();
        place = found;
    }
    const QJsonObject object = written(guide);
    // QJsonObject sorts its keys itself, so this shows which keys exist and not how they were
    // written. The loop above covers the order.
    EXPECT_EQ(object.keys(), order);
    EXPECT_EQ(object.value("colors"_L1).toArray().at(0).toObject().keys(),
              (QStringList{u"hex"_s, u"maxShare"_s, u"name"_s}));
    EXPECT_LT(text.indexOf("\"hex\""), text.indexOf("\"maxShare\""));
    // Searched with its value, because the guide has a name of its own at the top level.
    EXPECT_LT(text.indexOf("\"maxShare\""), text.indexOf("\"name\": \"Red\""));
    EXPECT_EQ(object.value("analysis"_L1).toObject().keys(), (QStringList{u"date"_s, u"documents"_s, u"model"_s}));
    EXPECT_FALSE(holdsNull(object));
}

TEST_F(BrandGuideJsonTest, WhatReadsEmptyIsWrittenBackEmptyAndNothingAbsentAsNull)
{
    // Mixes the ways a member can be empty or absent: empty objects, a list whose only element
    // fails, a null, a text where a list belongs and an unknown key.
    const std::optional<BrandGuide> read = BrandGuide::fromJson(
        R"({"id": "G", "updated": 100, "layout": {}, "typeRules": {}, "typography": [{"family": 1}],
            "minLogoWidthPx": null, "rules": "none", "unknown": 1})");
    ASSERT_TRUE(read);
    const QJsonObject object = written(*read);
    EXPECT_EQ(object.value("layout"_L1), QJsonValue(QJsonObject()));
    EXPECT_EQ(object.value("typeRules"_L1), QJsonValue(QJsonObject()));
    // The bad typeface is gone but the list was there, so it is written as an empty list and not
    // left out.
    EXPECT_EQ(object.value("typography"_L1), QJsonValue(QJsonArray()));
    EXPECT_EQ(object.value("fonts"_L1), QJsonValue(QJsonArray()));
    for (const char* key : {"minLogoWidthPx", "rules", "analysis", "unknown", "sourceName", "cardLogo"})
        EXPECT_FALSE(object.contains(QLatin1StringView(key))) << key;
    EXPECT_FALSE(holdsNull(object));
    // The time read from the document is written back, not the time of writing.
    EXPECT_EQ(object.value("updated"_L1), QJsonValue(100));
}

TEST_F(BrandGuideJsonTest, AFullGuideReadsBackEqual)
{
    // Combines set and unset optionals, since those left unset must also come back unset for the
    // guides to be equal.
    BrandGuide guide(BrandGuide::newId(), u"Acme"_s);
    BrandGuide::Color color = colour(u"#1A2B3C"_s, u"Navy"_s);
    color.cmyk = QList<qint64>{100, 70, 0, 10};
    color.pantone = u"PANTONE 2767 C"_s;
    color.role = u"primary"_s;
    color.minShare = 0.1;
    guide.colors = {color, colour(u"#FFFFFF"_s, u"White"_s)};
    guide.colorTolerance = 4.5;
    guide.fonts = {u"Inter"_s};
    guide.logoFiles = {u"logo.png"_s, u"logo 2.png"_s};
    guide.minLogoWidthPx = 80;
    guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"body"_s, 1, std::nullopt}};
    // Filled by position, so a change in the order of the members would alter what is tested here.
    guide.typeRules = BrandGuide::TypeRules{QList<double>{0.6, 0.8}, std::nullopt, u"headlines"_s, u"avoid"_s, u"sentence"_s};
    guide.layout.emplace().digitalColumns = QList<qint64>{4, 8, 12};
    guide.rules = QList<BrandGuide::Rule>{{u"colour"_s, u"do"_s, u"Use navy"_s}};
    guide.analysis = BrandGuide::Analysis{u"qwen"_s, 1767000000.125, {u"book.pdf"_s}};
    guide.markColors = {u"rgb:#1A2B3C"_s};
    // Has sixteen significant digits, so the writer must print reals at close to full precision. A
    // shorter form would read back as another time and break the equality.
    guide.updated = 1767000000.654321;
    // An unreadable result would be an empty optional, which compares unequal to any guide, so no
    // separate check is needed.
    EXPECT_EQ(BrandGuide::fromJson(guide.toJson()), guide);
}

TEST_F(BrandGuideJsonTest, ARealThatIsNotFiniteFailsTheWrite)
{
    // Each call spoils one real in an otherwise good guide. JSON has no notation for NaN or
    // infinity, so toJson() throws and does not write a null or leave the member out. The reals
    // stand at the top level, in a colour and in a list within the layout.
    const auto fails = [](const std::function<void(BrandGuide&)>& spoil) {
        BrandGuide guide(u"G"_s, u"Acme"_s);
        spoil(guide);
        EXPECT_THROW(guide.toJson(), BrandGuide::WriteError);
    };
    fails([](BrandGuide& g) { g.colorTolerance = std::numeric_limits<double>::quiet_NaN(); });
    fails([](BrandGuide& g) { g.updated = std::numeric_limits<double>::infinity(); });
    fails([](BrandGuide& g) {
        BrandGuide::Color c = colour(u"#000000"_s, u"Black"_s);
        c.minShare = -std::numeric_limits<double>::infinity();
        g.colors = {c};
    });
    fails([](BrandGuide& g) { g.layout.emplace().cornerRadiusPx = QList<double>{1, std::nan("")}; });
}

TEST_F(BrandGuideJsonTest, IdentitiesAndEquality)
{
    const BrandGuide::Typeface one{u"Inter"_s, u"body"_s, 1, std::nullopt};
    const BrandGuide::Typeface other{u"Inter"_s, u"body"_s, 2, u"copy"_s};
    // A typeface is identified by role and family, so a different priority or usage keeps the
    // identity although the two are not equal.
    EXPECT_EQ(one.identity(), other.identity());
    EXPECT_EQ(one.identity(), u"body·Inter"_s);
    EXPECT_NE(one, other);
    // Two colours with the same hex share an identity whatever they are called.
    EXPECT_EQ(colour(u"#FF0000"_s, u"Red"_s).identity(), colour(u"#FF0000"_s, u"Rot"_s).identity());
    EXPECT_EQ((BrandGuide::Rule{u"logo"_s, u"dont"_s, u"Stretch"_s}).identity(), u"logodontStretch"_s);

    const BrandGuide guide(u"G"_s, u"Acme"_s);
    BrandGuide later = guide;
    EXPECT_EQ(later, guide);
    later.updated += 1;
    EXPECT_NE(later, guide);
    // Equality includes the time of the last change, but identity does not, so a guide stays the
    // same one after an edit.
    EXPECT_EQ(later.identity(), guide.identity());

    BrandGuide absent = guide;
    BrandGuide empty = guide;
    empty.typography.emplace();
    // No typography and an empty one are different states, which the reader and the writer keep
    // apart as well.
    EXPECT_NE(absent, empty);

    BrandGuide notANumber = guide;
    notANumber.colorTolerance = std::nan("");
    // NaN never equals itself, and the comparison lets that through: such a guide is unequal even
    // to itself.
    EXPECT_NE(notANumber, notANumber);
}

TEST_F(BrandGuideJsonTest, ANewGuideHasAFreshUpperCaseUuidAndTheDefaults)
{
    const QString id = BrandGuide::newId();
    // 32 hex digits and 4 hyphens, so the braces Qt puts around a UUID by default, which would
    // make it 38, are not there.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    EXPECT_NE(id, BrandGuide::newId());
    const double before = BrandGuide::now();
    const BrandGuide guide(id, u"New brand"_s);
    EXPECT_GE(guide.updated, before);
    EXPECT_LE(guide.updated, BrandGuide::now());
    EXPECT_EQ(guide.colorTolerance, 6);
    EXPECT_EQ(guide.cmykTolerance, 6);
    EXPECT_TRUE(guide.colors.isEmpty() && guide.notes.isEmpty() && guide.markColors.isEmpty());
}

} // namespace
} // namespace tarnwick
