/*
 * Checks how a one-line preview is taken from the start of a file and which shelf items count as
 * notes. The preview cases write real files into a temporary folder and read them back through a
 * file URL, while the note rule is tried on FileItem values filled in by hand, with no file on
 * disk.
 */
#include "platform/files/NativePath.h"
#include "remote/shelf/ShelfStore.h"
#include "remote/shelf/TextSnippet.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class TextSnippetFileTest : public TempFolderTest {};

TEST_F(TextSnippetFileTest, TheFirstLineWithTextIsThePreview)
{
    const QString hundred(100, u'x');
    // The read ends inside the last "é", so the bytes are no UTF-8 and the
    // first line reads as Latin-1 too.
    QByteArray cutCharacter = "caf\xc3\xa9\n" + QByteArray(4089, 'b') + "\xc3\xa9";
    // A line of 100 characters is cut to 80 and gains an ellipsis, while one of exactly 80 stays
    // as it is. The cut-character file has 6 + 4089 + 2 = 4097 bytes, so a read of 4096 stops
    // after the first byte of the last "é".
    const struct {
        const char* label;
        QByteArray content;
        std::optional<QString> line;
    } cases[] = {
        {"blank lines first", "\n   \n  hello  \nnext", QStringLiteral("hello")},
        {"long line", hundred.toUtf8(), QString(80, u'x') + QChar(0x2026)},
        {"exactly the limit", QByteArray(80, 'y'), QString(80, u'y')},
        {"windows line ends", "first\r\nsecond\r\n", QStringLiteral("first")},
        {"utf-8", "  caf\xc3\xa9 \xe2\x82\xac\n", QStringLiteral("caf\u00e9 \u20ac")},
        {"latin-1", "\xc0 la carte\n", QStringLiteral("\u00c0 la carte")},
        {"character cut at the read's end", cutCharacter, QStringLiteral("caf\u00c3\u00a9")},
        {"empty", "", std::nullopt},
        {"only blanks", " \n\t\r\n  \r", std::nullopt},
    };
    for (const auto& step : cases) {
        const QString path = temp.file(QString::fromLatin1(step.label), step.content);
        EXPECT_EQ(TextSnippet::firstTextLine(fileURL(path), 80), step.line) << step.label;
    }
    // A path with no file behind it gives no preview, the same answer as an empty file.
    EXPECT_EQ(TextSnippet::firstTextLine(fileURL(temp / "missing"), 80), std::nullopt);
}

TEST_F(TextSnippetFileTest, OnlyTheFirst4096BytesAreRead)
{
    // The text starts at byte 5000, so any preview here would mean that more than the first 4096
    // bytes were read.
    QByteArray content(5000, '\n');
    content += "far down";
    const QString path = temp.file("late.txt", content);
    EXPECT_EQ(TextSnippet::firstTextLine(fileURL(path), 80), std::nullopt);
}

TEST(TextSnippetTest, TwentyExtensionsCountAsText)
{
    const QSet<QString>& extensions = ShelfStore::noteTextExtensions();
    EXPECT_EQ(extensions.size(), 20);
    for (const char* text : {"txt", "md", "log", "json", "sh", "css", ""})
        EXPECT_TRUE(extensions.contains(QString::fromLatin1(text))) << text;
    // The lookup is case-sensitive: "txt" is in the set and "TXT" is not.
    for (const char* text : {"TXT", "pdf", "png", "docx"})
        EXPECT_FALSE(extensions.contains(QString::fromLatin1(text))) << text;
}

TEST(TextSnippetTest, TheNoteRuleWantsASmallFileWithANoteExtension)
{
    struct Case {
        const char* ext;
        qint64 size;
        bool directory;
        bool note;
    };
    // The size limit is exclusive: 1'999'999 bytes pass and 2'000'000 do not. An empty file is
    // still a note, and so is a file without an extension, but a folder without one is not.
    for (const Case& c : {Case{"txt", 1'999'999, false, true}, Case{"txt", 2'000'000, false, false},
                          Case{"", 10, false, true}, Case{"", 10, true, false}, Case{"md", 0, false, true},
                          Case{"png", 10, false, false}}) {
        FileItem item;
        item.ext = QString::fromLatin1(c.ext);
        item.size = c.size;
        item.isDirectory = c.directory;
        EXPECT_EQ(ShelfStore::isNote(item), c.note) << c.ext << " " << c.size << " " << c.directory;
    }
}

} // namespace
