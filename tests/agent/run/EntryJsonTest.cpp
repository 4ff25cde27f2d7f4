/*
 * Checks the JSON text of journal entries: how an entry is written, how it reads back, and which
 * error is thrown when the text does not fit. An entry is an object with one known member, named
 * after its case, whose value holds the arguments. Text from entryJson or journalJson goes through
 * parsed() to become a QJsonValue and then into readEntry or readJournal, while failureOf()
 * catches the error of a bad entry. The last two cases settle what equality of entries and reports
 * means, on which the round-trip checks rest.
 */
#include "agent/run/AgentReport.h"
#include "agent/run/EntryJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QUrl file(const QString& path) { return QUrl::fromLocalFile(path); }

// The added brackets let object text and array text come back alike as a QJsonValue: ["copied"]
// becomes [["copied"]], whose first element is the array that was meant.
QJsonValue parsed(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json.constData();
    return document.array().at(0);
}

// Twelve entries, each of a different case, among them paths with spaces and a character outside
// ASCII, an empty comment and a false flag. The list is static, so the returned reference stays
// valid.
const QList<Entry>& everyCase()
{
    static const QList<Entry> entries{
        Entry::createdFolder(file(u"/work/New Folder"_s)),
        Entry::moved(file(u"/work/a.psd"_s), file(u"/work/Done/a.psd"_s)),
        Entry::copied(file(u"/work/b copy.png"_s)),
        Entry::renamed(file(u"/work/c.mov"_s), file(u"/work/Intro.mov"_s)),
        Entry::tagged(file(u"/work/d.jpg"_s), u"Red"_s, false),
        Entry::trashed(file(u"/work/e.tif"_s), file(u"/root/.local/share/Trash/files/e.tif"_s)),
        Entry::activatedFont(file(u"/fonts/Inter.ttf"_s)),
        Entry::commented(file(u"/work/f.pdf"_s), u""_s),
        Entry::fieldSet(file(u"/work/g.psd"_s), u"a1b2c3d4"_s, u"Draft"_s),
        Entry::fieldCreated(file(u"/work"_s), u"a1b2c3d4"_s),
        Entry::deactivatedFont(file(u"/fonts/Inter.ttf"_s)),
        Entry::addedFont(file(u"/fonts/Mono — Bold.otf"_s)),
    };
    return entries;
}

// Reads under the path journal, 0, so expected paths begin with these two parts. FAIL() cannot be
// used in a function that returns a value; ADD_FAILURE marks the case as failed, and the error
// returned after it only satisfies the return type.
EntryDecodingError failureOf(const QByteArray& json)
{
    try {
        readEntry(parsed(json), {u"journal"_s, u"0"_s});
    } catch (const EntryDecodingError& error) {
        return error;
    }
    ADD_FAILURE() << "read without a failure: " << json.constData();
    return EntryDecodingError(EntryDecodingError::Kind::dataCorrupted, {}, {});
}

TEST(EntryJsonTest, EveryCaseReadsBackEqualFromItsText)
{
    // A new case has to be added to everyCase() and counted here, or it goes without a round-trip
    // check.
    ASSERT_EQ(everyCase().size(), 12);
    for (const Entry& entry : everyCase()) {
        const QByteArray json = entryJson(entry);
        EXPECT_EQ(readEntry(parsed(json)), entry) << json.constData();
    }
    EXPECT_EQ(readJournal(parsed(journalJson(everyCase()))), everyCase());
}

TEST(EntryJsonTest, ATaggedEntryIsWrittenCompactWithEscapedSlashes)
{
    // The bytes are compared exactly, so spacing and member order count as well. Two arguments are
    // written as _0 and _1, while the flag goes under its name, added.
    EXPECT_EQ(entryJson(Entry::tagged(file(u"/Users/me/Documents/report.pdf"_s), u"Red"_s, true)),
              R"({"tagged":{"_0":"file:\/\/\/Users\/me\/Documents\/report.pdf","_1":"Red","added":true}})");
}

