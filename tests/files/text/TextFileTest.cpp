/*
 * Exercises loading, editing and saving of text files on a real temporary folder. Loading yields
 * the text along with its encoding, mark, line ending, time and file identity, and saving takes
 * that same content back in order to write in the same form and to notice that the file has
 * changed since. A save puts a new file in the place of the old one, which is why many tests look
 * at what must survive that: permissions, owner, tags, links, and no stray file left beside. Some
 * cases need root, because they hand files to other users and then save with lowered rights.
 */
#include "files/text/TextFile.h"

#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/RealRefusals.h"
#include "support/TempFolder.h"
#include "support/UserXattrTest.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Kind = TextFile::SaveResult::Kind;

// Gives each test a temporary folder, with helpers that write a file, shift its time and list what
// the folder holds.
class TextFileTest : public TempFolderTest {
protected:
    ByteFiles files{temp.path()};

    QUrl write(const QByteArray& name, const QByteArray& bytes) const
    {
        files.write(name, bytes);
        return files.at(name);
    }

    // Moves the file's modification time by `nanoseconds` from what was
    // loaded, as another program saving it would.
    void touch(const QByteArray& name, qint64 loadedNs, qint64 nanoseconds) const
    {
        // Both values are nanoseconds since the epoch, as in TextFileContent::modified. The sum
        // must not be negative, since the split below would then give a negative nanosecond part,
        // which utimensat refuses.
        const qint64 to = loadedNs + nanoseconds;
        // The first entry leaves the access time alone. The second splits the sum: 1,500,000,000
        // becomes 1 second and 500,000,000 nanoseconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(to / 1'000'000'000), long(to % 1'000'000'000)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, files.native(name).constData(), times, 0), 0);
    }

    QStringList names() const
    {
        // Folders list their entries in no fixed order, so the names are sorted before tests
        // compare them. Comparing the full list also reveals a temporary file that a save left
        // behind.
        QStringList listed = directoryContents(temp.path()).names;
        listed.sort();
        return listed;
    }
};

TEST_F(TextFileTest, FilesOverFiveMebibytesAreCutToTheirFirstHalfMebibyte)
{
    struct Case {
        qint64 size;
        qsizetype textLength;
        bool truncated;
    };
    // A file of exactly the threshold is loaded whole, and one byte more cuts it to the much
    // shorter length. The content is ASCII, so bytes and characters count the same.
    for (const Case c : {Case{TextFile::kCutThreshold, TextFile::kCutThreshold, false},
                         Case{TextFile::kCutThreshold + 1, TextFile::kCutLength, true}}) {
        const QByteArray name = "size" + QByteArray::number(c.size) + ".txt";
        const TextFileContent content = TextFile::load(write(name, QByteArray(c.size, 'a')));
        EXPECT_EQ(content.text.size(), c.textLength) << c.size;
        EXPECT_EQ(content.truncated, c.truncated) << c.size;
    }
}

TEST_F(TextFileTest, ACharacterSplitByTheCutIsDroppedAndTheRestStaysUtf8)
{
    // The filling puts the first byte of é at the last place before the cut and its second byte
    // just after it. The tail of b's makes the file large enough to be cut at all.
    QByteArray bytes(TextFile::kCutLength - 1, 'a');
    bytes += "\xc3\xa9"; // é straddles the cut
    bytes += QByteArray(TextFile::kCutThreshold, 'b');
    const TextFileContent content = TextFile::load(write("cut.txt", bytes));
    EXPECT_TRUE(content.truncated);
    // The lone first byte is not valid UTF-8. Unless it is dropped before the encoding is
    // detected, the whole text would no longer pass as UTF-8.
    EXPECT_EQ(content.encoding, TextEncoding::utf8);
    EXPECT_EQ(content.text, QString(TextFile::kCutLength - 1, u'a'));
}

