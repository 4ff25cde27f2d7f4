/*
 * Renames single items on a real disk and checks both the answer and what the folder holds
 * afterwards. SingleRename::rename returns either the item's new URL or a Problem, and the two
 * helpers below turn that into optionals to compare. Where the outcome depends on timing or on the
 * volume, a RenameFaults object steps in at the moment of the rename; it works by being in scope,
 * so it must outlive the call under test.
 */
#include "files/rename/SingleRename.h"

#include "platform/files/NativePath.h"
#include "files/rename/RenameFaults.h"
#include "support/ByteFiles.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;
using Problem = SingleRename::Problem;

namespace {

class SingleRenameTest : public TempFolderTest {
protected:
    QUrl url(const QString& name) const { return fileURL(temp / name); }
    // Hidden brings in names with a leading dot, and System brings in links whose target is
    // missing; without it the dangling link would drop out of the list. Sorting by name puts
    // capitals before small letters.
    QStringList names() const { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name); }
};

const QString kTooLong = QStringLiteral("it is longer than the 255 bytes a disk keeps of a name");

// Gives nothing for a successful rename, so a test that expected a problem fails in its comparison
// instead of throwing from std::get.
std::optional<Problem> problemOf(const SingleRename::Result& result)
{
    if (const Problem* problem = std::get_if<Problem>(&result))
        return *problem;
    return std::nullopt;
}

std::optional<QUrl> urlOf(const SingleRename::Result& result)
{
    if (const QUrl* url = std::get_if<QUrl>(&result))
        return *url;
    return std::nullopt;
}

} // namespace

TEST_F(SingleRenameTest, ProposedNamesAreTrimmedAndRefusedByTheirProblem)
{
    struct Case {
        QString proposed;
        std::optional<Problem> problem; // none: renamed to `renamedTo`
        QString renamedTo;
        QString message;
    };
    // Trimming comes before the checks, so " .. " is refused just like "..". The limit is on
    // bytes: 255 times "x" just fits, while 128 times "é" makes 256 bytes and is refused at half
    // as many characters.
    const QList<Case> cases{
        {"  report.pdf \n", std::nullopt, "report.pdf", {}},
        {"", Problem::empty(), {}, "The name can't be empty."},
        {"   \t\n ", Problem::empty(), {}, "The name can't be empty."},
        {".", Problem::empty(), {}, "The name can't be empty."},
        {" .. ", Problem::empty(), {}, "The name can't be empty."},
        {"a/b", Problem::slash(), {}, "A name can't contain “/” or “:”."},
        {"a:b", Problem::slash(), {}, "A name can't contain “/” or “:”."},
        {"a:b/c", Problem::slash(), {}, "A name can't contain “/” or “:”."},
        // The disk would read the name up to the NUL, "a".
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.txt"), Problem::unusable("it holds a NUL character"),
         {}, "The name can't be used: it holds a NUL character."},
        // Names are measured in the bytes the disk keeps: "é" takes two.
        {QString(255, u'x'), std::nullopt, QString(255, u'x'), {}},
        {QString(256, u'x'), Problem::unusable(kTooLong), {}, "The name can't be used: " + kTooLong + "."},
        {QString(128, QChar(0xe9)), Problem::unusable(kTooLong), {}, "The name can't be used: " + kTooLong + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        // Clears what the last case left under its old or new name, so that the lists of names
        // below hold one entry.
        for (const QString& name : names())
            QFile::remove(temp / name);
        temp.file("draft.pdf", "text");
        const SingleRename::Result result = SingleRename::rename(url("draft.pdf"), c.proposed);
        if (c.problem) {
            // Has to stop the test on a mismatch, because the next line dereferences the problem.
            ASSERT_EQ(problemOf(result), c.problem);
            EXPECT_EQ(problemOf(result)->message(), c.message);
            // A refused name leaves the item where it was.
            EXPECT_EQ(names(), QStringList{"draft.pdf"});
        } else {
            EXPECT_EQ(urlOf(result), url(c.renamedTo));
            EXPECT_EQ(names(), QStringList{c.renamedTo});
        }
    }
}

