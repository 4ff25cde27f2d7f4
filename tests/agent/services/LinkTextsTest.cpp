/*
 * Builds link lines for real temporary files with linkLines() and checks the two texts made from
 * them: the title from linkPreviewTitle() and the notes from linkNotes(). A test first fills the
 * fixture's Drive identifiers, Lucid links or upload history, then calls lines(), which reads that
 * shared state through services. The resulting lines feed the text functions, and the files Lucid
 * gave no link for go to linkNotes() as lucidMisses.
 */
#include "agent/services/LinkTexts.h"

#include "platform/files/NativePath.h"
#include "platform/mounts/MountTable.h"
#include "remote/lucidlink/LucidLink.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A fixed clock keeps relative times in the titles exact: an upload recorded 300 seconds earlier
// reads as “sent 5 min ago” whenever the test runs.
const QDateTime kNow(QDate(2025, 6, 10), QTime(12, 0));

// The long form, with the advice about sending outside, is expected when the lines are all paths;
// mixed with other links, paths get a shorter sentence.
const QString kOnePath = u"This is a path on this computer — colleagues can open it only on the same shared disk. "
                         u"To send it outside instead, say “send via Úschovna”."_s;
const QString kSomePaths = u"These are paths on this computer — colleagues can open them only on the same shared "
                           u"disk. To send them outside instead, say “send via Úschovna”."_s;
const QString kReuse = u"Reuses the link of an earlier upload — anyone with the link can open it."_s;

// Real files; their lines come from the link lines themselves, with the
// Drive identifiers, earlier uploads and LucidLink filespace each test sets.
// The filespace is a folder a recorded mount table names as mounted by the
// Lucid client, on the temporary folder's own device.
class LinkTextsTest : public test::TempFolderTest {
protected:
    LinkTextsTest()
    {
        // “a.psd” and “A.psd” are made as two separate files, so the volume has to tell letter
        // case apart.
        for (const char* name : {"a.psd", "b.psd", "c.psd", "A.psd", "Space/cut.mov", "Space/take.mov"})
            temp.file(QString::fromLatin1(name), name);
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(temp.path()).constData(), &status), 0);
        const QByteArray device =
            QByteArray::number(major(status.st_dev)) + ':' + QByteArray::number(minor(status.st_dev));
        // Entry 90 has entry 22, the root, as its parent; paths under Space fall to the Lucid
        // mount and the others to the root.
        mounts = parseMountTable("22 1 " + device + " / / rw - ext4 /dev/sda1 rw\n"
                                 "90 22 " + device + " / " + QFile::encodeName(temp / "Space")
                                 + " rw - fuse.lucidfs lucid rw\n");
        services.now = kNow;
        // Both callbacks read the fixture's members when called, so a test may change driveIDs or
        // mounts after construction.
        services.driveID = [this](const QUrl& file) { return driveIDs.value(file); };
        services.lucidMountPoint = [this](const QUrl& file) { return LucidLink::mountPoint(file, mounts); };
    }

    QUrl url(const QString& name) const { return fileURL(temp / name); }

    // Records one upload made five minutes before kNow that covers the given files with a single
    // link. Calling it again adds another entry.
    void uploaded(const QStringList& names, const QString& link)
    {
        QStringList paths;
        for (const QString& name : names)
            paths.append(temp / name);
        services.history.append(
            {QUuid::createUuid(), names.first(), link, kNow.addSecs(-300), u"Drive"_s, paths});
        // The last change lies thirty days before kNow, thus before the upload, which leaves its
        // link fit for reuse.
        services.modified = [](const QUrl&) { return std::optional(kNow.addDays(-30)); };
    }

    LinkLines lines(const QStringList& names) const
    {
        QList<QUrl> files;
        for (const QString& name : names)
            files.append(url(name));
        return linkLines(files, services);
    }

    QList<MountEntry> mounts;
    LinkServices services;
    QHash<QUrl, QString> driveIDs;
    Step selected{Tool::copyLink};
};

