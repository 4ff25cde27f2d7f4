/*
 * Checks which rows of a file listing a selection rule picks and how it then changes a selection.
 * A fixed listing serves the text, target and action tests, while the size and date tests build
 * items of their own. Table cases fill in a rule, run it over the rows through matched and compare
 * names. The action tests go through apply, which returns an unordered set of URLs, so names are
 * sorted first. The parent row is in the listing because a rule has to pass it over.
 */
#include "files/selection/SelectRule.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarnwick;

namespace {

constexpr qint64 kMiB = 1048576;

FileItem item(const QString& name, qint64 size = 10, bool directory = false, bool package = false)
{
    FileItem it;
    it.url = QUrl::fromLocalFile("/listing/" + name);
    it.name = name;
    const qsizetype dot = name.lastIndexOf('.');
    // A dot at position 0 starts a hidden name, not an extension: .txt gets none, a.txt.bak gets
    // bak. Photo.JPG carries jpg, so the case-sensitive extension test for JPG finds nothing.
    it.ext = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    it.isDirectory = directory;
    it.isPackage = package;
    it.kind = directory ? (package ? "Application" : "Folder") : "JPEG image";
    it.size = size;
    it.dateModified = QDateTime::currentDateTime().addSecs(-60);
    return it;
}

FileItem parentRow()
{
    FileItem it = item("..", 0, true);
    it.url = QUrl::fromLocalFile("/up");
    it.isParentLink = true;
    return it;
}

// The names among `items` the rule matches, in order.
QStringList matched(const SelectRule& rule, const QList<FileItem>& items)
{
    QStringList names;
    for (const FileItem& it : items) {
        if (rule.matches(it))
            names.append(it.name);
    }
    return names;
}

QStringList namesOf(const QSet<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& url : urls)
        names.append(url.fileName());
    std::sort(names.begin(), names.end());
    return names;
}

// Tests address rows by index: 0 is the parent row, 1 Photo.JPG, 2 notes.txt. A new row belongs at
// the end and changes the expected lists of several tests.
const QList<FileItem> kListing = {
    parentRow(),       item("Photo.JPG"), item("notes.txt"), item(".txt"),
    item("a.txt.bak"), item("Trip", 0, true), item("Tool.app", 4096, true, true),
};

} // namespace

TEST(SelectRuleTest, TextTestsByFieldMatchAndCase)
{
    struct Case {
        const char* what;
        SelectRule::Field field;
        SelectRule::Match match;
        QString text;
        bool caseSensitive;
        QStringList expected;
    };
    using F = SelectRule::Field;
    using M = SelectRule::Match;
    // Three names tell the ways of matching apart: the suffix and the glob take notes.txt and
    // .txt, while the regex txt also finds a.txt.bak, because it may match inside a name. A lone
    // space must count as text: trimmed away, it would match six rows, as the first case shows,
    // instead of none.
    const Case cases[] = {
        {"empty text passes all but the parent", F::name, M::contains, "", false,
         {"Photo.JPG", "notes.txt", ".txt", "a.txt.bak", "Trip", "Tool.app"}},
        {"JPG without case", F::name, M::contains, "jpg", false, {"Photo.JPG"}},
        {"JPG with case", F::name, M::contains, "jpg", true, {}},
        {"extension is lower case", F::ext, M::equals, "JPG", false, {"Photo.JPG"}},
        {"extension with case", F::ext, M::equals, "JPG", true, {}},
        {"glob covers the whole name, dot ordinary", F::name, M::glob, "*.txt", false, {"notes.txt", ".txt"}},
        {"glob folds case", F::name, M::glob, "photo.*", false, {"Photo.JPG"}},
        {"glob with case", F::name, M::glob, "photo.*", true, {}},
        {"suffix", F::name, M::suffix, ".txt", false, {"notes.txt", ".txt"}},
        {"prefix", F::name, M::prefix, "TR", false, {"Trip"}},
        {"equals the whole text", F::name, M::equals, "trip", false, {"Trip"}},
        {"regex anywhere", F::name, M::regex, "txt", false, {"notes.txt", ".txt", "a.txt.bak"}},
        {"regex anchored by the user", F::name, M::regex, "^\\.txt$", false, {".txt"}},
        {"regex folds case itself", F::name, M::regex, "^photo", false, {"Photo.JPG"}},
        {"regex with case", F::name, M::regex, "^photo", true, {}},
        {"kind", F::kind, M::contains, "folder", false, {"Trip"}},
        {"a space is a text", F::name, M::contains, " ", false, {}},
    };
    for (const Case& c : cases) {
        SelectRule rule;
        rule.field = c.field;
        rule.match = c.match;
        rule.text = c.text;
        rule.caseSensitive = c.caseSensitive;
        EXPECT_EQ(matched(rule, kListing), c.expected) << c.what;
    }
}

TEST(SelectRuleTest, EqualsTreatsCanonicallyEquivalentNamesAsEqual)
{
    SelectRule rule;
    rule.match = SelectRule::Match::equals;
    // The rule holds the accented letter as one code point, the item as e followed by U+0301. The
    // strings differ in length, so a comparison by code unit would tell them apart.
    rule.text = QString::fromUtf8("caf\u00e9.txt");
    EXPECT_TRUE(rule.matches(item(QString::fromUtf8("cafe\u0301.txt"))));
}

