/*
 * Runs the conversion on real files in a temporary folder. A test builds font bytes with
 * fontTools, DejaVu or the converter's own writers, stores them with put, and passes the resulting
 * URL to convert, which returns a list of outputs, or convertFile, which returns one. It then
 * checks the returned URLs, the bytes read back, the folder listing and the thrown errors. Since
 * output names depend on which files already exist, the order of conversions within a test
 * matters.
 */
#include "fonts/convert/CollectionSplit.h"
#include "fonts/convert/FontConversion.h"
#include "fonts/convert/Sfnt.h"
#include "fonts/convert/SfntBytes.h"
#include "fonts/convert/Woff.h"
#include "fonts/convert/Woff2Writer.h"
#include "platform/files/NativePath.h"

#include "FontBytes.h"
#include "support/FontFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::FontConvert {
namespace {

// GoogleTest makes a new fixture object for every test, so each one starts with its own empty
// folder, which QTemporaryDir removes at the end. The expected "(copy)" names rely on that fresh
// start.
class FontConvertDriver : public testing::Test {
protected:
    QTemporaryDir temp;

    // Creates the folder if needed and replaces a file of the same name, which the case table with
    // three "Fam.woff2" entries depends on. The file is closed when the function returns, so a
    // conversion started afterwards sees all the bytes.
    QUrl put(const QString& name, const QByteArray& bytes, const QString& folder = u"source"_s)
    {
        QDir().mkpath(temp.filePath(folder));
        QFile file(temp.filePath(folder + u'/' + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return fileURL(file.fileName());
    }
    // Gives the URL without creating the folder; a test that wants a separate destination makes it
    // first with mkpath.
    QUrl folder(const QString& name = u"source"_s) { return fileURL(temp.filePath(name)); }
    // Lists folders as well as files, sorted by name, so an unexpected output of either sort
    // breaks the comparison.
    QStringList names(const QString& name = u"source"_s) const
    {
        return QDir(temp.filePath(name)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A file that cannot be opened gives an empty array, so a missing output appears as a failed
    // comparison.
    static QByteArray bytesOf(const QUrl& url)
    {
        QFile file(url.toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Runs `convert` and hands back a copy of the ConvertError it throws, so a test can check kind and
// message in one expression. If nothing is thrown, the failure is recorded and a placeholder error
// returned, which lets the caller's remaining checks run.
ConvertError errorOf(const std::function<void()>& convert)
{
    try {
        convert();
    } catch (const ConvertError& error) {
        return error;
    }
    ADD_FAILURE() << "converted";
    return ConvertError::failed({}, {});
}

TEST_F(FontConvertDriver, AWoff2FontBecomesWoffUnderTheFirstFreeName)
{
    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    if (sans.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    const QByteArray woff2 = encodeWOFF2(readSFNT(sans, {}));
    const QUrl source = put(u"Inter.woff2"_s, woff2);
    QList<QUrl> outputs;
    // The same source is converted three times without removing anything. The first run takes
    // "Inter.woff", which pushes the second to "(copy)" and the third to "(copy 2)".
    for (int time = 0; time < 3; ++time)
        outputs += convert(source, Format::woff, std::nullopt);
    EXPECT_EQ(outputs, (QList<QUrl>{fileURL(temp.filePath(u"source/Inter.woff"_s)),
                                    fileURL(temp.filePath(u"source/Inter (copy).woff"_s)),
                                    fileURL(temp.filePath(u"source/Inter (copy 2).woff"_s))}));
    EXPECT_EQ(bytesOf(source), woff2) << "the source is untouched";
    // The WOFF holds the font libwoff2 decodes from the source.
    EXPECT_EQ(readWOFF(bytesOf(outputs[0]), {}), normalized(readWOFF2(woff2, u32(woff2, 4), {})));
    // Taking another name must not change the content.
    EXPECT_EQ(bytesOf(outputs[1]), bytesOf(outputs[0]));
}

TEST_F(FontConvertDriver, ACffFontGoesToWoffAndBackBesideItself)
{
    const QByteArray otf = test::fontToolsFont(u"otf"_s, {u"Book-Regular"_s});
    ASSERT_FALSE(otf.isEmpty());
    const QUrl book = put(u"Book.otf"_s, otf);
    const QUrl woff = convertFile(book, Format::woff, std::nullopt);
    EXPECT_EQ(woff, fileURL(temp.filePath(u"source/Book.woff"_s)));
    // "Book.otf" is still there, so the way back has to settle for "Book (copy).otf".
    const QList<QUrl> back = convert(woff, Format::desktop, std::nullopt);
    EXPECT_EQ(back, QList<QUrl>{fileURL(temp.filePath(u"source/Book (copy).otf"_s))});
    // The round trip is held to the normalized font, not to the exact bytes of the original file.
    EXPECT_EQ(readSFNT(bytesOf(back[0]), {}), normalized(readSFNT(otf, {})));
    EXPECT_EQ(bytesOf(book), otf);
}

TEST_F(FontConvertDriver, TheExtensionFollowsTheOutlinesAndAGivenDestinationIsUsed)
{
    const QByteArray otf = test::fontToolsFont(u"otf"_s, {u"Book-Regular"_s});
    const QByteArray ttf = test::fontToolsFont(u"ttf"_s, {u"Plain-Regular"_s});
    ASSERT_FALSE(otf.isEmpty() || ttf.isEmpty());
    // The name suggests TrueType but the outlines are CFF. Just the last suffix is replaced, so
    // "Looks.ttf.woff" becomes "Looks.ttf.otf", with the new extension taken from the font.
    const QUrl cff = put(u"Looks.ttf.woff"_s, writeWOFF(readSFNT(otf, {})));
    const QUrl trueType = put(u"Other.woff"_s, writeWOFF(readSFNT(ttf, {})));
    QDir().mkpath(temp.filePath(u"out"_s));
    EXPECT_EQ(convertFile(cff, Format::desktop, folder(u"out"_s)), fileURL(temp.filePath(u"out/Looks.ttf.otf"_s)));
    EXPECT_EQ(convertFile(trueType, Format::desktop, folder(u"out"_s)), fileURL(temp.filePath(u"out/Other.ttf"_s)));
    // With no destination the output lands beside the source, which is why the listing of "out"
    // below holds two files and not three.
    EXPECT_EQ(convertFile(trueType, Format::woff2, std::nullopt), fileURL(temp.filePath(u"source/Other.woff2"_s)));
    EXPECT_EQ(names(u"out"_s), (QStringList{u"Looks.ttf.otf"_s, u"Other.ttf"_s}));
}

TEST_F(FontConvertDriver, AFileIsNeverConvertedIntoTheFormatItHas)
{
    const QByteArray ttf = test::fontToolsFont(u"ttf"_s, {u"Plain-Regular"_s});
    ASSERT_FALSE(ttf.isEmpty());
    const Font font = readSFNT(ttf, {});
    const QByteArray woff2 = encodeWOFF2(font);
    // Bytes 4 to 7 of a WOFF2 header hold the flavor. Writing "ttcf" there makes the file declare
    // itself a packed collection, while its signature still says WOFF2.
    QByteArray packedCollection = woff2;
    packedCollection.replace(4, 4, "ttcf");
    struct Case {
        QString name;
        QByteArray bytes;
        Format target;
        QString sentence;
    };
    // The bytes decide, not the name: "Book.otf" holds TrueType data and is still "already TTF /
    // OTF", as both count as the desktop format. The three "Fam.woff2" rows fix the order of the
    // checks: asking for WOFF2 reports the format it already has, and the other two targets report
    // the collection.
    const Case cases[] = {
        {u"Book.otf"_s, ttf, Format::desktop, u"Book.otf is already TTF / OTF."_s},
        {u"Inter.woff"_s, writeWOFF(font), Format::woff, u"Inter.woff is already WOFF."_s},
        {u"Inter.woff2"_s, woff2, Format::woff2, u"Inter.woff2 is already WOFF2."_s},
        {u"Fam.woff2"_s, packedCollection, Format::desktop, u"Fam.woff2 is a font collection — not supported yet."_s},
        {u"Fam.woff2"_s, packedCollection, Format::woff, u"Fam.woff2 is a font collection — not supported yet."_s},
        {u"Fam.woff2"_s, packedCollection, Format::woff2, u"Fam.woff2 is already WOFF2."_s},
        {u"notes.ttf"_s, "These are my notes, not a font at all.", Format::desktop, u"notes.ttf is not a readable font."_s},
        {u"notes.ttf"_s, "These are my notes, not a font at all.", Format::woff, u"notes.ttf is not a readable font."_s},
        {u"notes.ttf"_s, "These are my notes, not a font at all.", Format::woff2, u"notes.ttf is not a readable font."_s},
    };
    for (const Case& c : cases) {
        const QUrl source = put(c.name, c.bytes);
        EXPECT_EQ(errorOf([&] { convert(source, c.target, std::nullopt); }).message(), c.sentence);
    }
    // A source that does not exist gets the same sentence as one with unusable content.
    EXPECT_EQ(errorOf([&] { convert(fileURL(temp.filePath(u"source/gone.ttf"_s)), Format::woff, std::nullopt); })
                  .message(),
              u"gone.ttf is not a readable font."_s);
    EXPECT_EQ(errorOf([&] { convert(folder(), Format::woff, std::nullopt); }).kind(), ConvertError::Kind::unreadable)
        << "a folder";
    // Nine cases leave five files because repeated names overwrite one another; an output from one
    // of the failed conversions would be an extra entry here.
    EXPECT_EQ(names(), (QStringList{u"Book.otf"_s, u"Fam.woff2"_s, u"Inter.woff"_s, u"Inter.woff2"_s, u"notes.ttf"_s}))
        << "nothing written";
}

TEST_F(FontConvertDriver, AWoff2ThatDecodesToMoreThanTheCapIsUnreadable)
{
    const QByteArray ttf = test::fontToolsFont(u"ttf"_s, {u"Plain-Regular"_s});
    ASSERT_FALSE(ttf.isEmpty());
    QByteArray bomb = encodeWOFF2(readSFNT(ttf, {}));
    // The field now claims almost 4 GiB, while the compressed data is unchanged.
    bomb.replace(16, 4, test::big32(0xFFFFFFF0));  // totalSfntSize
    EXPECT_EQ(errorOf([&] { readWOFF2(bomb, 0x00010000, u"bomb.woff2"_s); }).message(),
              u"bomb.woff2 is not a readable font."_s);
    QByteArray damaged = encodeWOFF2(readSFNT(ttf, {}));
    // The header still states the full length, and the end of the file is gone.
    damaged.truncate(damaged.size() - 20);
    EXPECT_EQ(errorOf([&] { readWOFF2(damaged, 0x00010000, u"cut.woff2"_s); }).kind(), ConvertError::Kind::unreadable);
}

TEST_F(FontConvertDriver, ACollectionBecomesAFilePerMemberNamedByPostScriptName)
{
    const QByteArray ttc = test::fontToolsFont(u"ttc"_s, {u"Family-Regular"_s, u"Family-Bold"_s, u"Family-Italic"_s});
    ASSERT_FALSE(ttc.isEmpty());
    const QUrl source = put(u"Family.ttc"_s, ttc);
    QDir().mkpath(temp.filePath(u"web"_s));
    // The outputs come in member order, not sorted by name: Regular, Bold, Italic.
    const QList<QUrl> outputs = convert(source, Format::woff2, folder(u"web"_s));
    EXPECT_EQ(outputs, (QList<QUrl>{fileURL(temp.filePath(u"web/Family-Regular.woff2"_s)),
                                    fileURL(temp.filePath(u"web/Family-Bold.woff2"_s)),
                                    fileURL(temp.filePath(u"web/Family-Italic.woff2"_s))}));
    const QList<Font> members = splitCollection(ttc, {});
    for (qsizetype index = 0; index < 3; ++index) {
        const QByteArray woff2 = bytesOf(outputs[index]);
        // Compares the sets of tags and not the table data, since WOFF2 may store tables such as
        // glyf and loca transformed and rebuild them with different bytes.
        EXPECT_EQ(test::tablesByTag(readWOFF2(woff2, u32(woff2, 4), {})).keys(),
                  test::tablesByTag(members[index]).keys());
    }
    // To desktop too: a collection is split, never refused.
    EXPECT_EQ(convert(source, Format::desktop, std::nullopt).size(), 3);
    // The WOFF2 files went to "web", so this folder has the source and the three desktop files.
    EXPECT_EQ(names(), (QStringList{u"Family-Bold.ttf"_s, u"Family-Italic.ttf"_s, u"Family-Regular.ttf"_s,
                                    u"Family.ttc"_s}));
    EXPECT_EQ(bytesOf(source), ttc);
}

TEST_F(FontConvertDriver, MembersWithoutANameAreNumberedAndRepeatedNamesCopied)
{
    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    if (sans.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    // DejaVu Sans, a member FreeType cannot read, DejaVu Sans again.
    const QByteArray nameless = writeSFNT({0x00010000, {{tag("abcd"), "wxyz"}}});
    const QUrl source = put(u"Family.ttc"_s, test::collection({sans, nameless, sans}));
    // The unreadable member is second, so it is called after the collection's base name and its
    // position counted from 1: "Family 2". The third member repeats the first one's name and
    // receives "(copy)".
    EXPECT_EQ(convert(source, Format::desktop, std::nullopt),
              (QList<QUrl>{fileURL(temp.filePath(u"source/DejaVuSans.ttf"_s)),
                           fileURL(temp.filePath(u"source/Family 2.ttf"_s)),
                           fileURL(temp.filePath(u"source/DejaVuSans (copy).ttf"_s))}));
    // Splitting the member out and writing it again gives back the same bytes.
    EXPECT_EQ(bytesOf(fileURL(temp.filePath(u"source/Family 2.ttf"_s))), nameless);
}

TEST_F(FontConvertDriver, PostScriptNamesLoseOuterFullStopsAndSeparators)
{
    struct Case {
        std::optional<QString> postScriptName;
        QString base;
    };
    // Slashes and colons become hyphens, and full stops go from both ends but stay inside, as in
    // "Two..Dots". When nothing is left, as with "...", the collection's name and the member
    // number 3 take over, just as for a member that has no name.
    const Case cases[] = {
        {u".Hidden/Name:One."_s, u"Hidden-Name-One"_s},
        {u"..Two..Dots.."_s, u"Two..Dots"_s},
        {u"Plain-Bold"_s, u"Plain-Bold"_s},
        {u"..."_s, u"Family 3"_s},
        {u""_s, u"Family 3"_s},
        {std::nullopt, u"Family 3"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(memberBaseName(c.postScriptName, u"Family"_s, 3), c.base) << c.postScriptName.value_or(u"-"_s).toStdString();

    // End to end: the name as FreeType gives it.
    const QByteArray ttc = test::fontToolsFont(u"ttc"_s, {u".Hidden:Name:One."_s, u"Other-Regular"_s});
    ASSERT_FALSE(ttc.isEmpty());
    const QList<QUrl> outputs = convert(put(u"Family.ttc"_s, ttc), Format::woff, std::nullopt);
    ASSERT_EQ(outputs.size(), 2);
    EXPECT_EQ(outputs[0], fileURL(temp.filePath(u"source/Hidden-Name-One.woff"_s)));
}

TEST_F(FontConvertDriver, AMemberThatFailsAfterOthersWereWrittenReportsThem)
{
    const QByteArray sans = test::dejavu("DejaVuSans.ttf");
    if (sans.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    // The second member lists 4096 tables: split, but never written.
    QByteArray many = test::big32(0x00010000) + test::big16(4096) + QByteArray(6, '\0');
    // The records have distinct tags, 1 to 4096, and zero length, so neither a duplicate nor a
    // table out of bounds stops the split. 4096 is the first count for which the sfnt searchRange,
    // 16 × 4096 = 65536, no longer fits its 16 bits.
    for (std::uint32_t index = 0; index < 4096; ++index)
        many += test::big32(index + 1) + test::big32(0) + test::big32(0) + test::big32(0);
    const QUrl source = put(u"Family.ttc"_s, test::collection({sans, many}));
    try {
        convert(source, Format::woff, std::nullopt);
        FAIL() << "converted";
    } catch (const Partial& partial) {
        // Partial carries the files finished before the failure along with the error that ended
        // the run, whose message names the collection and not the member.
        EXPECT_EQ(partial.written(), QList<QUrl>{fileURL(temp.filePath(u"source/DejaVuSans.woff"_s))});
        EXPECT_EQ(partial.message(), u"Family.ttc: too many tables"_s);
        EXPECT_EQ(partial.error().kind(), ConvertError::Kind::failed);
    }
    // The first member's file stays on disk, and the failed one leaves nothing in the listing.
    EXPECT_EQ(names(), (QStringList{u"DejaVuSans.woff"_s, u"Family.ttc"_s}));

    // Failing at the first member throws the plain error.
    const QUrl first = put(u"First.ttc"_s, test::collection({many, sans}));
    // Here the bad member comes first, so there is no earlier output to report.
    EXPECT_EQ(errorOf([&] { convert(first, Format::woff, std::nullopt); }).message(), u"First.ttc: too many tables"_s);
}

TEST_F(FontConvertDriver, AFolderThatCannotBeWrittenIsAFailedWriteNamingTheSource)
{
    const QByteArray ttf = test::fontToolsFont(u"ttf"_s, {u"Plain-Regular"_s});
    ASSERT_FALSE(ttf.isEmpty());
    const QUrl source = put(u"A.ttf"_s, ttf);
    // "missing" is never created, and the conversion is expected to fail instead of making it.
    const ConvertError error =
        errorOf([&] { convertFile(source, Format::woff, fileURL(temp.filePath(u"missing"_s))); });
    EXPECT_EQ(error.kind(), ConvertError::Kind::failed);
    // The rest of the message is not compared, because it depends on the platform.
    EXPECT_TRUE(error.message().startsWith(u"A.ttf: "_s)) << error.message().toStdString();
    // "A.ttf: " is 7 characters long, so a longer message means that a reason follows it.
    EXPECT_GT(error.message().size(), 7);
}

} // namespace
} // namespace tarnwick::FontConvert
