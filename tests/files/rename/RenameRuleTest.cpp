/*
 * Checks how a rename rule turns one name into another, how its range bounds are read, and how it
 * survives storage. The naming tests are tables fed to newName, parseRangeBound and keepCharacters
 * and touch no disk. The storage tests go through a Defaults file in a temporary folder, where the
 * rule is kept as JSON, and check that unreadable parts fall back to default values.
 */
#include "files/rename/RenameRule.h"

#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;
using CaseMode = RenameRule::CaseMode;

namespace {

// A rule with the changes `edit` makes to the default one.
RenameRule ruleWith(const std::function<void(RenameRule&)>& edit)
{
    // Fields the edit leaves alone keep their defaults, so a table row shows only the settings it
    // is about.
    RenameRule rule;
    edit(rule);
    return rule;
}

} // namespace

TEST(RenameRuleTest, NewNamesFollowTheRuleStepByStep)
{
    struct Case {
        const char* what;
        RenameRule rule;
        QString name;
        // Counts from zero and is added to the rule's start number: with the default start of 1,
        // index 1 gives 02 at the default padding.
        qint64 index;
        std::optional<QString> folder;
        QString expected; // empty: the item keeps its name
    };
    const auto numbered = ruleWith([](RenameRule& r) {
        r.numbering = true;
        r.separator = "_";
    });
    // The rows pin the order of the steps. The folder name replaces the base before the range is
    // cut, so Trip becomes Tr. Case changes come before prefix and suffix, so "x-" stays small in
    // x-NAME.jpg. The number follows the suffix, as in a-x#03.txt. Padding is a least width that
    // counts the sign: -5 at width 3 gets one zero in front and reads 0-5, while 123 at width 2 is
    // not cut.
    const QList<Case> cases{
        {"default rule", {}, "photo.JPG", 0, "Trip", "photo.JPG"},
        {"first number", numbered, "a.txt", 0, "F", "a_01.txt"},
        {"second number", numbered, "b.txt", 1, "F", "b_02.txt"},
        {"no padding", ruleWith([](RenameRule& r) { r.numbering = true; r.separator = "_"; r.padding = 0; }), "b.txt", 1, "F", "b_2.txt"},
        {"wide number", ruleWith([](RenameRule& r) { r.numbering = true; r.startNumber = 123; }), "n", 0, {}, "n123"},
        {"negative number counts its sign", ruleWith([](RenameRule& r) { r.numbering = true; r.startNumber = -5; r.padding = 3; }), "n", 0, {}, "n0-5"},
        {"number after the suffix", ruleWith([](RenameRule& r) { r.numbering = true; r.suffix = "-x"; r.separator = "#"; }), "a.txt", 2, {}, "a-x#03.txt"},
        {"folder base numbered", ruleWith([](RenameRule& r) { r.baseFromFolder = true; r.numbering = true; r.separator = "_"; }), "a.jpg", 1, "Trip", "Trip_02.jpg"},
        {"folder base unnumbered", ruleWith([](RenameRule& r) { r.baseFromFolder = true; }), "b.jpg", 1, "Trip", "Trip.jpg"},
        {"folder base without a folder", ruleWith([](RenameRule& r) { r.baseFromFolder = true; }), "b.jpg", 0, "", "b.jpg"},
        {"range 2 to 4", ruleWith([](RenameRule& r) { r.keepRange = true; r.rangeFrom = "2"; r.rangeTo = "4"; }), "abcdef.txt", 0, {}, "bcd.txt"},
        {"range from minus sign", ruleWith([](RenameRule& r) { r.keepRange = true; r.rangeFrom = "\u22122"; r.rangeTo = " "; }), "abcdef", 0, {}, "ef"},
        {"range past the end", ruleWith([](RenameRule& r) { r.keepRange = true; r.rangeFrom = "10"; }), "abcdef.txt", 0, {}, ""},
        {"range of the folder name", ruleWith([](RenameRule& r) { r.baseFromFolder = true; r.keepRange = true; r.rangeTo = "2"; }), "x.jpg", 0, "Trip", "Tr.jpg"},
        {"range keeps whole characters", ruleWith([](RenameRule& r) { r.keepRange = true; r.rangeFrom = "2"; r.rangeTo = "2"; }), "e\u0301e\u0301e.txt", 0, {}, "e\u0301.txt"},
        {"regex with a group", ruleWith([](RenameRule& r) { r.findText = "(\\d+)"; r.replaceText = "[$1]"; r.useRegex = true; }), "shot12.png", 0, {}, "shot[12].png"},
        {"regex ignores case", ruleWith([](RenameRule& r) { r.findText = "^img"; r.replaceText = "pic"; r.useRegex = true; }), "IMG_1.jpg", 0, {}, "pic_1.jpg"},
        {"regex respects case", ruleWith([](RenameRule& r) { r.findText = "^img"; r.replaceText = "pic"; r.useRegex = true; r.caseSensitive = true; }), "IMG_1.jpg", 0, {}, "IMG_1.jpg"},
        {"bad pattern changes nothing", ruleWith([](RenameRule& r) { r.findText = "(\\d+"; r.replaceText = "x"; r.useRegex = true; }), "shot12.png", 0, {}, "shot12.png"},
        {"plain find ignores case", ruleWith([](RenameRule& r) { r.findText = "IMG"; r.replaceText = "pic"; }), "img_IMG.jpg", 0, {}, "pic_pic.jpg"},
        {"plain find respects case", ruleWith([](RenameRule& r) { r.findText = "IMG"; r.replaceText = "pic"; r.caseSensitive = true; }), "img_IMG.jpg", 0, {}, "img_pic.jpg"},
        {"plain find is no pattern", ruleWith([](RenameRule& r) { r.findText = "."; r.replaceText = "-"; }), "a.b.c", 0, {}, "a-b.c"},
        {"find only in the base", ruleWith([](RenameRule& r) { r.findText = "jpg"; r.replaceText = "x"; }), "jpg.jpg", 0, {}, "x.jpg"},
        {"upper with prefix", ruleWith([](RenameRule& r) { r.caseMode = CaseMode::upper; r.prefix = "x-"; }), "name.jpg", 0, {}, "x-NAME.jpg"},
        {"lower", ruleWith([](RenameRule& r) { r.caseMode = CaseMode::lower; r.suffix = "-Z"; }), "NaMe.JPG", 0, {}, "name-Z.JPG"},
        {"capitalized", ruleWith([](RenameRule& r) { r.caseMode = CaseMode::capitalized; }), "hELLO wORLD\tagain.txt", 0, {}, "Hello World\tAgain.txt"},
        {"new extension with a dot", ruleWith([](RenameRule& r) { r.newExtension = ".png"; }), "name.jpg", 0, {}, "name.png"},
        {"new extension", ruleWith([](RenameRule& r) { r.newExtension = "png"; }), "name.jpg", 0, {}, "name.png"},
        {"dot drops the extension", ruleWith([](RenameRule& r) { r.newExtension = "."; }), "name.jpg", 0, {}, "name"},
        {"no extension gets no dot", ruleWith([](RenameRule& r) { r.prefix = "a"; }), "name", 0, {}, "aname"},
        {"leading dot is no extension", ruleWith([](RenameRule& r) { r.suffix = "2"; }), ".profile", 0, {}, ".profile2"},
        {"separators become dashes", ruleWith([](RenameRule& r) { r.prefix = "a/b:"; r.newExtension = "x:y"; }), "n.txt", 0, {}, "a-b-n.x-y"},
        {"empty name part", ruleWith([](RenameRule& r) { r.findText = "abc"; }), "abc.txt", 0, {}, ""},
        {"dot dot", ruleWith([](RenameRule& r) { r.findText = "x"; r.replaceText = "."; }), "x.", 0, {}, ""},
    };
    // An empty expected name covers results that can't serve as a name: a range past the end, a
    // base that was replaced by nothing even though .txt remains, and a result made of dots alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.rule.newName(c.name, c.index, c.folder), c.expected);
    }
}

