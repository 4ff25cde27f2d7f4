/*
 * Tests the steps before any subtitle format is read: telling whether a file is a subtitle,
 * turning its bytes into text, and wording the failures. Real files in a temporary folder go
 * through `isSubtitle`, including ones that can't be read, a pipe, and files reported as
 * placeholders. `decodeText` gets bytes in several encodings, made by the `iconv` program or by
 * `utf16`, and must return the text they came from or nothing. The last test needs no file and
 * checks only the sentences of `Failure`.
 */
#include "media/subtitles/SubtitleConvert.h"
#include "media/subtitles/SubtitleFailure.h"
#include "media/subtitles/SubtitleText.h"

#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QList>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {
namespace {

class SubtitleFileTest : public test::TempFolderTest {
protected:
    QUrl file(const QString& name, const QByteArray& content) const { return fileURL(temp.file(name, content)); }

    // `text` in `encoding` as iconv writes it.
    static QByteArray iconv(const QString& text, const QString& encoding)
    {
        ProcessRunner::Options options;
        options.input = text.toUtf8();
        const ProcessRunner::Result run
            = ProcessRunner::run(u"/usr/bin/iconv"_s, {u"-f"_s, u"UTF-8"_s, u"-t"_s, encoding}, options);
        // A failed run is recorded but does not stop the caller, which gets whatever output there
        // was. Callers therefore check for empty bytes themselves.
        EXPECT_EQ(run.status, 0) << run.errorText().toStdString();
        return run.stdout;
    }

    // `text` as UTF-16 in one byte order, after its mark.
    static QByteArray utf16(const QString& text, bool littleEndian)
    {
        QByteArray bytes = littleEndian ? "\xFF\xFE"_ba : "\xFE\xFF"_ba;
        // The loop goes over 16-bit units, not whole characters. The check mark U+2713 becomes 13
        // 27 in little-endian order and 27 13 in big-endian order.
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes.append(littleEndian ? low : high).append(littleEndian ? high : low);
        }
        return bytes;
    }
};

