/*
 * Checks which source counts as the recording, how its length is read and where its notes land,
 * using real files in temporary folders. Writing hands back a record of the file it made; passing
 * that record to the next write marks it as a rewrite, while passing none asks for a new file. The
 * tests alter the disk between two such writes and then read it back, so the outcome is judged by
 * file names and contents.
 */
#include "capture/callnotes/CallNotesFiles.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// An unreadable file gives the same empty string as an empty one, so comparing with expected text
// also fails when the file is missing.
QString contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(CallNotesFiles, theLastVideoOrSoundAmongTheSourcesIsTaken)
{
    test::TempFolder temp;
    // A ".ts" that is no transport stream is no video.
    const QString fakeStream = temp.file(u"clip.ts"_s, "not a stream");
    struct Case {
        QStringList names;
        QString expected;
    };
    const std::vector<Case> cases{
        {{u"a.mp3"_s, u"b.txt"_s, u"c.mov"_s}, u"c.mov"_s},
        {{u"a.mov"_s, u"b.txt"_s}, u"a.mov"_s},
        {{u"b.txt"_s}, QString()},
        {{u"Talk.M4A"_s, u"notes.md"_s}, u"Talk.M4A"_s},
        {{u"a.opus"_s, u"clip.ts"_s}, u"a.opus"_s},
        {{}, QString()},
    };
    // Order decides, not kind: with a.mp3, b.txt and c.mov the later c.mov wins, and the search
    // passes over clip.ts to reach a.opus. Apart from clip.ts these names have no file behind
    // them, so their suffix alone must settle it, in either letter case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(u", "_s).toStdString());
        QList<QUrl> sources;
        for (const QString& name : c.names)
            sources.append(fileURL(temp.folder(QString()) + u'/' + name));
        const std::optional<QUrl> picked = CallNotes::pickMedia(sources);
        EXPECT_EQ(picked ? picked->fileName() : QString(), c.expected);
    }
}

TEST(CallNotesFiles, theLengthIsReadFromTheFileAndIsZeroWhenItCannotBe)
{
    test::TempFolder temp;
    const QString tone = temp.folder(QString()) + u"/Standup.m4a"_s;
    ASSERT_TRUE(test::makeWithFfmpeg(tone, {"-f", "lavfi", "-i", "sine=f=300:d=3", "-c:a", "aac"}));
    // The tolerance is needed because AAC stores sound in whole frames, so the encoded length need
    // not be exactly three seconds.
    EXPECT_NEAR(CallNotes::mediaDuration(fileURL(tone)), 3, 0.1);
    // Zero stands for an unknown length, for a file without sound and for a missing one alike; no
    // error is raised.
    EXPECT_EQ(CallNotes::mediaDuration(fileURL(temp.file(u"Broken.m4a"_s, "no sound here"))), 0);
    EXPECT_EQ(CallNotes::mediaDuration(fileURL(temp.folder(QString()) + u"/Missing.wav"_s)), 0);
}

TEST(CallNotesFiles, notesGoBesideTheirSourceUnderTheFirstFreeName)
{
    test::TempFolder temp;
    const QUrl source = fileURL(temp.file(u"Call 2026-01-05 14.30.m4a"_s, "sound"));
    // Just the last suffix is cut from the source's name. Cutting at the first dot would turn
    // "14.30.m4a" into "14" and lose the minutes.
    const CallNotes::Written first = CallNotes::writeNotes(u"# Call — Übersicht"_s, source, std::nullopt);
    EXPECT_EQ(first.file.fileName(), u"Call 2026-01-05 14.30 notes.md"_s);
    EXPECT_EQ(contentOf(first.file.toLocalFile()), u"# Call — Übersicht"_s);
    // Without the earlier record this is no rewrite, although the source is the same, so the first
    // file must keep its text.
    const CallNotes::Written second = CallNotes::writeNotes(u"second"_s, source, std::nullopt);
    EXPECT_EQ(second.file.fileName(), u"Call 2026-01-05 14.30 notes (copy).md"_s);
    EXPECT_EQ(contentOf(first.file.toLocalFile()), u"# Call — Übersicht"_s);
    // A dangling link takes a name too.
    ASSERT_EQ(::symlink("nowhere", (temp.folder(QString()) + u"/Call 2026-01-05 14.30 notes (copy 2).md"_s)
                                       .toUtf8()
                                       .constData()),
              0);
    // A check that follows links would report the dangling name as free; here it counts as taken,
    // so the count moves from copy 2 to copy 3.
    EXPECT_EQ(CallNotes::writeNotes(u"third"_s, source, std::nullopt).file.fileName(),
              u"Call 2026-01-05 14.30 notes (copy 3).md"_s);
}

