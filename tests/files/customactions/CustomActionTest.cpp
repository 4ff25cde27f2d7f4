/*
 * Runs the loading of custom actions against a real file on disk and checks both the list in
 * memory and the bytes left behind. A typical test puts some text at the path CustomAction
 * reports, calls reload(), then looks at all() and reads the file back. A missing file is filled
 * with the starter text, while a file that is present but unusable gives an empty list and keeps
 * its content. The loaded list is reached through static calls, so a test has to call reload()
 * after each change to the file before all() can reflect it.
 */
#include "files/customactions/CustomAction.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class CustomActionTest : public test::TempHomeTest {
protected:
    static QString path() { return CustomAction::fileURL().toLocalFile(); }
    // A file that can't be opened gives the same empty array as an empty file, so a comparison
    // with non-empty text also proves that the file exists.
    static QByteArray contents()
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void write(const QByteArray& text)
    {
        // Opening a file for writing doesn't create its parent folders.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile file(path());
        // ASSERT_TRUE needs a void function and leaves only this helper, not the test that called
        // it. The file is closed when the helper returns, so the bytes are on disk before the next
        // reload().
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

TEST_F(CustomActionTest, TheFirstLoadWritesTheFourStartersAndLoadsThem)
{
    // The tests overwrite and delete this path, so it has to lie inside the temporary home.
    EXPECT_TRUE(path().startsWith(home.path()));
    EXPECT_TRUE(path().endsWith(u"/Tarnwick/actions.json"_s));
    CustomAction::reload();
    EXPECT_EQ(contents(), CustomAction::defaultText());
    const QList<CustomAction>& actions = CustomAction::all();
    // An assertion rather than an expectation, because the lines below index up to 3.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0].title, u"Copy Google Drive link"_s);
    EXPECT_EQ(actions[1].title, u"Open in Google Drive"_s);
    EXPECT_EQ(actions[2].title, u"Pin in Lucid"_s);
    EXPECT_EQ(actions[3].title, u"Open in VS Code"_s);
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ((QList<bool>{actions[0].enabled, actions[1].enabled, actions[2].enabled, actions[3].enabled}),
              (QList<bool>{true, true, false, false}));
    for (const CustomAction& action : actions)
        EXPECT_EQ(action.appliesTo, CustomAction::Applies::any);
    EXPECT_EQ(actions[2].kind, CustomAction::Kind::url);
    EXPECT_EQ(actions[3].run, u"code {paths}"_s);
    EXPECT_TRUE(actions[0].run.contains(u"getfattr --only-values -n 'user.com.google.drivefs.item-id#S' {path}"_s));
    EXPECT_TRUE(actions[0].run.endsWith(u"| xclip -selection clipboard"_s));
    EXPECT_FALSE(actions[1].note);
    // The note is optional, so it is tested before it is dereferenced.
    EXPECT_TRUE(actions[0].note && actions[0].note->contains(u"com.google.drivefs.item-id"_s));
}

TEST_F(CustomActionTest, TheStarterTextIsIndentedByTwoWithKeysInTheirOrder)
{
    const QByteArray text = CustomAction::defaultText();
    // The title comes before the kind here, an order QJsonObject would not keep, since it sorts
    // its keys.
    EXPECT_TRUE(text.startsWith("[\n  {\n    \"title\" : \"Copy Google Drive link\",\n    \"kind\" : \"shell\",\n"));
    EXPECT_FALSE(text.endsWith('\n'));
    EXPECT_TRUE(text.endsWith("\n  }\n]"));
    // The run texts' quotes are escaped, the note keeps its letters.
    EXPECT_TRUE(text.contains("[ -n \\\"$id\\\" ]"));
    EXPECT_TRUE(text.contains("Идентификатор"));
    EXPECT_TRUE(text.contains("\"enabled\" : false\n  }"));
    EXPECT_EQ(CustomAction::decode(text)->size(), 4);
}

TEST_F(CustomActionTest, OneBadEntryEmptiesTheWholeListAndTheFileStays)
{
    const QByteArray good = R"({"title":"A","kind":"shell","run":"echo {path}","appliesTo":"files","enabled":true})";
    const struct {
        const char* what;
        QByteArray text;
        // Entries expected after the load. The last row expects 0 and not 1, as its valid first
        // entry is dropped along with the bad one.
        qsizetype count;
    } cases[] = {
        {"a good list", "[" + good + "]", 1},
        {"an empty array", "[]", 0},
        {"no JSON", "not json", 0},
        {"an empty file", "", 0},
        {"an object as root", good, 0},
        {"no enabled", R"([{"title":"A","kind":"shell","run":"x","appliesTo":"any"}])", 0},
        {"another kind", R"([{"title":"A","kind":"app","run":"x","appliesTo":"any","enabled":true}])", 0},
        {"another applies", R"([{"title":"A","kind":"url","run":"x","appliesTo":"links","enabled":true}])", 0},
        {"a text for a flag", R"([{"title":"A","kind":"url","run":"x","appliesTo":"any","enabled":"yes"}])", 0},
        {"a number as note", R"([{"title":"A","kind":"url","run":"x","appliesTo":"any","enabled":true,"note":3}])", 0},
        {"one bad of two", "[" + good + R"(,{"title":"B"}])", 0},
    };
    for (const auto& row : cases) {
        // Truncating on each write keeps a long row's tail from trailing a shorter one.
        write(row.text);
        CustomAction::reload();
        EXPECT_EQ(CustomAction::all().size(), row.count) << row.what;
        EXPECT_EQ(contents(), row.text) << row.what << ": the file is the user's";
    }
}

TEST_F(CustomActionTest, AnEntryDecodesWithAndWithoutItsNote)
{
    // Covers an unknown key, which is ignored, and two entries with one title, which are both
    // kept.
    write(R"([{"title":"A","kind":"url","run":"https://x/{paths}","appliesTo":"folders","enabled":false,"extra":1},
             {"title":"A","kind":"shell","run":"ls","appliesTo":"any","enabled":true,"note":"two of one name"}])");
    CustomAction::reload();
    ASSERT_EQ(CustomAction::all().size(), 2);
    EXPECT_EQ(CustomAction::all()[0], (CustomAction{u"A"_s, CustomAction::Kind::url, u"https://x/{paths}"_s,
                                                   CustomAction::Applies::folders, false, std::nullopt}));
    EXPECT_EQ(CustomAction::all()[1].note, u"two of one name"_s);
}