TEST_F(SubtitleFileTest, SubtitleFilesAreToldByExtensionAndForXmlAndSubByTheirFirstBytes)
{
    const QByteArray ttml = R"(<?xml version="1.0" encoding="UTF-8"?><tt xmlns="http://www.w3.org/ns/ttml">)"_ba;
    const QByteArray plist = R"(<?xml version="1.0"?><!DOCTYPE plist><plist version="1.0"><dict/></plist>)"_ba;
    // The comment pushes the root element to byte 548: 21 bytes of declaration, 4 to open the
    // comment, 520 of filling and 3 to close it. That is too late for it to be found, so the file
    // is no subtitle.
    const QByteArray lateRoot = "<?xml version=\"1.0\"?><!--" + QByteArray(520, 'x') + "--><tt>";
    // The pack header of an MPEG program stream, as image-based VobSub files begin.
    const QByteArray vobSub("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14);
    // Empty files show that most extensions decide alone and in any case, while SubRip text under
    // .txt still counts for nothing. For .xml the root element decides. For .sub a pair of frame
    // numbers must come first, where leading white space is allowed but a line of words is not.
    const struct {
        const char* name;
        QByteArray content;
        bool subtitle;
    } table[] = {
        {"Film.SRT", "", true},
        {"talk.vtt", "", true},
        {"talk.WebVTT", "", true},
        {"song.lrc", "", true},
        {"show.ssa", "", true},
        {"show.dfxp", "", true},
        {"show.sami", "", true},
        {"notes.txt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n", false},
        {"noextension", "", false},
        {"show.xml", ttml, true},
        {"Info.xml", plist, false},
        {"late.xml", lateRoot, false},
        {"leading.sub", "  \n\n\t{0}{25}Hello\n", true},
        {"openEnd.sub", "{0}{}Hello\n", true},
        {"vobsub.sub", vobSub, false},
        {"words.sub", "Hello\n{0}{25}Hello\n", false},
        {"empty.sub", "", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(isSubtitle(file(QString::fromUtf8(row.name), row.content)), row.subtitle) << row.name;
}

TEST_F(SubtitleFileTest, WhatCannotBeReadIsNoSubtitleAndAPipeIsNeverWaitedFor)
{
    const QUrl locked = file(u"locked.sub"_s, "{0}{25}Hello\n");
    ASSERT_EQ(::chmod(nativePath(locked).constData(), 0), 0);
    const QString folder = temp.folder(u"folder.xml"_s);
    const QByteArray pipe = nativePath(fileURL(temp / u"pipe.sub"_s));
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does here. A
    // version of `isSubtitle` that opened it in the usual way would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);

    // Root may read a file whatever its mode, so the locked file proves nothing there.
    if (::geteuid() != 0) {
        EXPECT_FALSE(isSubtitle(locked));
    }
    EXPECT_FALSE(isSubtitle(fileURL(folder)));
    EXPECT_FALSE(isSubtitle(fileURL(QString::fromUtf8(pipe))));
    EXPECT_FALSE(isSubtitle(fileURL(temp / u"missing.xml"_s)));
}

TEST_F(SubtitleFileTest, APlaceholderIsNeverReadAndOnlyXmlAndSubAskForIt)
{
    const QUrl microDVD = file(u"film.sub"_s, "{0}{25}Hello\n");
    const QUrl ttml = file(u"film.xml"_s, "<tt xmlns=\"http://www.w3.org/ns/ttml\">");
    const QUrl subRip = fileURL(temp / u"film.srt"_s); // its content not on the disk at all
    QList<QUrl> asked;
    // Reports every file as a placeholder and notes which ones it was asked about. The final
    // comparison shows that .srt was settled by its extension without a question, and that the two
    // calls without this function left no trace.
    const PlaceholderTest everything = [&](const QUrl& url) {
        asked.append(url);
        return true;
    };

    // The same content is a subtitle once it is on the disk.
    EXPECT_TRUE(isSubtitle(microDVD));
    EXPECT_TRUE(isSubtitle(ttml));
    EXPECT_FALSE(isSubtitle(microDVD, everything));
    EXPECT_FALSE(isSubtitle(ttml, everything));
    EXPECT_TRUE(isSubtitle(subRip, everything));
    EXPECT_EQ(asked, (QList<QUrl>{microDVD, ttml}));
}

TEST_F(SubtitleFileTest, BytesDecodeThroughTheirMarkThenUtf8ThenTheCodePageTheirLettersSuggest)
{
    const QString russian = u"1\n00:00:01,000 --> 00:00:02,000\nПривет, как дела? Ёлка и щи.\n"_s;
    const QString czech = u"1\n00:00:01,000 --> 00:00:02,000\nPříliš žluťoučký kůň úpěl ďábelské ódy.\n"_s;
    const QString mixed = u"Ünïcödé ✓ 字幕"_s;
    const QByteArray cyrillic = iconv(russian, u"WINDOWS-1251"_s);
    const QByteArray centralEuropean = iconv(czech, u"WINDOWS-1250"_s);
    // Without the converted bytes the two code page rows would mean nothing, so the test stops
    // here if `iconv` gave none.
    ASSERT_FALSE(cyrillic.isEmpty());
    ASSERT_FALSE(centralEuropean.isEmpty());
    // Bytes that start with a UTF-16 mark but are broken give no text at all; they are not tried
    // again as a code page. An empty file, in contrast, decodes to an empty text, which is a
    // result and not a failure. Only one UTF-8 mark is dropped, so a second one stays as a
    // character.
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<QString> text;
    } table[] = {
        {"UTF-8", mixed.toUtf8(), mixed},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + mixed.toUtf8(), mixed},
        {"UTF-8 with two marks keeps the second", "\xEF\xBB\xBF\xEF\xBB\xBFHi"_ba, u"\uFEFFHi"_s},
        {"UTF-16 little-endian", utf16(mixed, true), mixed},
        {"UTF-16 big-endian", utf16(mixed, false), mixed},
        {"UTF-16 cut in a unit", utf16(mixed, true).chopped(1), std::nullopt},
        {"UTF-16 with a lone surrogate", utf16(u"a"_s, false) + "\xD8\x00\x00\x61"_ba, std::nullopt},
        {"Windows-1251", cyrillic, russian},
        {"Windows-1250", centralEuropean, czech},
        // No letters at all (L = 0): Windows-1250, where 0x80 is the euro sign.
        {"only 0x80-0xBF", "\x80\xA9\xBF"_ba, u"€©ż"_s},
        // 0x98 is in neither code page, so the last road takes every byte.
        {"a byte no code page defines", "Ahoj \x98\xE8"_ba, u"Ahoj \u0098è"_s},
        {"nothing", QByteArray(), QString()},
    };
    for (const auto& row : table)
        EXPECT_EQ(decodeText(row.bytes), row.text) << row.name;
}

TEST_F(SubtitleFileTest, FailuresNameTheFileBareInTheirSentence)
{
    // The last name contains `%1`, the mark that QString::arg replaces. It must reach the sentence
    // unchanged, even if the sentence is put together with `arg`.
    const struct {
        Failure failure;
        Failure::Reason reason;
        const char* message;
    } table[] = {
        {Failure::unreadable(u"talk.srt"_s), Failure::Reason::unreadable, "talk.srt: the file can't be read as text."},
        {Failure::empty(u"talk.vtt"_s), Failure::Reason::empty, "talk.vtt: no subtitles with timing were found."},
        {Failure::noSubtitles(u"Film.mp4"_s), Failure::Reason::noSubtitles,
         "Film.mp4 has no subtitle track (burned-in subtitles are part of the picture and can't be taken out)."},
        {Failure::empty(u"50%1 off.srt"_s), Failure::Reason::empty, "50%1 off.srt: no subtitles with timing were found."},
    };
    for (const auto& row : table) {
        EXPECT_EQ(row.failure.message(), QString::fromUtf8(row.message));
        EXPECT_EQ(row.failure.reason(), row.reason);
    }
}

} // namespace
} // namespace tarnwick::SubtitleConvert