TEST_F(SingleRenameTest, TheUnchangedNameSucceedsWithoutTouchingTheDisk)
{
    temp.file("café.txt", "x");
    // Any rename would be refused: the unchanged name must not try one.
    RenameFaults faults([](const QString&) { return EACCES; });
    for (const QString& proposed : {QStringLiteral("café.txt"), QStringLiteral(" cafe\u0301.txt ")}) {
        // The second proposal differs in its outer spaces and in spelling é as two code points,
        // yet it is the same name. The answer is the URL as the disk spells it, not as proposed.
        EXPECT_EQ(urlOf(SingleRename::rename(url("café.txt"), proposed)), url("café.txt"));
    }
}

TEST_F(SingleRenameTest, AnUntouchedNameWithOuterSpacesStaysAsItIs)
{
    // A draft committed as it came is no edit, so it loses no spaces; an
    // edited one is trimmed as any proposed name.
    struct Case {
        QString onDisk;
        QString proposed;
        QString after;
    };
    // The proposal has to be compared with the present name before it is trimmed. Trimmed first, "
    // draft.txt" would look like an edit to "draft.txt" and the item would lose its space. The
    // last row is a real edit and does lose its spaces.
    const QList<Case> cases{
        {" draft.txt", " draft.txt", " draft.txt"},
        {"notes.txt ", "notes.txt ", "notes.txt "},
        {" both ", " both ", " both "},
        {" draft.txt", " draft2.txt ", "draft2.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed.toStdString());
        for (const QString& name : names())
            QFile::remove(temp / name);
        temp.file(c.onDisk, "text");
        EXPECT_EQ(urlOf(SingleRename::rename(url(c.onDisk), c.proposed)), url(c.after));
        EXPECT_EQ(names(), QStringList{c.after});
    }
}

TEST_F(SingleRenameTest, ANameAnyOtherEntryHoldsIsTakenAndNothingMoves)
{
    temp.file("a.txt", "mine");
    temp.file("b.txt", "theirs");
    temp.folder("Folder");
    // The link leads nowhere, so a check that follows it finds nothing, but the entry still holds
    // its name.
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(temp / "dangling").constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(temp / "a.txt").constData(), QFile::encodeName(temp / "hardlink.txt").constData()), 0);

    // Needs a volume that tells letter case apart; elsewhere a.txt already answers to this name
    // and the link can't be made. A plain POSIX rename between two hard links of one file does
    // nothing and reports success, so without a refusal the caller would be told of a rename that
    // never happened.
    ASSERT_EQ(::link(QFile::encodeName(temp / "a.txt").constData(), QFile::encodeName(temp / "A.txt").constData()), 0);

    // A second hard link of the item is another entry, not the item
    // respelled, even when its name differs in letter case alone.
    for (const QString name : {"b.txt", "Folder", "dangling", "hardlink.txt", "A.txt"}) {
        SCOPED_TRACE(name.toStdString());
        const SingleRename::Result result = SingleRename::rename(url("a.txt"), name);
        ASSERT_EQ(problemOf(result), Problem::taken(name));
        EXPECT_EQ(problemOf(result)->message(), "“" + name + "” is already taken in this folder.");
    }
    // Each attempt started from the same a.txt, so this one look at the end covers all five
    // refusals.
    EXPECT_EQ(names(), (QStringList{"A.txt", "Folder", "a.txt", "b.txt", "dangling", "hardlink.txt"}));
    QFile b(temp / "b.txt");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), "theirs");
}

TEST_F(SingleRenameTest, AnItemCreatedUnderTheNameJustBeforeTheRenameIsNeverReplaced)
{
    temp.file("a.txt", "mine");
    // The folder changes after any look at the name and before the rename.
    RenameFaults faults([this](const QString&) {
        // Runs when the rename is about to be made. The check keeps a second attempt from writing
        // the file again.
        if (!QFile::exists(temp / "b.txt"))
            temp.file("b.txt", "arrived");
        // Zero lets the real rename go ahead, so the refusal has to come from the disk itself and
        // not from this answer.
        return 0;
    });

    const SingleRename::Result result = SingleRename::rename(url("a.txt"), "b.txt");

    EXPECT_EQ(problemOf(result), Problem::taken("b.txt"));
    EXPECT_EQ(names(), (QStringList{"a.txt", "b.txt"}));
    QFile b(temp / "b.txt");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // The names alone don't show whose file is at b.txt; the content shows that the newcomer was
    // kept.
    EXPECT_EQ(b.readAll(), "arrived");
}

