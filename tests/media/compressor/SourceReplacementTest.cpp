/*
 * Checks how a lighter copy takes the place of its source: the source goes to the Trash, the copy
 * takes over its name, and a journal entry allows undo. Where a step cannot be done, both the
 * files and the outcome's note must tell the same story, so tests compare contents, Trash, journal
 * and note. The Trash action is passed in, which lets one test make it fail. Home and working
 * folders are temporary.
 */
#include "media/compressor/SourceReplacement.h"

#include "core/files/FolderPaths.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/sound/TrashSound.h"
#include "platform/trash/Trash.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

class SourceReplacementTest : public test::TempHomeTest {
protected:
    // `trashSound` is shared by the whole program: an empty function keeps the tests silent, and
    // TearDown takes it away again.
    void SetUp() override { trashSound = [] {}; }
    void TearDown() override { trashSound = nullptr; }

    // Writes the copy to disk and returns an outcome for it. The sizes 10 and 5 are not those of
    // the file; the note is the text that a replacement may extend.
    Outcome copyOf(const QString& name)
    {
        return {fileURL(temp.file(name, "light")), 10, 5, u"JPEG 80%, full size"_s, true};
    }
    QByteArray content(const QString& name) const
    {
        QFile file(temp / name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // Reads the Trash below the temporary home; a folder not yet created gives an empty list.
    QStringList trashed() const
    {
        return QDir(home.path() + u"/.local/share/Trash/files"_s).entryList(QDir::Files);
    }

    // Built after the base class, which provides `temp`, and anew for each test, so entry counts
    // start at zero.
    OperationJournal journal{temp / u"journal.json"_s};
};

TEST_F(SourceReplacementTest, TheCopyTakesTheSourcesNameWithItsOwnExtension)
{
    const QUrl source = fileURL(temp.file(u"photo.png"_s, "heavy source"));
    // photo.png and photo (compressed).jpg become photo.jpg: the stem comes from the source, the
    // extension from the copy, whose data is JPEG.
    const Outcome replaced = replaceSource(source, copyOf(u"photo (compressed).jpg"_s),
                                           trashItemReturningURL, journal);
    EXPECT_EQ(replaced.url, fileURL(temp / u"photo.jpg"_s));
    EXPECT_EQ(replaced.note, u"JPEG 80%, full size"_s);
    EXPECT_EQ(content(u"photo.jpg"_s), "light");
    EXPECT_FALSE(QFile::exists(temp / u"photo.png"_s));
    EXPECT_FALSE(QFile::exists(temp / u"photo (compressed).jpg"_s));
    EXPECT_EQ(trashed(), QStringList{u"photo.png"_s});
    // Undo can bring the source back.
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().kind, JournalEntry::Kind::trash);
}

TEST_F(SourceReplacementTest, AFileAtTheWantedNameIsNeverReplaced)
{
    const QUrl source = fileURL(temp.file(u"photo.png"_s, "heavy source"));
    temp.file(u"photo.jpg"_s, "someone else's");
    const Outcome replaced = replaceSource(source, copyOf(u"photo (compressed).jpg"_s),
                                           trashItemReturningURL, journal);
    // The source is already in the Trash when the name turns out to be taken, so the copy stays
    // under its own name and the URL must still point to it.
    EXPECT_EQ(replaced.url, fileURL(temp / u"photo (compressed).jpg"_s));
    EXPECT_EQ(replaced.note, u"JPEG 80%, full size · original is in the Trash, but photo.jpg is taken, so the "
                             u"result kept the name photo (compressed).jpg"_s);
    EXPECT_EQ(content(u"photo.jpg"_s), "someone else's");
    EXPECT_EQ(content(u"photo (compressed).jpg"_s), "light");
    EXPECT_EQ(trashed(), QStringList{u"photo.png"_s});
}

TEST_F(SourceReplacementTest, ASourceThatCannotGoToTheTrashLeavesBothFilesInPlace)
{
    const QUrl source = fileURL(temp.file(u"photo.png"_s, "heavy source"));
    // Throws as a failing Trash would, before anything has been moved.
    const FileOps::TrashAction refusing = [](const QUrl&) -> std::optional<QUrl> {
        throw Error(u"the Trash is full"_s);
    };
    const Outcome replaced = replaceSource(source, copyOf(u"photo (compressed).jpg"_s), refusing, journal);
    EXPECT_EQ(replaced.url, fileURL(temp / u"photo (compressed).jpg"_s));
    // Only the two ends of the note are compared, which leaves the wording of the error between
    // the brackets open.
    EXPECT_TRUE(replaced.note.startsWith(u"JPEG 80%, full size · original kept: it couldn’t go to the Trash ("_s));
    EXPECT_TRUE(replaced.note.endsWith(u"). The lighter copy is photo (compressed).jpg, next to it"_s))
        << replaced.note.toStdString();
    EXPECT_EQ(content(u"photo.png"_s), "heavy source");
    EXPECT_EQ(content(u"photo (compressed).jpg"_s), "light");
    // Nothing was moved, so there must be nothing to undo.
    EXPECT_TRUE(journal.entries().isEmpty());
}

// The source is removed only when its copy is there to take its place.
TEST_F(SourceReplacementTest, ASourceWithoutItsCopyStays)
{
    const QUrl source = fileURL(temp.file(u"photo.png"_s, "heavy source"));
    // A hard link gives the same file a second path. Comparing paths alone would take it for a
    // separate copy, and the source would go to the Trash with no lighter file to replace it.
    ASSERT_EQ(::link(QFile::encodeName(temp / u"photo.png"_s).constData(),
                     QFile::encodeName(temp / u"also photo.png"_s).constData()),
              0);
    const QList<Outcome> missing{
        {fileURL(temp / u"photo (compressed).jpg"_s), 10, 5, u"JPEG 80%"_s, true},
        // Another name of the source itself is no copy either.
        {fileURL(temp / u"also photo.png"_s), 10, 5, u"JPEG 80%"_s, true},
    };
    // Both rounds use the same source, which works only because the first leaves it where it is.
    for (const Outcome& outcome : missing) {
        const Outcome replaced = replaceSource(source, outcome, trashItemReturningURL, journal);
        EXPECT_EQ(replaced.url, outcome.url);
        EXPECT_EQ(replaced.note, u"JPEG 80% · original kept: the lighter copy "_s + lastPathComponent(outcome.url) +
                                     u" is not there"_s);
        EXPECT_EQ(content(u"photo.png"_s), "heavy source");
    }
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_TRUE(journal.entries().isEmpty());
}

} // namespace
} // namespace tarnwick::Compressor