TEST(EntryJsonTest, OtherMembersAtEitherLevelArePassedOver)
{
    // "Moved" with a capital is passed over like "note" and is not taken for a second case. The
    // slashes here are not escaped, and they read just as well.
    const Entry read = readEntry(parsed(
        R"({"note":1,"moved":{"from":"file:///a/x.png","to":"file:///b/x.png","extra":[true]},"Moved":{}})"));
    EXPECT_EQ(read, Entry::moved(file(u"/a/x.png"_s), file(u"/b/x.png"_s)));
}

TEST(EntryJsonTest, FaultsSayWhatAndWhere)
{
    using Kind = EntryDecodingError::Kind;
    // With no known case or with two, the path stops at the entry itself; a fault in an argument
    // adds the case and the argument to it. A missing argument, a null one and one of the wrong
    // type are three different kinds. A space that is not percent-encoded makes the URL corrupt.
    const struct {
        const char* what;
        QByteArray json;
        Kind kind;
        QStringList path;
        QString message;
    } table[] = {
        {"no member", "{}", Kind::typeMismatch, {u"journal"_s, u"0"_s}, QString::fromLatin1(kOneCaseExpected)},
        {"two cases", R"({"copied":{"_0":"file:///a"},"addedFont":{"_0":"file:///b"}})", Kind::typeMismatch,
         {u"journal"_s, u"0"_s}, QString::fromLatin1(kOneCaseExpected)},
        {"a capital", R"({"Tagged":{"_0":"file:///a","_1":"Red","added":true}})", Kind::typeMismatch,
         {u"journal"_s, u"0"_s}, QString::fromLatin1(kOneCaseExpected)},
        {"no case of that name", R"({"deleted":{"_0":"file:///a"}})", Kind::typeMismatch,
         {u"journal"_s, u"0"_s}, QString::fromLatin1(kOneCaseExpected)},
        {"missing to", R"({"moved":{"from":"file:///a"}})", Kind::keyNotFound,
         {u"journal"_s, u"0"_s, u"moved"_s, u"to"_s}, {}},
        {"added as a string", R"({"tagged":{"_0":"file:///a","_1":"Red","added":"true"}})", Kind::typeMismatch,
         {u"journal"_s, u"0"_s, u"tagged"_s, u"added"_s}, {}},
        {"a null id", R"({"fieldCreated":{"_0":"file:///a","id":null}})", Kind::valueNotFound,
         {u"journal"_s, u"0"_s, u"fieldCreated"_s, u"id"_s}, {}},
        {"not a URL", R"({"copied":{"_0":"file:///a b"}})", Kind::dataCorrupted,
         {u"journal"_s, u"0"_s, u"copied"_s, u"_0"_s}, {}},
        {"not an object", R"(["copied"])", Kind::typeMismatch, {u"journal"_s, u"0"_s}, {}},
    };
    for (const auto& row : table) {
        const EntryDecodingError error = failureOf(row.json);
        EXPECT_EQ(error.kind(), row.kind) << row.what;
        EXPECT_EQ(error.codingPath(), row.path) << row.what;
        // An empty message in the table means that the wording is not compared.
        if (!row.message.isEmpty()) {
            EXPECT_EQ(error.message(), row.message) << row.what;
        }
    }
}

TEST(EntryJsonTest, OneBadEntryFailsTheWholeJournal)
{
    // The first entry is sound, yet the call throws and returns no partial journal.
    const QByteArray json = R"([{"copied":{"_0":"file:\/\/\/a"}},{"moved":{"from":"file:///b"}}])";
    const QJsonValue array = QJsonDocument::fromJson(json).array();
    try {
        readJournal(array, {u"journal"_s});
        FAIL() << "a journal with a bad entry was read";
    } catch (const EntryDecodingError& error) {
        // The path names the bad entry by its index from zero, so 1 is the second entry.
        EXPECT_EQ(error.codingPath(), (QStringList{u"journal"_s, u"1"_s, u"moved"_s, u"to"_s}));
    }
}

TEST(EntryJsonTest, ASpacedPathIsPercentEncodedAndReadsBackToTheSameURL)
{
    const QUrl spaced = file(u"/work/Client Files/final cut.mov"_s);
    const QByteArray json = entryJson(Entry::copied(spaced));
    EXPECT_TRUE(json.contains(R"(Client%20Files\/final%20cut.mov)")) << json.constData();
    const Entry read = readEntry(parsed(json));
    // as() gives null for another case, so this has to stop the test before the pointer is used
    // below.
    ASSERT_NE(read.as<Entries::Copied>(), nullptr);
    EXPECT_EQ(read.as<Entries::Copied>()->item.toEncoded(), spaced.toEncoded());
}

TEST(EntryJsonTest, EqualityTakesWholeURLsCasesAndFlags)
{
    const QUrl folder = file(u"/work/Shots"_s);
    // The trailing slash alone makes the URLs differ, though both name the same folder.
    EXPECT_NE(Entry::createdFolder(folder), Entry::createdFolder(QUrl(u"file:///work/Shots/"_s)));
    EXPECT_NE(Entry::createdFolder(folder), Entry::copied(folder));
    EXPECT_NE(Entry::tagged(folder, u"Red"_s, true), Entry::tagged(folder, u"Red"_s, false));
    // "é" typed as e and a combining accent is the same tag.
    EXPECT_EQ(Entry::tagged(folder, u"Caf\u00e9"_s, true), Entry::tagged(folder, u"Cafe\u0301"_s, true));
}

TEST(EntryJsonTest, ReportsAreEqualOnlyFieldByFieldInOrder)
{
    Report a;
    a.lines = {u"Created 2 folders"_s, u"Selected 3 items"_s};
    Report b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(Report{}, Report{});
    b.lines = {a.lines[1], a.lines[0]};
    EXPECT_NE(a, b);
    b = a;
    // An explanation that is set but empty is not the same as none at all.
    b.explanation = QString();
    EXPECT_NE(a, b);
    b = a;
    b.journal = {Entry::copied(file(u"/a"_s))};
    a.journal = {Entry::copied(QUrl(u"file:///a/"_s))};
    EXPECT_NE(a, b);
    // The journals are made equal again, so only the order of the tags in the descriptions can
    // tell the two reports apart.
    a.journal = b.journal;
    a.descriptions = {{file(u"/a.png"_s), {u"Sunset"_s, u"A sunset."_s, {u"sky"_s, u"sea"_s}}}};
    b.descriptions = {{file(u"/a.png"_s), {u"Sunset"_s, u"A sunset."_s, {u"sea"_s, u"sky"_s}}}};
    EXPECT_NE(a, b);
}

} // namespace
} // namespace tarnwick::Agent