TEST_F(SingleRenameTest, AVolumeThatCannotRenameExclusivelyLooksAtTheNameFirst)
{
    // Some network and FUSE volumes answer EINVAL to a rename that must not
    // replace; a plain rename works there.
    bool refusedOnce = false;
    RenameFaults faults([&](const QString&) {
        // The first attempt gets EINVAL and the next goes through, which leads the code to its
        // plain rename. A plain rename replaces what it finds, so the name must be looked at
        // before it.
        if (refusedOnce)
            return 0;
        refusedOnce = true;
        return EINVAL;
    });
    temp.file("a.txt", "mine");
    temp.file("b.txt", "theirs");

    EXPECT_EQ(problemOf(SingleRename::rename(url("a.txt"), "b.txt")), Problem::taken("b.txt"));
    EXPECT_EQ(names(), (QStringList{"a.txt", "b.txt"}));

    // Set back so that this rename also meets the refusal first. Left true, it would go through at
    // the first attempt and never reach the fallback.
    refusedOnce = false;
    EXPECT_EQ(urlOf(SingleRename::rename(url("a.txt"), "c.txt")), url("c.txt"));
    EXPECT_EQ(names(), (QStringList{"b.txt", "c.txt"}));
}

TEST_F(SingleRenameTest, ARenameTheSystemRefusesFailsWithItsReason)
{
    temp.folder("Shared");
    temp.file("Shared/a.txt", "x");
    ::chmod(QFile::encodeName(temp.path()).constData(), 0755);
    // The folder above is opened to other users so that they can reach the item. What they lack is
    // the right to write in Shared, and that is what the rename is refused for.
    const QUrl item = url("Shared/a.txt");
    // The outcome comes back as bytes, with the kind of problem in front, so one comparison covers
    // both the kind and the text. No value means the work could not be run as another user, and
    // the test is skipped.
    const std::optional<QByteArray> message = runAsNobody([&] {
        const std::optional<Problem> problem = problemOf(SingleRename::rename(item, "b.txt"));
        if (!problem)
            return QByteArray("renamed");
        return QByteArray(problem->kind() == Problem::Kind::failed ? "failed: " : "other: ")
            + problem->message().toUtf8();
    });
    if (!message)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*message, "failed: Couldn't rename: " + QByteArray(std::strerror(EACCES)));
    EXPECT_TRUE(QFile::exists(temp / "Shared/a.txt"));
    EXPECT_FALSE(QFile::exists(temp / "Shared/b.txt"));
}

TEST_F(SingleRenameTest, NamesThatAreNotUtf8AreRenamedByTheirBytes)
{
    ByteFiles files(temp / "bytes");
    files.makeFolder("");
    files.write(kLatin1Name, "old");
    files.write("other.txt", "kept");

    // The item is addressed by its bytes; a URL made from lossily decoded text would point at a
    // file that isn't there.
    EXPECT_EQ(urlOf(SingleRename::rename(files.at(kLatin1Name), "new.txt")), files.at("new.txt"));
    EXPECT_EQ(files.bytes("new.txt"), "old");
    EXPECT_FALSE(files.there(kLatin1Name));

    // The other direction: the proposed text stands for bytes that are not UTF-8, and the disk
    // must receive exactly those bytes back.
    EXPECT_EQ(urlOf(SingleRename::rename(files.at("other.txt"), pathText(QByteArrayView(kLatin1Name)))),
              files.at(kLatin1Name));
    EXPECT_EQ(files.bytes(kLatin1Name), "kept");
}

TEST_F(SingleRenameTest, SameFileGoesByIdentity)
{
    temp.file("a.txt");
    temp.file("b.txt");
    // c.txt is a second name of the same file, so the two URLs differ while the file behind them
    // is one.
    ASSERT_EQ(::link(QFile::encodeName(temp / "a.txt").constData(), QFile::encodeName(temp / "c.txt").constData()), 0);
    EXPECT_TRUE(isSameFile(url("a.txt"), url("c.txt")));
    EXPECT_TRUE(isSameFile(url("a.txt"), fileURL(temp / "./a.txt")));
    EXPECT_FALSE(isSameFile(url("a.txt"), url("b.txt")));
    // A missing item has no identity to compare, so it matches nothing, not even the very same
    // URL.
    EXPECT_FALSE(isSameFile(url("a.txt"), url("missing.txt")));
    EXPECT_FALSE(isSameFile(url("missing.txt"), url("missing.txt")));
}