TEST_F(TextFileTest, ZeroBytesMakeAFileBinaryUnlessAUtf16MarkLeadsIt)
{
    const QString text = QStringLiteral("Grüße\nline two");
    // Takes the string's memory as it lies, which gives little-endian bytes on a little-endian
    // machine. The letters all lie below U+0100, so every second byte is zero.
    QByteArray le(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray be;
    for (const QChar c : text)
        be += char(c.unicode() >> 8), be += char(c.unicode() & 0xff);

    // load reports a refusal by throwing, so reaching the line after it is the failure.
    try {
        TextFile::load(write("unmarked.txt", le));
        ADD_FAILURE() << "an unmarked UTF-16 file loaded as text";
    } catch (const TextFileError& error) {
        EXPECT_TRUE(error.isBinary());
    }
    try {
        // The literal is split because the letter a would otherwise be read as a further digit of
        // \xBF. The length of 6 is given because the zero byte would end the string early.
        TextFile::load(write("bom8.txt", QByteArray("\xEF\xBB\xBF" "a\0b", 6)));
        ADD_FAILURE() << "a UTF-8 mark exempted a zero byte";
    } catch (const TextFileError& error) {
        EXPECT_TRUE(error.isBinary());
    }

    struct Case {
        QByteArray name;
        QByteArray bytes;
        TextEncoding encoding;
    };
    for (const Case& c : {Case{"le.txt", "\xFF\xFE" + le, TextEncoding::utf16LittleEndian},
                          Case{"be.txt", "\xFE\xFF" + be, TextEncoding::utf16BigEndian}}) {
        const TextFileContent content = TextFile::load(write(c.name, c.bytes));
        EXPECT_EQ(content.encoding, c.encoding) << c.name.constData();
        EXPECT_TRUE(content.hasBOM);
        EXPECT_EQ(content.text, text);
        // Written back in the same order behind the same mark.
        ASSERT_EQ(TextFile::save(content.text + QStringLiteral("\nü"), content, files.at(c.name), false).kind, Kind::saved);
        // The same two characters, a line break and ü (U+00FC), in either byte order. Lengths are
        // explicit again because of the zero bytes.
        const QByteArray added = c.encoding == TextEncoding::utf16LittleEndian ? QByteArray("\n\0\xfc\0", 4)
                                                                               : QByteArray("\0\n\0\xfc", 4);
        // The original bytes include the mark, so this also shows that it is written once and not
        // doubled.
        EXPECT_EQ(files.bytes(c.name), c.bytes + added) << c.name.constData();
    }
}

TEST_F(TextFileTest, AUtf8MarkIsKeptOnSaveAndNoneIsAdded)
{
    // The two rounds differ only in the three leading bytes, which must show up in hasBOM but not
    // in the text.
    for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
        const QByteArray name = mark.isEmpty() ? "plain.txt" : "marked.txt";
        const TextFileContent content = TextFile::load(write(name, mark + "caf\xc3\xa9"));
        EXPECT_EQ(content.hasBOM, !mark.isEmpty());
        EXPECT_EQ(content.text, QStringLiteral("café"));
        ASSERT_EQ(TextFile::save(QStringLiteral("thé"), content, files.at(name), false).kind, Kind::saved);
        EXPECT_EQ(files.bytes(name), mark + "th\xc3\xa9");
    }
}