TEST(SelectRuleTest, InvalidRegexMatchesNothingSoReplaceEmptiesAndAddKeeps)
{
    SelectRule rule;
    rule.match = SelectRule::Match::regex;
    // An open group and an open class make the pattern invalid.
    rule.text = "([";
    EXPECT_TRUE(matched(rule, kListing).isEmpty());
    const QSet<QUrl> selection{kListing[2].url};
    rule.action = SelectRule::Action::replace;
    EXPECT_TRUE(rule.apply(kListing, selection).isEmpty());
    rule.action = SelectRule::Action::add;
    EXPECT_EQ(rule.apply(kListing, selection), selection);
}

TEST(SelectRuleTest, TargetCountsPackagesAsFiles)
{
    SelectRule rule;
    rule.target = SelectRule::Target::foldersOnly;
    // The parent row is a directory too but stays out, and Tool.app, flagged as both directory and
    // package, turns up among the files below.
    EXPECT_EQ(matched(rule, kListing), QStringList{"Trip"});
    rule.target = SelectRule::Target::filesOnly;
    EXPECT_EQ(matched(rule, kListing), (QStringList{"Photo.JPG", "notes.txt", ".txt", "a.txt.bak", "Tool.app"}));
}

TEST(SelectRuleTest, SizeBoundsAreInclusiveAndOnlyWellFormedNumbersApply)
{
    // Sizes sit one byte either side of 1 MiB, so an exclusive bound or a megabyte of 1000000
    // bytes would show. The size of big is exactly the 1000 MiB that 1e3 reads as.
    const QList<FileItem> sized = {item("below", kMiB - 1), item("exact", kMiB), item("above", kMiB + 1),
                                   item("big", 1000 * kMiB)};
    struct Case {
        QString min;
        QString max;
        QStringList expected;
    };
    // A bound that can't be read as a finite number in range drops out instead of rejecting files,
    // so those cases expect all four. 0.0000009 MiB is about 0.94 bytes, below the sizes here.
    const Case cases[] = {
        {"1", "1", {"exact"}},
        {"1", "", {"exact", "above", "big"}},
        {"", "1", {"below", "exact"}},
        {"1,5", "", {"below", "exact", "above", "big"}},   // decimal comma: no bound
        {" 5", "", {"below", "exact", "above", "big"}},    // leading space: no bound
        {"5 ", "", {"below", "exact", "above", "big"}},
        {"1e3", "", {"big"}},                              // exponent read
        {"+1", "1.0", {"exact"}},
        {"0x1", "0x1p0", {"exact"}},                       // hexadecimal literals
        {"inf", "", {"below", "exact", "above", "big"}},   // not finite: no bound
        {"1e300", "", {"below", "exact", "above", "big"}}, // beyond 64 bits: no bound
        {"", "nan", {"below", "exact", "above", "big"}},
        {"--1", "", {"below", "exact", "above", "big"}},
        {"0.0000009", "", {"exact", "above", "big", "below"}},
    };
    for (const Case& c : cases) {
        SelectRule rule;
        rule.minSizeMB = c.min;
        rule.maxSizeMB = c.max;
        QStringList got = matched(rule, sized);
        QStringList want = c.expected;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.min.toStdString() << " .. " << c.max.toStdString();
    }
}

TEST(SelectRuleTest, ModifiedWithinDaysTakesFractions)
{
    FileItem fresh = item("fresh");
    // Six and eighteen hours lie six hours from the nearest limit tested, 12 or 24 hours, so the
    // test's own running time can't tip a result.
    fresh.dateModified = QDateTime::currentDateTime().addSecs(-6 * 3600);
    FileItem day = item("day");
    day.dateModified = QDateTime::currentDateTime().addSecs(-18 * 3600);
    FileItem unreadable = item("unreadable");
    unreadable.dateModified = distantPast();
    SelectRule rule;
    rule.modifiedWithinDays = "0.5";
    EXPECT_EQ(matched(rule, {fresh, day, unreadable}), QStringList{"fresh"});
    rule.modifiedWithinDays = "1";
    EXPECT_EQ(matched(rule, {fresh, day, unreadable}), (QStringList{"fresh", "day"}));
    // With a decimal comma the text is no number, so the date test falls away and even the item
    // dated distantPast() passes.
    rule.modifiedWithinDays = "0,5";
    EXPECT_EQ(matched(rule, {fresh, day, unreadable}).size(), 3);
}

TEST(SelectRuleTest, ApplyCombinesWithTheSelectionByAction)
{
    SelectRule rule;
    rule.match = SelectRule::Match::glob;
    rule.text = "*.txt";
    const QUrl elsewhere = QUrl::fromLocalFile("/elsewhere/kept");
    // Overlaps the rule in part: notes.txt is selected and matches, Photo.JPG is selected without
    // matching, .txt matches without being selected. The URL outside the listing and the parent
    // row can't match: add and remove keep them, replace drops them.
    const QSet<QUrl> selection{kListing[1].url, kListing[2].url, elsewhere, kListing[0].url};
    struct Case {
        SelectRule::Action action;
        QStringList expected;
    };
    const Case cases[] = {
        {SelectRule::Action::replace, {".txt", "notes.txt"}},
        {SelectRule::Action::add, {".txt", "Photo.JPG", "kept", "notes.txt", "up"}},
        {SelectRule::Action::remove, {"Photo.JPG", "kept", "up"}},
        // invert ignores the tests; the parent row and URLs not listed drop out
        {SelectRule::Action::invert, {".txt", "Tool.app", "Trip", "a.txt.bak"}},
    };
    for (const Case& c : cases) {
        rule.action = c.action;
        QStringList want = c.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(namesOf(rule.apply(kListing, selection)), want) << int(c.action);
    }
}