TEST_F(CustomActionTest, ADeletedFileIsWrittenAgainAtTheNextReload)
{
    // Starting from an empty list makes the later count of 4 proof that the starters were loaded
    // anew.
    write("[]");
    CustomAction::reload();
    EXPECT_TRUE(CustomAction::all().isEmpty());
    ASSERT_TRUE(QFile::remove(path()));
    CustomAction::reload();
    EXPECT_EQ(CustomAction::all().size(), 4);
    EXPECT_EQ(contents(), CustomAction::defaultText());
}

TEST_F(CustomActionTest, WhatIsNoRegularFileIsNeitherReadNorReplaced)
{
    // A named pipe would wait for a writer for ever.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // The pipe is made directly, since write() would create a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    CustomAction::reload();
    EXPECT_TRUE(CustomAction::all().isEmpty());
    // isFile() is also false for a missing path; the removal below succeeds only if the pipe is
    // still there.
    EXPECT_EQ(QFileInfo(path()).isFile(), false);
    ASSERT_TRUE(QFile::remove(path()));
    // A file past the size limit is no list the user wrote.
    write("[" + QByteArray(CustomAction::kMaxFileBytes, ' ') + "]");
    // The two brackets around the padding put the file 2 bytes over kMaxFileBytes.
    CustomAction::reload();
    EXPECT_TRUE(CustomAction::all().isEmpty());
}

} // namespace
} // namespace tarnwick