TEST(RenameRuleTest, RangeBoundsAndRangesReadAsTyped)
{
    // Spaces and tabs around a bound are dropped, but a line break is not. A value one above the
    // 64-bit maximum gives no bound instead of wrapping round. The minimum must still be read,
    // though its digits without the sign don't fit, so parsing the digits first and negating them
    // afterwards would lose it.
    const QList<std::pair<QString, std::optional<qint64>>> bounds{
        {"3", 3}, {" \t+3\t", 3}, {"-2", -2}, {"\u22122", -2}, {"0", 0},
        {"", std::nullopt}, {"  ", std::nullopt}, {"3a", std::nullopt}, {"+", std::nullopt},
        {"--1", std::nullopt}, {"1 2", std::nullopt}, {"\n3", std::nullopt}, {"9223372036854775807", 9223372036854775807},
        {"9223372036854775808", std::nullopt}, {"-9223372036854775808", std::numeric_limits<qint64>::min()},
    };
    for (const auto& [text, value] : bounds)
        EXPECT_EQ(parseRangeBound(text), value) << text.toStdString();

    // Positions count from 1 and include both ends. Zero leaves that end open, and a negative
    // position counts back from the last character, which is -1.
    struct Range {
        qint64 from;
        qint64 to;
        QString kept;
    };
    // In six characters -2 is position 5, so 3 to -2 keeps "cde". A start of -10 lies before the
    // text and is moved to the first character. An end of -7 lies before it too, but keeps
    // nothing: it must not be taken for the open end that zero means.
    const QList<Range> ranges{
        {1, 0, "abcdef"}, {0, 0, "abcdef"}, {2, 4, "bcd"}, {-2, 0, "ef"}, {-10, 2, "ab"},
        {3, -2, "cde"}, {5, 2, ""}, {7, 0, ""}, {1, 99, "abcdef"}, {0, -7, ""},
    };
    for (const Range& range : ranges)
        EXPECT_EQ(keepCharacters("abcdef", range.from, range.to), range.kept) << range.from << " " << range.to;
    EXPECT_EQ(keepCharacters("", 1, 0), "");
}

