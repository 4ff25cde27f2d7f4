/*
 * Checks the helpers behind font and field steps without running a plan or touching a real font.
 * The font part compares the state before and after a step and expects journal entries for the
 * differences. The field part covers the lookup of a field by name, the making of short
 * identifiers and the question whether a tag is new.
 */
#include "agent/run/FieldRunHelpers.h"
#include "agent/run/FontRunHelpers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QUrl font(const char* name) { return QUrl(u"file:///fonts/"_s + QString::fromUtf8(name)); }

TEST(FontRunHelpersTest, ActivatedFilesComeFirstInFileOrderThenTheAddedOnes)
{
    const QUrl a = font("a.ttf"), b = font("b.otf"), c = font("c.ttc");
    // b was active before, so only a and c count as activated. a and b were in the library
    // already, so only c counts as added, although all three are there afterwards.
    EXPECT_EQ(fontJournalEntries({a, b, c}, true, {b}, {a, b, c}, {a, b}, {a, b, c}),
              (Journal{Entry::activatedFont(a), Entry::activatedFont(c), Entry::addedFont(c)}));
}

TEST(FontRunHelpersTest, OnlyChangesCountAndAFileListedTwiceCountsTwice)
{
    const QUrl a = font("a.ttf"), b = font("b.ttf");
    // A refused activation: not active after, yet the library took it in.
    EXPECT_EQ(fontJournalEntries({a}, true, {}, {}, {}, {a}), Journal{Entry::addedFont(a)});
    // a was active before and is not afterwards, and it is listed twice, which gives two entries.
    // b stayed active and gives none.
    EXPECT_EQ(fontJournalEntries({a, b, a}, false, {a, b}, {b}),
              (Journal{Entry::deactivatedFont(a), Entry::deactivatedFont(a)}));
    // Deactivating never adds, and a file that turned active is no deactivation.
    EXPECT_EQ(fontJournalEntries({a}, false, {}, {a}), Journal{});
}

TEST(FontRunHelpersTest, ActivatedEntriesAreFilteredInOrderAndATestThatThrowsStopsTheFilter)
{
    const QUrl a = font("a.ttf"), b = font("b.ttf");
    EXPECT_EQ(activatedFontEntries({Entry::addedFont(a), Entry::activatedFont(b), Entry::deactivatedFont(a),
                                    Entry::activatedFont(a)}),
              (Journal{Entry::activatedFont(b), Entry::activatedFont(a)}));
    int asked = 0;
    EXPECT_EQ(filteredURLs({a, b, a}, [&](const QUrl& url) { ++asked; return url == a; }), (QList<QUrl>{a, a}));
    // The repeated file is asked about again; no answer is remembered.
    EXPECT_EQ(asked, 3);
    EXPECT_THROW(filteredURLs({a, b}, [](const QUrl&) -> bool { throw std::runtime_error("query"); }),
                 std::runtime_error);
}

FieldDefinition field(const QString& id, const QString& name)
{
    FieldDefinition made;
    made.id = id;
    made.name = name;
    return made;
}

TEST(FieldRunHelpersTest, AFieldIsFoundByItsNameInAnyCaseButNotWithABlankMore)
{
    // "Client" and "client" differ only in letter case, so both fit a search for either. The first
    // in the list wins, which is why the cases expect "2" and not "3".
    const QList<FieldDefinition> fields{field(u"1"_s, u"Status"_s), field(u"2"_s, u"Client"_s),
                                        field(u"3"_s, u"client"_s)};
    const struct {
        QString asked;
        std::optional<QString> id;
    } cases[] = {
        {u"client"_s, u"2"_s}, {u"CLIENT"_s, u"2"_s}, {u"Client "_s, std::nullopt}, {u"Owner"_s, std::nullopt},
    };
    for (const auto& each : cases) {
        StepOptions options;
        options.field = each.asked;
        const std::optional<FieldDefinition> found = fieldDefinition(fields, options);
        // Mapping the result to its identifier lets one comparison cover both a wrong field and a
        // field found where none should be.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, each.id) << each.asked.toStdString();
    }
    StepOptions any;
    any.field = u"Client"_s;
    EXPECT_FALSE(fieldDefinition({}, any));
}

TEST(FieldRunHelpersTest, AShortIdIsEightLowerCaseHexDigitsAndNew)
{
    const QString first = shortUUID();
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{8}$"_s).match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, shortUUID());
}

TEST(FieldRunHelpersTest, ATagIsNewOnlyWhenItsExactTextIsMissing)
{
    EXPECT_TRUE(hasNewTag({u"Red"_s}, {u"red"_s}));
    EXPECT_TRUE(hasNewTag({u"Red"_s}, {}));
    // One missing tag among the wanted ones is enough, while further tags on the other side do not
    // matter.
    EXPECT_TRUE(hasNewTag({u"Red"_s, u"Blue"_s}, {u"Red"_s}));
    EXPECT_FALSE(hasNewTag({u"Red"_s}, {u"Red"_s, u"Blue"_s}));
    EXPECT_FALSE(hasNewTag({}, {}));
}

} // namespace
} // namespace tarnwick::Agent