// Notes written again in another language replace the file written
// before, unless the user changed it since: then it is kept and the new
// notes go beside it.
TEST(CallNotesFiles, aRewriteReplacesOnlyTheFileAsItWasWritten)
{
    struct Case {
        const char* what;
        // Returns void because the ASSERT macros inside need it; a failed one leaves just this
        // step, not the whole test.
        std::function<void(const QString&)> meanwhile;
        bool inPlace;
    };
    const std::vector<Case> cases{
        {"untouched", [](const QString&) {}, true},
        {"edited to another size",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("\nMy own line.");
         },
         false},
        {"edited to the same size",
         [](const QString& path) {
             QFile file(path);
             // ReadWrite does not truncate, so "English" becomes "Xnglish" and keeps its seven
             // bytes.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write("X");
             file.close();
             // Leaves the access time alone and moves the modification time far away, so the edit
             // shows even where file times are coarse. The size cannot reveal it.
             struct timespec later[2] = {{0, UTIME_OMIT}, {2'000'000'000, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), later, 0), 0);
         },
         false},
        {"replaced by another file",
         [](const QString& path) {
             // The copy is made before the original goes, so both exist at once and cannot share
             // an inode. The bytes end up equal, yet it is another file.
             const QString other = path + u".new"_s;
             QFile::copy(path, other);
             QFile::remove(path);
             QFile::rename(other, path);
         },
         false},
        {"removed", [](const QString& path) { QFile::remove(path); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder temp;
        const QUrl source = fileURL(temp.file(u"Standup.mov"_s, "video"));
        const CallNotes::Written first = CallNotes::writeNotes(u"English"_s, source, std::nullopt);
        const QString path = first.file.toLocalFile();
        c.meanwhile(path);
        // Read after the change, so the later comparison is with the user's version and not with
        // the text first written.
        const QString before = contentOf(path);
        const CallNotes::Written again = CallNotes::writeNotes(u"Deutsch"_s, source, first);
        EXPECT_EQ(again.file.fileName(), c.inPlace ? u"Standup notes.md"_s : u"Standup notes (copy).md"_s);
        EXPECT_EQ(contentOf(again.file.toLocalFile()), u"Deutsch"_s);
        if (!c.inPlace) {
            EXPECT_EQ(contentOf(path), before);
        }
    }
}

TEST(CallNotesFiles, aFolderThatRefusesTheNotesGivesTheSentenceNamingTheSource)
{
    test::TempFolder temp;
    const QString folder = temp.folder(u"Calls"_s);
    const QUrl source = fileURL(temp.file(u"Calls/Weekly.m4a"_s, "sound"));
    // The folder can still be listed and entered, but no file can be created in it. Root ignores
    // these bits, hence the attempt with privileges dropped.
    ASSERT_EQ(::chmod(folder.toUtf8().constData(), 0555), 0);
    const std::optional<QByteArray> said = test::runAsNobody([&] {
        try {
            CallNotes::writeNotes(u"notes"_s, source, std::nullopt);
            return QByteArray("written");
        } catch (const CallNotes::NotesFileFailure& failure) {
            return failure.message().toUtf8();
        }
    });
    if (!said)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(QString::fromUtf8(*said),
              u"The notes are ready, but couldn't be saved next to “Weekly.m4a”. Use Copy notes, or move the file to "
              u"a folder that can be written to."_s);
    // The source is the sole file listed, so the refused write left no visible partial notes
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"Weekly.m4a"_s});
}

} // namespace
} // namespace tarnwick
