/*
 * Converts small subtitle files in a temporary folder and checks the file written as well as
 * everything else left there. `convert` reads the source, picks a free name in the target folder,
 * writes the asked format and returns the new file's URL. Problems with the content arrive as
 * `Failure`, and problems with writing as `Error` with the system's reason. Fault objects imitate
 * a full disk or another program; they are never passed to `convert` but act while they are in
 * scope.
 */
#include "media/subtitles/SubtitleConversion.h"
#include "media/subtitles/SubtitleFailure.h"

#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/NameTakenMeanwhile.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

// One cue that tests several rules at once: an ampersand that only the markup formats escape, a
// tag that is dropped, a line break that each format writes its own way, and a half second.
const QByteArray kTalk = "1\n00:00:01,000 --> 00:00:02,500\nHello & <i>welcome</i>\nto the talk\n"_ba;

class SubtitleConversionTest : public test::TempFolderTest {
protected:
    QUrl folder() const { return fileURL(temp.path()); }
    QByteArray contentOf(const QString& name) const
    {
        QFile file(temp / name);
        // A file that cannot be opened fails the test but still returns empty bytes, so the
        // comparison that follows usually fails as well.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
    QStringList entries() const
    {
        // Hidden entries are included so that a leftover temporary file would be noticed, and
        // sorting by name gives the list a fixed order to compare.
        return QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Another program takes the name the conversion chose before the
// conversion's own file reaches it.
using test::NameTakenMeanwhile;

class FullDisk : public FileSystemFaults {
public:
    // Returning 0 lets a call go ahead. Only writing fails, so the conversion gets as far as it
    // would on a disk that is really full.
    int error(Call call, const QString&) override { return call == Call::write ? ENOSPC : 0; }
};

TEST_F(SubtitleConversionTest, EachFormatIsWrittenUnderTheSourcesNameAndTitle)
{
    const QUrl source = fileURL(temp.file(u"talk.en.srt"_s, kTalk));
    const struct {
        Format format;
        const char* name;
        const char* content;
    } table[] = {
        {Format::vtt, "talk.en.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nHello & welcome\nto the talk\n"},
        {Format::srt, "talk.en (copy).srt", "1\n00:00:01,000 --> 00:00:02,500\nHello & welcome\nto the talk\n"},
        {Format::sbv, "talk.en.sbv", "0:00:01.000,0:00:02.500\nHello & welcome\nto the talk\n"},
        {Format::lrc, "talk.en.lrc", "[ti:talk.en]\n[00:01.00]Hello & welcome to the talk\n"},
        {Format::sami, "talk.en.smi", nullptr},
        {Format::ttml, "talk.en.ttml", nullptr},
        {Format::ass, "talk.en.ass", nullptr},
    };
    // All rows write into the source's own folder. For SRT the source already holds the name,
    // hence the "(copy)"; the others replace only the last suffix, so "talk.en" stays whole. Rows
    // without content are checked in part after the loop.
    for (const auto& row : table) {
        EXPECT_EQ(convert(source, row.format, folder()), fileURL(temp / QString::fromUtf8(row.name)));
        if (row.content) {
            EXPECT_EQ(contentOf(QString::fromUtf8(row.name)), row.content) << row.name;
        }
    }
    EXPECT_TRUE(contentOf(u"talk.en.ass"_s).contains("Title: talk.en\n"));
    EXPECT_TRUE(contentOf(u"talk.en.smi"_s).contains("<TITLE>talk.en</TITLE>"));
    EXPECT_TRUE(contentOf(u"talk.en.ttml"_s).contains(">Hello &amp; welcome<br/>to the talk</p>"));
    // The SRT row aimed at this very name, so the source has to be unchanged byte for byte.
    EXPECT_EQ(contentOf(u"talk.en.srt"_s), kTalk);
}

TEST_F(SubtitleConversionTest, FamiliesWithoutAWriterBecomeTheirNearestFormat)
{
    const QUrl ssa = fileURL(temp.file(u"show.ssa"_s, "[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,Hi\n"));
    const QUrl dfxp = fileURL(temp.file(u"show.dfxp"_s, "<tt><p begin=\"1s\" end=\"2s\">Hi</p></tt>"));
    const QUrl microDVD = fileURL(temp.file(u"show.sub"_s, "{25}{50}Hi\n"));
    EXPECT_EQ(convert(ssa, Format::ass, folder()), fileURL(temp / u"show.ass"_s));
    EXPECT_EQ(convert(dfxp, Format::ttml, folder()), fileURL(temp / u"show.ttml"_s));
    EXPECT_EQ(convert(microDVD, Format::srt, folder()), fileURL(temp / u"show.srt"_s));
    // MicroDVD counts in frames, and this file names no rate. Frames 25 and 50 become 1 and 2
    // seconds, which means 25 frames a second.
    EXPECT_EQ(contentOf(u"show.srt"_s), "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
}

TEST_F(SubtitleConversionTest, TakenNamesAreSkippedAndNeverReplaced)
{
    const QUrl source = fileURL(temp.file(u"talk.srt"_s, kTalk));
    temp.file(u"talk.vtt"_s, "mine");
    temp.file(u"talk (copy).vtt"_s, "mine too");
    // Both the plain name and the first copy are taken, so the numbering goes on with 2.
    EXPECT_EQ(convert(source, Format::vtt, folder()), fileURL(temp / u"talk (copy 2).vtt"_s));
    EXPECT_EQ(contentOf(u"talk.vtt"_s), "mine");
    EXPECT_EQ(contentOf(u"talk (copy).vtt"_s), "mine too");
    EXPECT_TRUE(contentOf(u"talk (copy 2).vtt"_s).startsWith("WEBVTT\n\n"));
}

TEST_F(SubtitleConversionTest, ANameTakenBetweenTheLookAndTheWriteIsLeftAlone)
{
    const QUrl source = fileURL(temp.file(u"talk.srt"_s, kTalk));
    QUrl written;
    {
        // The name is still free when the conversion looks and is taken only afterwards. The
        // object ends with this block, so the checks below read the folder without it.
        NameTakenMeanwhile faults(temp / u"talk.vtt"_s);
        written = convert(source, Format::vtt, folder());
    }
    EXPECT_EQ(written, fileURL(temp / u"talk (copy).vtt"_s));
    EXPECT_EQ(contentOf(u"talk.vtt"_s), "someone else's");
    EXPECT_TRUE(contentOf(u"talk (copy).vtt"_s).startsWith("WEBVTT\n\n"));
    // Exactly three entries: the attempt that lost its name must not leave a temporary file
    // behind.
    EXPECT_EQ(entries(), (QStringList{u"talk (copy).vtt"_s, u"talk.srt"_s, u"talk.vtt"_s}));
}

TEST_F(SubtitleConversionTest, WhatCannotBeReadOrHoldsNoTimedCueFailsBeforeAnythingIsWritten)
{
    temp.folder(u"folder.srt"_s);
    // `talk.srt` is never created and `folder.srt` is a folder, so neither can be read. The blank
    // cue has a time but only spaces as text and counts as no cue. The last file has a UTF-16 byte
    // order mark followed by a single byte, which is half a character unit.
    const struct {
        QUrl source;
        Failure::Reason reason;
        const char* message;
    } table[] = {
        {fileURL(temp / u"talk.srt"_s), Failure::Reason::unreadable, "talk.srt: the file can't be read as text."},
        {fileURL(temp / u"folder.srt"_s), Failure::Reason::unreadable, "folder.srt: the file can't be read as text."},
        {fileURL(temp.file(u"talk.vtt"_s, "WEBVTT\n\nNOTE a header and nothing timed\n")), Failure::Reason::empty,
         "talk.vtt: no subtitles with timing were found."},
        {fileURL(temp.file(u"blank.srt"_s, "1\n00:00:01,000 --> 00:00:02,000\n   \n")), Failure::Reason::empty,
         "blank.srt: no subtitles with timing were found."},
        {fileURL(temp.file(u"utf16.srt"_s, "\xFF\xFE\x31")), Failure::Reason::unreadable,
         "utf16.srt: the file can't be read as text."},
    };
    // Taken after the table, because building the table creates the source files.
    const QStringList before = entries();
    for (const auto& row : table) {
        try {
            convert(row.source, Format::srt, folder());
            ADD_FAILURE() << row.message;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.reason(), row.reason);
            EXPECT_EQ(failure.message(), QString::fromUtf8(row.message));
        }
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(SubtitleConversionTest, AFailedWritePassesTheFileSystemsReasonAndLeavesNothing)
{
    const QUrl source = fileURL(temp.file(u"talk.srt"_s, kTalk));
    try {
        // Declared inside the `try`, so the fault ends when the exception leaves the block and the
        // missing-folder case below meets an ordinary file system.
        FullDisk faults;
        convert(source, Format::vtt, folder());
        // `Failure` is caught ahead of `Error` so that a subtitle failure cannot pass for one from
        // the file system.
        ADD_FAILURE() << "written on a full disk";
    } catch (const Failure&) {
        ADD_FAILURE() << "a subtitle failure for a full disk";
    } catch (const Error& failure) {
        EXPECT_EQ(failure.message(), errorReason(ENOSPC));
    }
    // The unfinished output has to be gone as well, under its final name or a temporary one.
    EXPECT_EQ(entries(), QStringList{u"talk.srt"_s});

    try {
        // Unlike a taken name, a missing target folder is not worked around: it is not created,
        // and the system's reason is passed on.
        convert(source, Format::vtt, fileURL(temp / u"gone"_s));
        ADD_FAILURE() << "written into a folder that is not there";
    } catch (const Failure&) {
        ADD_FAILURE() << "a subtitle failure for a missing folder";
    } catch (const Error& failure) {
        EXPECT_EQ(failure.message(), errorReason(ENOENT));
    }
}

} // namespace
} // namespace tarnwick::SubtitleConvert