// One file each for a plain path, a Drive identifier, an earlier upload and a Lucid link. Only the
// path and the reused link bring a note.
TEST_F(LinkTextsTest, OneFileIsNamedWithWhereItsLinkComesFrom)
{
    selected.source = Source::selection;
    driveIDs.insert(url("b.psd"), u"1B"_s);
    services.lucidLinks.insert(url("Space/take.mov"), u"lucid://space/file/1:2/take.mov"_s);
    uploaded({u"c.psd"_s}, u"https://s/c"_s);
    const struct {
        QString name;
        QString title;
        std::optional<QString> notes;
    } table[] = {
        {u"a.psd"_s, u"Copy the path of “a.psd” — nothing is uploaded"_s, kOnePath},
        {u"b.psd"_s, u"Copy the Google Drive link to “b.psd” — nothing is uploaded"_s, std::nullopt},
        {u"c.psd"_s, u"Copy the Drive link to “c.psd” (sent 5 min ago) — nothing is uploaded"_s, kReuse},
        {u"Space/take.mov"_s, u"Copy the Lucid link to “take.mov” — nothing is uploaded"_s, std::nullopt},
    };
    for (const auto& row : table) {
        const LinkLines result = lines({row.name});
        ASSERT_EQ(result.lines.size(), 1) << row.name.toStdString();
        EXPECT_EQ(linkPreviewTitle(selected, {url(row.name)}, result.lines, false), row.title);
        EXPECT_EQ(linkNotes(result.lines, result.lucidMisses), row.notes) << row.name.toStdString();
    }
}

TEST_F(LinkTextsTest, SeveralLinesAreCountedBySourceInTheLabelsOrder)
{
    selected.source = Source::selection;
    driveIDs.insert(url("a.psd"), u"1A"_s);
    // With the selection as source the title adds “(selected)”; a.psd has an identifier and b.psd
    // has nothing, hence one Drive link and one path.
    const LinkLines drivePath = lines({u"a.psd"_s, u"b.psd"_s});
    EXPECT_EQ(linkPreviewTitle(selected, {url("a.psd"), url("b.psd")}, drivePath.lines, false),
              u"Copy links for 2 items (selected) — 1 Google Drive link, 1 path · nothing is uploaded"_s);
    EXPECT_EQ(linkNotes(drivePath.lines, drivePath.lucidMisses),
              u"“b.psd” is copied as a path on this computer — colleagues can open it only on the same shared disk."_s);

    // Paths first in the files, yet the title counts Lucid links before them.
    services.lucidLinks.insert(url("Space/take.mov"), u"lucid://space/file/1:2/take.mov"_s);
    services.lucidLinks.insert(url("Space/cut.mov"), u"lucid://space/file/3:4/cut.mov"_s);
    // No source is set here, so the word in brackets comes from the matched kind: “(video)”.
    Step matched(Tool::copyLink);
    matched.match.kinds = {Kind::video};
    // b.psd and c.psd become paths, the two Space files Lucid links, and a.psd keeps the
    // identifier inserted above: 2 + 2 + 1 lines for 5 files.
    const QList<QUrl> files{url("b.psd"), url("c.psd"), url("Space/take.mov"), url("Space/cut.mov"), url("a.psd")};
    const LinkLines mixed = linkLines(files, services);
    EXPECT_EQ(linkPreviewTitle(matched, files, mixed.lines, false),
              u"Copy links for 5 items (video) — 2 Lucid links, 1 Google Drive link, 2 paths · nothing is uploaded"_s);
    EXPECT_EQ(linkNotes(mixed.lines, mixed.lucidMisses),
              u"2 items are copied as paths on this computer — colleagues can open them only on the same shared "
              u"disk."_s);

    // One line for two files: an upload that covered both.
    uploaded({u"b.psd"_s, u"c.psd"_s}, u"https://s/bc"_s);
    const LinkLines together = lines({u"b.psd"_s, u"c.psd"_s});
    ASSERT_EQ(together.lines.size(), 1);
    // The title's item count comes from the files, its breakdown from the lines: 2 items but 1
    // earlier link. With no kind and no selection the brackets are gone.
    EXPECT_EQ(linkPreviewTitle(Step(Tool::copyLink), {url("b.psd"), url("c.psd")}, together.lines, false),
              u"Copy links for 2 items — 1 earlier link · nothing is uploaded"_s);
    EXPECT_EQ(linkNotes(together.lines, together.lucidMisses), kReuse);

    EXPECT_EQ(linkPreviewTitle(Step(Tool::copyLink), {}, {}, false), u"Copy links for 0 items — nothing is uploaded"_s);
}

TEST_F(LinkTextsTest, PathsAloneAreWarnedOfAsPathsOnThisComputer)
{
    const LinkLines paths = lines({u"a.psd"_s, u"b.psd"_s});
    EXPECT_EQ(linkNotes(paths.lines, paths.lucidMisses), kSomePaths);
}