TEST_F(TextFileTest, LineEndingsAreReadFromTheFirstBreakAndWrittenForEveryLine)
{
    struct Case {
        QByteArray bytes;
        LineEnding ending;
        QByteArray saved; // after the user adds a line "z"
    };
    // Loaded text holds only \n, and saving turns each \n into the file's own ending. A mixed file
    // therefore comes back uniform: "a\nb\r\nc" is saved with \n throughout. In "ab\r" the return
    // is the last byte, so nothing follows that could make it a pair.
    const Case cases[] = {
        {"a\r\nb\r\n", LineEnding::crlf, "a\r\nb\r\n\r\nz"},
        {"a\nb\r\nc", LineEnding::lf, "a\nb\nc\nz"}, // mixed: the first break wins
        {"a\rb", LineEnding::cr, "a\rb\rz"},
        {"ab\r", LineEnding::cr, "ab\r\rz"},
        {"ab", LineEnding::lf, "ab\nz"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const QByteArray name = "endings" + QByteArray::number(index++) + ".txt";
        const TextFileContent content = TextFile::load(write(name, c.bytes));
        EXPECT_EQ(content.lineEnding, c.ending) << c.bytes.constData();
        EXPECT_FALSE(content.text.contains(u'\r')) << c.bytes.constData();
        ASSERT_EQ(TextFile::save(content.text + QStringLiteral("\nz"), content, files.at(name), false).kind, Kind::saved);
        EXPECT_EQ(files.bytes(name), c.saved) << c.bytes.constData();
    }
    // Without any break the answer is \n, also for a text with no characters.
    EXPECT_EQ(TextFile::detectLineEnding(QString()), LineEnding::lf);
}

TEST_F(TextFileTest, AnEmptyFileIsUtf8SoAnyTextTypedIntoItCanBeSaved)
{
    const QUrl url = write("empty.txt", {});
    const TextFileContent content = TextFile::load(url);
    EXPECT_EQ(content.text, QString());
    EXPECT_FALSE(content.truncated);
    EXPECT_FALSE(content.hasBOM);
    // No byte tells the encoding of an empty file, so the choice decides what can be typed into it
    // later.
    EXPECT_EQ(content.encoding, TextEncoding::utf8);
    // No single-byte set holds the Japanese.
    const QString typed = QStringLiteral("日本 café ¥\n");
    ASSERT_EQ(TextFile::save(typed, content, url, false).kind, Kind::saved);
    EXPECT_EQ(files.bytes("empty.txt"), typed.toUtf8());
}

// Telling letters: Czech ř, ů, ě exist only in the Central European set;
// a Western text with é, ï and the euro sign only in the Western one.
TEST_F(TextFileTest, SingleByteTextsAreDetectedAsTheWindowsSetTheirLettersNeed)
{
    struct Case {
        QByteArray name;
        QString text;
        const char* codec;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"czech.txt", QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. Řeřicha se šťávou, "
                                     "čeština je krásný jazyk a tohle je věta pro zkoušku."),
         "windows-1250", TextEncoding::windows1250},
        {"french.txt", QStringLiteral("Le café coûte 3 € à la brasserie; c'est très naïf de croire "
                                      "que l'été dure toujours, garçon."),
         "windows-1252", TextEncoding::windows1252},
    };
    for (const Case& c : cases) {
        // encode gives no value when the set cannot hold a character, so the sample texts must
        // stay within their sets. The bytes are made without a mark, which leaves only the letters
        // to detect the encoding by.
        const std::optional<QByteArray> bytes = TextFile::encode(c.text, c.encoding, LineEnding::lf, false);
        ASSERT_TRUE(bytes) << c.codec;
        const TextFileContent content = TextFile::load(write(c.name, *bytes));
        EXPECT_EQ(content.encoding, c.encoding) << c.codec;
        EXPECT_EQ(content.text, c.text) << c.codec;
    }
}