TEST_F(TempFolderTest, TheRuleAndTheInsideFoldersFlagAreStoredInTheSettings)
{
    Defaults defaults(temp / "defaults.json");
    // Nothing is stored yet, so the rule loads as the default one and the flag as true.
    EXPECT_EQ(RenameRule::load(defaults), RenameRule{});
    EXPECT_TRUE(loadRenameInsideFolders(defaults));

    // Sets sixteen fields, the number of keys counted in the stored object below. A new field
    // belongs in both places, or a gap in saving or loading it goes unnoticed.
    const RenameRule rule = ruleWith([](RenameRule& r) {
        r.findText = "a";
        r.replaceText = "$1";
        r.useRegex = true;
        r.caseSensitive = true;
        r.prefix = "p";
        r.suffix = "s";
        r.numbering = true;
        r.startNumber = -4;
        r.padding = 7;
        r.newExtension = ".x";
        r.caseMode = CaseMode::capitalized;
        r.baseFromFolder = true;
        r.separator = "_";
        r.keepRange = true;
        // The typographic minus sign is outside ASCII and must come back as typed, since the bound
        // is stored as text and not as a number.
        r.rangeFrom = "−1";
        r.rangeTo = "9";
    });
    rule.save(defaults);
    // The second Defaults reads the same file, so the changes have to be on disk before it opens.
    defaults.flush();
    Defaults reread(temp / "defaults.json");
    EXPECT_EQ(RenameRule::load(reread), rule);
    const QJsonObject stored = QJsonDocument::fromJson(*reread.data(RenameRule::kRuleKey)).object();
    // The stored word is the label of the case mode, not its position in the enum, so reordering
    // the modes leaves saved rules readable.
    EXPECT_EQ(stored.value("caseMode").toString(), "Capitalized");
    EXPECT_EQ(stored.size(), 16);

    defaults.set(RenameRule::kInsideFoldersKey, false);
    EXPECT_FALSE(loadRenameInsideFolders(defaults));
    // A text is not a flag, whatever it says, so the default of true applies.
    defaults.set(RenameRule::kInsideFoldersKey, "no");
    EXPECT_TRUE(loadRenameInsideFolders(defaults));
}

TEST_F(TempFolderTest, AStoredRuleIsReadKeyByKey)
{
    Defaults defaults(temp / "defaults.json");
    // Four keys hold something unusable: a null, an unknown word, a number written as text and a
    // number where text belongs. Each falls back to its own default, while prefix and numbering
    // beside them are still read.
    defaults.set(RenameRule::kRuleKey, QByteArray(R"({"prefix":"p","padding":null,"caseMode":"Shouting",)"
                                                  R"("startNumber":"7","numbering":true,"separator":3})"));
    RenameRule expected;
    expected.prefix = "p";
    expected.numbering = true;
    EXPECT_EQ(RenameRule::load(defaults), expected);

    // When the data isn't a JSON object there are no keys to rescue, so the whole rule is the
    // default one. The array and the quoted text are valid JSON and must be turned down by their
    // type.
    for (const QByteArray& unreadable : {QByteArray("[1,2]"), QByteArray("not json"), QByteArray("\"text\"")}) {
        defaults.set(RenameRule::kRuleKey, unreadable);
        EXPECT_EQ(RenameRule::load(defaults), RenameRule{}) << unreadable.toStdString();
    }
    // Here the setting itself has the wrong type, a string where the rule is kept as bytes.
    defaults.set(RenameRule::kRuleKey, QStringLiteral("a text, not data"));
    EXPECT_EQ(RenameRule::load(defaults), RenameRule{});
}

TEST(RenameRuleTest, CaseModesAreStoredByTheirLabels)
{
    QStringList words;
    for (CaseMode mode : RenameRule::allCaseModes)
        words.append(rawValue(mode));
    // These labels are what saved rules contain. Changing one makes rules stored with it load with
    // the default case mode.
    EXPECT_EQ(words, (QStringList{"Unchanged", "lowercase", "UPPERCASE", "Capitalized"}));
    // Labels match exactly, including letter case.
    EXPECT_EQ(fromRawValue<CaseMode>(u"uppercase"), std::nullopt);
}
