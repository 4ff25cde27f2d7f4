/*
 * Writes short EPS files to a temporary folder and checks the creator and page size that info()
 * finds in their header comments. The fixture's of() turns content into a file and returns its
 * Info, so most rows pair a piece of text with the facts expected from it. Further tests pin down
 * how far into a file the reader looks and what it answers when there is nothing to read.
 */
#include "media/formats/EPSInfo.h"

#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::EPSPreview {
namespace {

using test::TempFolderTest;

class EPSInfoTest : public TempFolderTest {
protected:
    // The counter goes up before use, giving page-1.eps, page-2.eps and so on, so one row never
    // overwrites the file of another.
    Info of(const QByteArray& content) { return info(fileURL(temp.file(u"page-%1.eps"_s.arg(++count_), content))); }

private:
    int count_ = 0;
};

// A DOS EPS: the binary header, a TIFF stand-in, then the PostScript.
QByteArray dosEPS(const QByteArray& postScript, qint64 declaredLength = -1)
{
    const QByteArray tiff(16, 'T');
    QByteArray header(30, '\0');
    header[0] = char(0xC5);
    header[1] = char(0xD0);
    header[2] = char(0xD3);
    header[3] = char(0xC6);
    // The TIFF comes first here, which puts the PostScript at 30 + 16 = 46. A reader that took the
    // section to start right behind the header would meet the TIFF bytes.
    qToLittleEndian<quint32>(quint32(30 + tiff.size()), header.data() + 4);
    // A negative length stands for the real size.
    qToLittleEndian<quint32>(quint32(declaredLength < 0 ? postScript.size() : declaredLength), header.data() + 8);
    qToLittleEndian<quint32>(30, header.data() + 20);
    qToLittleEndian<quint32>(quint32(tiff.size()), header.data() + 24);
    return header + tiff + postScript;
}

// The two facts follow opposite rules: the first usable box wins, but the last creator does. A box
// needs exactly four numbers once other words are skipped, and its size is the distance between
// the corners in either order, so 612.5 792 0 0.5 gives 612.5 × 791.5.
TEST_F(EPSInfoTest, TheHeaderCommentsGiveCreatorAndSize)
{
    const struct {
        const char* name;
        QByteArray content;
        Info info;
    } cases[] = {
        {"a plain page", "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Editor 2.0\n%%BoundingBox: 0 0 612 792\n%%EndComments\n",
         {u"Editor 2.0"_s, QSizeF(612, 792)}},
        {"(atend), then four numbers",
         "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: (atend)\r\n%%BoundingBox: 10 20 110 60\r\n%%EndComments\r\n",
         {std::nullopt, QSizeF(100, 40)}},
        {"the first usable box wins", "%!PS\n%%BoundingBox: 0 0 10 10\n%%BoundingBox: 0 0 20 20\n",
         {std::nullopt, QSizeF(10, 10)}},
        {"three numbers", "%!PS\n%%BoundingBox: 0 0 612\n", {}},
        {"five numbers", "%!PS\n%%BoundingBox: 0 0 612 792 1\n", {}},
        {"reversed corners and fractions", "%!PS\n%%BoundingBox:  612.5 792 0 0.5 \n", {std::nullopt, QSizeF(612.5, 791.5)}},
        {"words among the numbers are skipped", "%!PS\n%%BoundingBox: x 0 0 y 50 +25\n", {std::nullopt, QSizeF(50, 25)}},
        {"the later creator wins", "%!PS\n%%Creator: First\n%%Creator: Second\n", {u"Second"_s, std::nullopt}},
        {"blanks are trimmed", "%!PS\n%%Creator:   Editor 2.0  \n", {u"Editor 2.0"_s, std::nullopt}},
        {"tabs and wide spaces too", "%!PS\n%%Creator:\t\xe3\x80\x80" "Editor\xc2\xa0\t\n", {u"Editor"_s, std::nullopt}},
        {"the trailer is not read",
         "%!PS\n%%Creator: A\n%%BoundingBox: (atend)\n%%EndComments\n%%Creator: B\n%%BoundingBox: 0 0 1 1\n",
         {u"A"_s, std::nullopt}},
        {"a DOS EPS reads its PostScript section",
         dosEPS("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Inside\n%%BoundingBox: 0 0 8 9\n"), {u"Inside"_s, QSizeF(8, 9)}},
        {"a DOS EPS whose section runs past the end is read whole",
         dosEPS("\n%%Creator: Whole\n", 1'000'000), {u"Whole"_s, std::nullopt}},
    };
    // In the last row the declared section is longer than the file, so the search covers
    // everything from the first byte. Its text opens with a line feed because the comment must
    // start a line, and the TIFF bytes stand right before it.
    for (const auto& c : cases)
        EXPECT_EQ(of(c.content), c.info) << c.name;
}

TEST_F(EPSInfoTest, OnlyTheFirst64KiBAreRead)
{
    const QByteArray filler = "%%Note: " + QByteArray(100, 'n') + '\n';
    QByteArray content = "%!PS\n";
    // Leaves at least 40 bytes below the limit, and the Near line takes 16, so it fits in whole.
    while (content.size() + filler.size() < kHeaderBytes - 40)
        content += filler;
    const QByteArray within = content + "%%Creator: Near\n";
    QByteArray beyond = content;
    // Filler now reaches at least 10 bytes past the limit, so the Far line starts beyond what is
    // read.
    while (beyond.size() < kHeaderBytes + 10)
        beyond += filler;
    beyond += "%%Creator: Far\n";
    EXPECT_EQ(of(within).creator, u"Near"_s);
    EXPECT_EQ(of(beyond).creator, std::nullopt);
}

TEST_F(EPSInfoTest, AFileThatCannotBeReadHasNoFacts)
{
    EXPECT_EQ(info(fileURL(temp / u"missing.eps"_s)), Info{});
    EXPECT_EQ(info(fileURL(temp.folder(u"folder.eps"_s))), Info{});
    // The device opens but never ends, so a reader that waited for the end would hang here.
    EXPECT_EQ(info(fileURL(u"/dev/zero"_s)), Info{});
}

} // namespace
} // namespace tarnwick::EPSPreview