TEST_F(LinkTextsTest, AFileOnTheFilespaceWithoutALinkGetsOnlyTheLucidNote)
{
    // cut.mov lies on the filespace but lucidLinks holds nothing for it, so it falls back to a
    // path and is listed in lucidMisses.
    const LinkLines one = lines({u"Space/cut.mov"_s});
    ASSERT_EQ(one.lucidMisses, QList<QUrl>{url("Space/cut.mov")});
    EXPECT_EQ(linkPreviewTitle(selected, {url("Space/cut.mov")}, one.lines, false),
              u"Copy the path of “cut.mov” — nothing is uploaded"_s);
    EXPECT_EQ(linkNotes(one.lines, one.lucidMisses),
              u"Lucid didn't give a link for “cut.mov” — is the Lucid app running? Its path is copied instead."_s);

    // The misses stand apart from a path chosen for a file off the filespace.
    const LinkLines two = lines({u"Space/cut.mov"_s, u"a.psd"_s, u"Space/take.mov"_s});
    // Of three path lines two are misses, so the path note speaks of one file and the Lucid note
    // of 2 items.
    EXPECT_EQ(linkNotes(two.lines, two.lucidMisses),
              kOnePath + u" Lucid didn't give a link for 2 items — is the Lucid app running? Their paths are "
                         u"copied instead."_s);
}

// Misses are matched by path key: the same file written with "." and ".."
// is the same miss, while a name differing only in letter case is another
// file on this volume.
TEST_F(LinkTextsTest, MissesAreMatchedToPathLinesByPathKey)
{
    // Built by hand, so the miss can be spelled differently from the path in the line.
    const LinkLine a{{url("a.psd")}, temp / "a.psd", LinkSource::path, {}, {}};
    EXPECT_EQ(linkNotes({a}, {fileURL(temp / "Space/../a.psd")}),
              u"Lucid didn't give a link for “a.psd” — is the Lucid app running? Its path is copied instead."_s);
    // A.psd matches no line, so a.psd keeps its own path note beside the Lucid one.
    EXPECT_EQ(linkNotes({a}, {url("A.psd")}),
              kOnePath + u" Lucid didn't give a link for “A.psd” — is the Lucid app running? Its path is copied "
                         u"instead."_s);
}

TEST_F(LinkTextsTest, LucidAndDriveLinksAloneGiveNoNotesAtAll)
{
    driveIDs.insert(url("a.psd"), u"1A"_s);
    services.lucidLinks.insert(url("Space/cut.mov"), u"lucid://space/file/3:4/cut.mov"_s);
    const LinkLines result = lines({u"a.psd"_s, u"Space/cut.mov"_s});
    ASSERT_EQ(result.lines.size(), 2);
    // nullopt, not an empty string, stands for no notes; having no lines at all gives the same.
    EXPECT_EQ(linkNotes(result.lines, result.lucidMisses), std::nullopt);
    EXPECT_EQ(linkNotes({}, {}), std::nullopt);
}

TEST_F(LinkTextsTest, TheNotesComeInTheirOrderAndTheReuseNoteOnce)
{
    uploaded({u"b.psd"_s}, u"https://s/b"_s);
    uploaded({u"c.psd"_s}, u"https://s/c"_s);
    // Two reused links, one miss and one chosen path, given in an order unlike that of the notes:
    // path, Lucid, reuse.
    const LinkLines result = lines({u"b.psd"_s, u"Space/cut.mov"_s, u"c.psd"_s, u"a.psd"_s});
    EXPECT_EQ(linkNotes(result.lines, result.lucidMisses),
              u"“a.psd” is copied as a path on this computer — colleagues can open it only on the same shared disk. "
              u"Lucid didn't give a link for “cut.mov” — is the Lucid app running? Its path is copied instead. "_s
                  + kReuse);
}

TEST_F(LinkTextsTest, ThePreviousStepsFilesAreWordedBeforeTheyExist)
{
    Step previous(Tool::copyLink);
    previous.source = Source::previous;
    const LinkLines known = lines({u"a.psd"_s});
    // With no files known the lines make no difference: an empty list and one with a path give the
    // same title.
    for (const QList<LinkLine>& anyLines : {QList<LinkLine>(), known.lines})
        EXPECT_EQ(linkPreviewTitle(previous, {}, anyLines, true),
                  u"Copy links for the files of the previous step — nothing is uploaded"_s);
    // Once the files are known they are worded like any others.
    EXPECT_EQ(linkPreviewTitle(previous, {url("a.psd")}, known.lines, true),
              u"Copy the path of “a.psd” — nothing is uploaded"_s);
}

} // namespace
} // namespace tarnwick::Agent