TEST_F(TextFileTest, BytesNoSetTakesLoadAsMacRomanAndAFailedEncodingLeavesTheFileUntouched)
{
    // 0x81 is unassigned in both Windows sets and no UTF-8.
    const QByteArray bytes = "caf\x81 \x8e";
    const QUrl url = write("roman.txt", bytes);
    const TextFileContent content = TextFile::load(url);
    // Mac Roman gives every byte a character, so it can take what the other sets refuse: 0x81 is Å
    // and 0x8E is é.
    EXPECT_EQ(content.encoding, TextEncoding::macRoman);
    EXPECT_EQ(content.text, QStringLiteral("cafÅ é"));

    // Cyrillic has no place in Mac Roman. The save has to fail before the file is touched, and the
    // last two checks confirm the old bytes and the absence of a second file.
    const TextFile::SaveResult result = TextFile::save(QStringLiteral("Привет"), content, url, false);
    EXPECT_EQ(result.kind, Kind::failed);
    EXPECT_EQ(result.message, QStringLiteral("The text can't be stored in Mac Roman without losing characters."));
    EXPECT_EQ(files.bytes("roman.txt"), bytes);
    EXPECT_EQ(names(), QStringList{"roman.txt"});
}

TEST_F(TextFileTest, AFileChangedOnDiskIsAConflictUnlessOverwriting)
{
    struct Case {
        qint64 movedNs;
        Kind without;
    };
    // A shift of half a millisecond is tolerated and one of two milliseconds is not. The direction
    // makes no difference: a file that has become older than the loaded one is a conflict too.
    const Case cases[] = {{500'000, Kind::saved}, {-500'000, Kind::saved}, {2'000'000, Kind::conflict},
                          {-2'000'000, Kind::conflict}, {1'000'000'000, Kind::conflict}};
    int index = 0;
    for (const Case& c : cases) {
        const QByteArray name = "touched" + QByteArray::number(index++) + ".txt";
        const QUrl url = write(name, "theirs");
        const TextFileContent content = TextFile::load(url);
        touch(name, content.modified, c.movedNs);
        EXPECT_EQ(TextFile::save(QStringLiteral("mine"), content, url, false).kind, c.without) << c.movedNs;
        if (c.without == Kind::conflict) {
            EXPECT_EQ(files.bytes(name), "theirs");
            // The same stale content is saved again, this time with the last argument set, which
            // lets the save pass over the changed time.
            EXPECT_EQ(TextFile::save(QStringLiteral("mine"), content, url, true).kind, Kind::saved);
        }
        EXPECT_EQ(files.bytes(name), "mine") << c.movedNs;
    }
}

TEST_F(TextFileTest, ASavedFileReportsItsNewTimeAndTheNextSaveIsNoConflict)
{
    const QUrl url = write("twice.txt", "one");
    TextFileContent content = TextFile::load(url);
    const TextFile::SaveResult first = TextFile::save(QStringLiteral("two"), content, url, false);
    ASSERT_EQ(first.kind, Kind::saved);
    EXPECT_EQ(first.modified, TextFile::modificationDate(url));
    // The file is another inode now, the one this save made and tells.
    struct stat written;
    ASSERT_EQ(::stat(files.native("twice.txt").constData(), &written), 0);
    // A save writes a new file and moves it into place, so the inode must differ from the loaded
    // one.
    EXPECT_NE(written.st_ino, content.inode);
    EXPECT_EQ(first.inode, written.st_ino);
    EXPECT_EQ(first.device, written.st_dev);
    // The content must take over all three values after a save. With the old inode or time left in
    // it, the next save would take the program's own file for somebody else's.
    content.modified = first.modified;
    content.inode = first.inode;
    content.device = first.device;
    EXPECT_EQ(TextFile::save(QStringLiteral("three"), content, url, false).kind, Kind::saved);
    EXPECT_EQ(files.bytes("twice.txt"), "three");
}

TEST_F(TextFileTest, PermissionBitsAreKept)
{
    const QUrl url = write("private.txt", "secret");
    // The mode is narrowed before loading. Since a save creates a new file, these bits have to be
    // carried over, or a private file could become readable to others.
    ASSERT_EQ(::chmod(files.native("private.txt").constData(), 0600), 0);
    ASSERT_EQ(TextFile::save(QStringLiteral("still secret"), TextFile::load(url), url, false).kind, Kind::saved);
    struct stat status;
    ASSERT_EQ(::stat(files.native("private.txt").constData(), &status), 0);
    // The mask leaves out the file type, which shares the field with the permission bits.
    EXPECT_EQ(status.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(files.bytes("private.txt"), "still secret");
}

TEST_F(TextFileTest, ALinkIsWrittenThroughAndStaysALink)
{
    write("real.txt", "old");
    // The target is relative and is resolved from the folder the link lies in.
    ASSERT_EQ(::symlink("real.txt", files.native("link.txt").constData()), 0);
    const QUrl link = files.at("link.txt");
    ASSERT_EQ(TextFile::save(QStringLiteral("new"), TextFile::load(link), link, false).kind, Kind::saved);
    EXPECT_EQ(files.bytes("real.txt"), "new");
    struct stat status;
    // lstat looks at the link itself, while stat would follow it and describe real.txt.
    ASSERT_EQ(::lstat(files.native("link.txt").constData(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(names(), (QStringList{"link.txt", "real.txt"}));
}

// Another program puts a link to some other file where the loaded file was,
// with the very time the loaded file had: the name leads to a file the user
// never saw, so nothing is written, whatever the user answers.
TEST_F(TextFileTest, AFileReplacedByALinkIsNeverWrittenThrough)
{
    const QUrl url = write("notes.txt", "mine");
    write("other.txt", "precious");
    const TextFileContent content = TextFile::load(url);
    // With equal times the modification time gives nothing away, so the refusal must come from
    // something else.
    touch("other.txt", content.modified, 0);
    ASSERT_EQ(::unlink(files.native("notes.txt").constData()), 0);
    ASSERT_EQ(::symlink("other.txt", files.native("notes.txt").constData()), 0);

    EXPECT_EQ(TextFile::save(QStringLiteral("edited"), content, url, false).kind, Kind::failed);
    // Overwriting settles a conflict, but it does not help here: the answer is failed both times,
    // not conflict.
    EXPECT_EQ(TextFile::save(QStringLiteral("edited"), content, url, true).kind, Kind::failed);
    EXPECT_EQ(files.bytes("other.txt"), "precious");
    struct stat status;
    ASSERT_EQ(::lstat(files.native("notes.txt").constData(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// The same name holding another file with the same time (moved in with its
// times kept) is a change all the same.
TEST_F(TextFileTest, AnotherFileAtTheNameWithTheSameTimeIsAConflict)
{
    const QUrl url = write("notes.txt", "mine");
    const TextFileContent content = TextFile::load(url);
    write("incoming.txt", "theirs");
    // The time is made equal before the move, and a rename keeps both time and inode. What is left
    // to tell the two files apart is their identity.
    touch("incoming.txt", content.modified, 0);
    ASSERT_EQ(::rename(files.native("incoming.txt").constData(), files.native("notes.txt").constData()), 0);
    EXPECT_EQ(TextFile::save(QStringLiteral("edited"), content, url, false).kind, Kind::conflict);
    EXPECT_EQ(files.bytes("notes.txt"), "theirs");
}

TEST_F(TextFileTest, NamesThatAreNotUtf8LoadAndSave)
{
    const QUrl url = write(kLatin1Name, "caf\xc3\xa9");
    const TextFileContent content = TextFile::load(url);
    EXPECT_EQ(content.text, QStringLiteral("café"));
    ASSERT_EQ(TextFile::save(QStringLiteral("thé"), content, url, false).kind, Kind::saved);
    EXPECT_EQ(files.bytes(kLatin1Name), "th\xc3\xa9");
    // The name must come back with its exact bytes. A conversion that replaced the odd byte would
    // create a second file beside the first.
    EXPECT_EQ(names(), QStringList{pathText(kLatin1Name)});
}

TEST_F(TextFileTest, PipesAndDevicesAreRefusedWithoutWaiting)
{
    // Opening a pipe for reading normally waits until a writer appears, and /dev/zero has no end
    // to read to. A load that does not refuse them would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(files.native("pipe.txt").constData(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", files.native("zero.txt").constData()), 0);
    for (const QByteArray& name : {QByteArray("pipe.txt"), QByteArray("zero.txt")}) {
        try {
            TextFile::load(files.at(name));
            ADD_FAILURE() << name.constData() << " loaded";
        } catch (const TextFileError& error) {
            // The refusal must come from the kind of file and not from its zero bytes, so it is
            // not reported as binary.
            EXPECT_FALSE(error.isBinary()) << name.constData();
        }
    }
    EXPECT_THROW(TextFile::load(files.at("missing.txt")), TextFileError);
}

// Makes writes fail with ENOSPC, as a full disk would, and reports no error for the other calls.
class FullDisk final : public FileSystemFaults {
public:
    int error(Call call, const QString&) override { return call == Call::write ? ENOSPC : 0; }
};

TEST_F(TextFileTest, AFailedWriteLeavesTheFileAsItWasAndNothingBeside)
{
    const QUrl url = write("kept.txt", "original");
    const TextFileContent content = TextFile::load(url);
    // Nothing hands this object to save, so its existence puts the fault in force. It is created
    // after the file has been written and loaded.
    FullDisk full;
    const TextFile::SaveResult result = TextFile::save(QStringLiteral("lost?"), content, url, false);
    EXPECT_EQ(result.kind, Kind::failed);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(files.bytes("kept.txt"), "original");
    EXPECT_EQ(names(), QStringList{"kept.txt"});
}

// A file the user may write in a folder the user may not: the file beside
// cannot be made, so the save fails and the file keeps its content.
TEST_F(TextFileTest, AFolderTheUserMayNotWriteInFailsTheSave)
{
    files.makeFolder("locked");
    const QUrl url = write("locked/notes.txt", "original");
    const TextFileContent content = TextFile::load(url);
    // The file now belongs to the user the save runs as, while the folder still does not, so only
    // creating a file in the folder is refused.
    giveToNobody(localPath(url));
    // The callback can hand back only bytes, so the kind and the message travel as one string with
    // a blank between them. No value means the rights could not be lowered, and the test is
    // skipped.
    const std::optional<QByteArray> answer = runAsNobody([&] {
        const TextFile::SaveResult result = TextFile::save(QStringLiteral("edited"), content, url, false);
        return QByteArray::number(int(result.kind)) + ' ' + result.message.toUtf8();
    });
    if (!answer)
        GTEST_SKIP() << "privileges cannot be dropped here";
    EXPECT_EQ(*answer, QByteArray::number(int(Kind::failed)) + ' ' + QByteArray("Permission denied"));
    EXPECT_EQ(files.bytes("locked/notes.txt"), "original");
    EXPECT_EQ(directoryContents(temp / "locked").names, QStringList{"notes.txt"});
}

// Root saving keeps everything; a user who may write another's file of
// another group makes the file theirs, and the save says so.
TEST_F(TextFileTest, ASaveKeepsOwnerAndGroupOrSaysWhatItCouldNotKeep)
{
    files.makeFolder("shared");
    // Other users need to pass through the temporary folder to reach the file, and 0777 on the
    // folder inside it lets them create and replace files there.
    ASSERT_EQ(::chmod(files.native("").constData(), 0755), 0);
    ASSERT_EQ(::chmod(files.native("shared").constData(), 0777), 0);
    const QUrl url = write("shared/notes.txt", "theirs");
    // Owner and group get different ids, so mixing them up would show in the checks below.
    ASSERT_EQ(::chown(files.native("shared/notes.txt").constData(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(files.native("shared/notes.txt").constData(), 0666), 0);

    const TextFile::SaveResult byRoot = TextFile::save(QStringLiteral("root's"), TextFile::load(url), url, false);
    EXPECT_EQ(byRoot.kind, Kind::saved);
    EXPECT_EQ(byRoot.note, QString());
    struct stat status;
    ASSERT_EQ(::stat(files.native("shared/notes.txt").constData(), &status), 0);
    EXPECT_EQ(status.st_uid, uid_t(4321));
    EXPECT_EQ(status.st_gid, gid_t(4322));

    // Root's save has replaced the file, so it must be loaded again. Content from before would
    // meet a different inode and end in a conflict.
    const TextFileContent content = TextFile::load(url);
    const std::optional<QByteArray> answer = runAsNobody([&] {
        const TextFile::SaveResult result = TextFile::save(QStringLiteral("mine"), content, url, false);
        return QByteArray::number(int(result.kind)) + ' ' + result.note.toUtf8();
    });
    if (!answer)
        GTEST_SKIP() << "privileges cannot be dropped here";
    // The loss of owner and group does not fail the save: the kind is still saved, and the note
    // carries the warning.
    EXPECT_EQ(QString::fromUtf8(*answer),
              QString::number(int(Kind::saved))
                  + QStringLiteral(" “notes.txt” was saved, but its owner and group couldn’t be kept: it now belongs "
                                   "to you and your group."));
    EXPECT_EQ(files.bytes("shared/notes.txt"), "mine");
}

// A suite of its own, because these tests need a folder whose file system stores user extended
// attributes.
class TaggedTextFileTest : public UserXattrTest {};

TEST_F(TaggedTextFileTest, ASavedFileKeepsItsTagsAndComment)
{
    const QString path = temp.file(QStringLiteral("tagged.md"), "# Title\n");
    // Extended attributes belong to the inode. A save that replaces the file loses them unless it
    // copies them over.
    setRaw(path, "user.xdg.tags", "Red,Work");
    setRaw(path, "user.xdg.comment", "draft");
    const QUrl url = QUrl::fromLocalFile(path);
    ASSERT_EQ(TextFile::save(QStringLiteral("# Title\nmore\n"), TextFile::load(url), url, false).kind,
              Kind::saved);
    EXPECT_EQ(raw(path, "user.xdg.tags"), QByteArray("Red,Work"));
    EXPECT_EQ(raw(path, "user.xdg.comment"), QByteArray("draft"));
}

TEST_F(TextFileTest, CandidatesAreTextByNameExtensionOrContentType)
{
    files.makeFolder("folder.txt");
    struct Case {
        QByteArray name;
        qint64 size;
        bool candidate;
    };
    // Names and sizes decide here. HTML and SVG are turned down although they are made of text,
    // and notes.txt is turned down for its size alone.
    const Case cases[] = {
        {"page.html", 10, false},
        {"paper.pdf", 10, false},
        {"Picture.SVG", 10, false},
        {"Makefile", 10, true},
        {".zshrc", 10, true},
        {"main.rs", 10, true},
        {"table.csv", 10, true},
        {"SCRIPT.PY", 10, true},
        {"notes.txt", 21 * 1024 * 1024, false},
        {"notes.diff", 10, true},   // the MIME database's text/x-patch inherits text/plain
        {"picture.png", 10, false}, // a type that is no text
        {"makefile", 10, false},    // names are exact, and no extension is no text
        {"data.unknownext", 10, false},
    };
    for (const Case& c : cases) {
        files.write(c.name, {});
        // Stretches the empty file to its size without writing data, so even the 21 MiB case is
        // cheap. The bytes read as zeros, which load would call binary, so a true answer shows
        // that the content does not decide.
        ASSERT_EQ(::truncate(files.native(c.name).constData(), c.size), 0);
        EXPECT_EQ(TextFile::isCandidate(FileItem(files.at(c.name))), c.candidate) << c.name.constData();
    }
    // A folder is no candidate even when its name ends in a text extension.
    EXPECT_FALSE(TextFile::isCandidate(FileItem(files.at("folder.txt"))));
}

} // namespace
