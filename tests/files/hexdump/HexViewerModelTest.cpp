/*
 * Checks how the hex viewer's model pages through a file, splits a page into lines, reads typed
 * offsets and searches for bytes. The tests open real files in a model and wait on the event loop,
 * because loading and searching finish after the call that starts them. State is read once both
 * are done, save where a test holds a read to look at a search midway. Typed offsets and matches
 * are rounded down to a multiple of 16, which explains many of the expected numbers.
 */
#include "files/hexdump/HexViewerModel.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "support/RefusedReads.h"
#include "support/TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class HexViewerModelTest : public test::TempFolderTest {
protected:
    // `size` bytes counting up from 0, with `inserts` written over them.
    QString made(const QString& name, qint64 size, const QList<std::pair<qint64, QByteArray>>& inserts = {})
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // 251 is prime, so the pattern does not line up with lines of 16 or pages of 4096 bytes,
        // and a page read from the wrong place shows other bytes: offset 4096 holds 80, not 0.
        for (qint64 at = 0; at < size; ++at)
            bytes[at] = char(at % 251);
        for (const auto& [at, insert] : inserts)
            bytes.replace(at, insert.size(), insert);
        return temp.file(name, bytes);
    }

    // A model open on the sources, its first page in.
    std::unique_ptr<HexViewerModel> opened(const QList<QUrl>& sources)
    {
        auto model = std::make_unique<HexViewerModel>();
        model->open(sources);
        EXPECT_TRUE(settled(*model));
        return model;
    }
    std::unique_ptr<HexViewerModel> opened(const QString& path) { return opened(QList<QUrl>{fileURL(path)}); }

    static bool settled(const HexViewerModel& model)
    {
        // A found match also moves the page, so waiting for the search alone could read the model
        // before the new page is in.
        return test::spinUntil([&] { return !model.loading() && !model.searching(); });
    }
    static void go(HexViewerModel& model, const QString& text)
    {
        model.setOffsetText(text);
        model.goToOffset();
        EXPECT_TRUE(settled(model));
    }
    static void find(HexViewerModel& model, const QString& query)
    {
        model.setQuery(query);
        model.findNext();
        EXPECT_TRUE(settled(model));
    }
};

TEST_F(HexViewerModelTest, AnEmptyFileShowsNoBytesAtZeroAndNoPaging)
{
    const auto model = opened(temp.file(u"empty.bin"_s));
    EXPECT_EQ(model->file(), fileURL(temp / u"empty.bin"_s));
    EXPECT_EQ(model->message(), u"Read-only · showing 0 bytes at 0"_s);
    EXPECT_EQ(model->sizeText(), u"0 B · 0 bytes"_s);
    EXPECT_EQ(model->offsetText(), u"0x0"_s);
    EXPECT_FALSE(model->canGoBack());
    EXPECT_FALSE(model->canGoForward());
    EXPECT_TRUE(model->lines(1000, 7).isEmpty());
}

TEST_F(HexViewerModelTest, AnOffsetPastTheEndShowsTheLastLine)
{
    const auto model = opened(made(u"small.bin"_s, 1000));
    EXPECT_EQ(model->sizeText(), u"1 KB · 1000 bytes"_s);
    EXPECT_EQ(model->page().size(), 1000);
    EXPECT_FALSE(model->canGoForward());
    go(*model, u"0x100000"_s);
    // The last byte is at 999, and 999 rounded down to 16 is 992 or 0x3e0, which leaves 8 bytes
    // for the page.
    EXPECT_EQ(model->offset(), 992);
    EXPECT_EQ(model->offsetText(), u"0x3e0"_s);
    EXPECT_EQ(model->page().size(), 8);
    EXPECT_EQ(model->message(), u"Read-only · showing 8 bytes at 992"_s);
    EXPECT_FALSE(model->canGoForward());
    EXPECT_TRUE(model->canGoBack());
    model->previousPage();
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->offset(), 0);
}

TEST_F(HexViewerModelTest, GoToReadsDecimalHexAndSignsAndIgnoresTheUnreadable)
{
    const auto model = opened(made(u"small.bin"_s, 1000));
    // The rows share one model, so their order matters: 500 and hex 1f4 both land on 496, ff (255)
    // lands on 240, and the unreadable texts after it must leave 240 in place. A readable text is
    // replaced by the offset reached, an unreadable one stays as typed.
    const struct {
        QString text;
        qint64 offset;
        QString shown;
    } table[] = {
        {u"500"_s, 496, u"0x1f0"_s},      {u"1f4"_s, 496, u"0x1f0"_s}, {u" 0X20 "_s, 32, u"0x20"_s},
        {u"-20"_s, 0, u"0x0"_s},          {u"ff"_s, 240, u"0xf0"_s},   {u"0x"_s, 240, u"0x"_s},
        {u"zz"_s, 240, u"zz"_s},          {u""_s, 240, u""_s},
    };
    for (const auto& row : table) {
        go(*model, row.text);
        EXPECT_EQ(model->offset(), row.offset) << row.text.toStdString();
        EXPECT_EQ(model->offsetText(), row.shown) << row.text.toStdString();
    }
}

TEST_F(HexViewerModelTest, PagesGoByFourKibibytesAndNotBelowZero)
{
    const auto model = opened(made(u"big.bin"_s, 9 << 20));
    // 4112 - 4096 gives 16, 4096 gives 0, and 96 would fall below zero and stops at 0. The last
    // row leaves the model at 0, where the step forward below starts.
    for (const auto& [from, back] : {std::pair<QString, qint64>{u"4112"_s, 16}, {u"4096"_s, 0}, {u"96"_s, 0}}) {
        go(*model, from);
        model->previousPage();
        ASSERT_TRUE(settled(*model));
        EXPECT_EQ(model->offset(), back) << from.toStdString();
    }
    model->nextPage();
    ASSERT_TRUE(settled(*model));
    EXPECT_EQ(model->offset(), 4096);
    EXPECT_EQ(model->page().size(), 4096);
    EXPECT_EQ(model->page()[0], char(4096 % 251));
}

TEST_F(HexViewerModelTest, LinesHold48Or32BytesOnlyWhereTheyFitElse16)
{
    const auto model = opened(made(u"small.bin"_s, 1000));
    const double digit = 7;
    // At 7 per digit, 48 bytes need 204 * 7 + 44 = 1472 and 32 bytes need 138 * 7 + 44 = 1010; one
    // less drops to the next smaller count. 16 is the floor, even at width 0.
    const struct {
        double width;
        int perLine;
    } table[] = {{204 * digit + 44, 48}, {204 * digit + 43, 32}, {138 * digit + 44, 32}, {138 * digit + 43, 16}, {0, 16}};
    for (const auto& row : table) {
        const QList<HexDump::Line> lines = model->lines(row.width, digit);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first().bytes.size(), row.perLine) << row.width;
        // Rounded up for a partial last line: 1000 bytes make 21 lines of 48, 32 of 32 or 63 of
        // 16.
        EXPECT_EQ(lines.size(), (1000 + row.perLine - 1) / row.perLine) << row.width;
    }
    const HexDump::Line first = model->lines(0, digit).first();
    EXPECT_EQ(HexDump::hexText(first.bytes), u"00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f"_s);
    EXPECT_EQ(model->lines(0, digit)[2].offset, 32);
}

TEST_F(HexViewerModelTest, ASearchFindsAMatchAcrossTheFourMebibyteBorderAndMovesThere)
{
    // The match starts two bytes before 4 MiB and ends two bytes after it. Rounded down, the page
    // starts at 0x3ffff0, so the match sits 14 bytes into it.
    const qint64 border = qint64(4) << 20;
    const auto model = opened(made(u"big.bin"_s, 9 << 20, {{border - 2, "\xde\xad\xbe\xef"}}));
    find(*model, u"Dead Beef"_s);
    EXPECT_EQ(model->message(), u"Found at 0x3ffffe (%1)"_s.arg(border - 2));
    EXPECT_EQ(model->offset(), border - 16);
    EXPECT_EQ(model->offsetText(), u"0x3ffff0"_s);
    EXPECT_EQ(model->page().mid(14, 4), QByteArray("\xde\xad\xbe\xef"));
    // The next search starts one byte into this page: the match is after it.
    find(*model, u"de ad be ef"_s);
    EXPECT_EQ(model->message(), u"Found at 0x3ffffe (%1)"_s.arg(border - 2));
    find(*model, u"ca fe ba be"_s);
    EXPECT_EQ(model->message(), u"Not found after %1"_s.arg(border - 15));
    EXPECT_EQ(model->offset(), border - 16);
}

TEST_F(HexViewerModelTest, AMatchAtTheFirstByteIsNeverFoundAndOneAtTheSecondIs)
{
    const auto model = opened(temp.file(u"mz.bin"_s, "MZMZ"));
    // The search starts one byte after the page's offset, so from 0 it passes over the match at 0
    // and takes the one at 2.
    find(*model, u"MZ"_s);
    EXPECT_EQ(model->message(), u"Found at 0x2 (2)"_s);
    const auto other = opened(temp.file(u"at1.bin"_s, "xMZ"));
    find(*other, u"4d5a"_s);
    EXPECT_EQ(other->message(), u"Found at 0x1 (1)"_s);
    const auto none = opened(temp.file(u"none.bin"_s, "MZ"));
    find(*none, u"MZ"_s);
    EXPECT_EQ(none->message(), u"Not found after 1"_s);
    EXPECT_FALSE(none->searching());
}

TEST_F(HexViewerModelTest, OfTwoSearchesOnlyTheNewestIsApplied)
{
    const QString path = made(u"big.bin"_s, 9 << 20, {{100, "NEAR"}, {qint64(8) << 20, "FAR!"}});
    const auto model = opened(path);
    // Counted from here: the first search opens (1), then its first read waits.
    test::HeldCall held(FileSystemFaults::Call::windowRead, path, 2);
    model->setQuery(u"FAR!"_s);
    model->findNext();
    ASSERT_TRUE(test::spinUntil([&] { return held.entered(); }));
    EXPECT_FALSE(model->canFind());
    model->setQuery(u"NEAR"_s);
    model->findNext();
    ASSERT_TRUE(test::spinUntil([&] { return !model->searching() && !model->loading(); }));
    EXPECT_EQ(model->message(), u"Found at 0x64 (100)"_s);
    held.release();
    // Gives the released search time to finish and deliver. A late result that was applied would
    // replace the message and move the page to 8 MiB.
    test::runEventLoop(std::chrono::milliseconds(300));
    EXPECT_EQ(model->message(), u"Found at 0x64 (100)"_s);
    EXPECT_EQ(model->offset(), 96);
}

TEST_F(HexViewerModelTest, ASearchEndingAfterTheModelIsGoneTouchesNothing)
{
    const QString path = made(u"big.bin"_s, 9 << 20);
    auto model = opened(path);
    test::HeldCall held(FileSystemFaults::Call::windowRead, path, 2);
    model->setQuery(u"nothing here"_s);
    model->findNext();
    ASSERT_TRUE(test::spinUntil([&] { return held.entered(); }));
    // The model goes while the read is still held, so the result finds no receiver. Nothing is
    // compared afterwards: the test passes if the event loop runs through without a crash.
    model.reset();
    held.release();
    test::runEventLoop(std::chrono::milliseconds(200));
}

TEST_F(HexViewerModelTest, AnUnreadableFileShowsNothingAndIsNotFound)
{
    const QString path = made(u"secret.bin"_s, 1000);
    const test::RefusedReads refused(path);
    const auto model = opened(path);
    EXPECT_EQ(model->size(), 1000);
    EXPECT_TRUE(model->page().isEmpty());
    EXPECT_EQ(model->message(), u"Read-only · showing 0 bytes at 0"_s);
    // The file does hold 00 01 again at 251, past the search's start at 1, so finding nothing
    // shows that the refused reads gave no bytes.
    find(*model, u"00 01"_s);
    EXPECT_EQ(model->message(), u"Not found after 1"_s);
}

TEST_F(HexViewerModelTest, OnlyTheFirstRegularFileIsShownAndPipesAndDevicesNeverWait)
{
    const QString fifo = temp / u"pipe"_s;
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for reading blocks until there is a writer, and /dev/zero has no end, so both
    // must be ruled out before a read.
    const auto nothing =
        opened({fileURL(fifo), fileURL(u"/dev/zero"_s), fileURL(temp.folder(u"folder"_s)), fileURL(temp / u"gone"_s)});
    EXPECT_FALSE(nothing->file());
    EXPECT_TRUE(nothing->message().isEmpty());
    EXPECT_EQ(nothing->size(), 0);
    EXPECT_FALSE(nothing->canGoForward());
    nothing->setQuery(u"x"_s);
    nothing->findNext();
    // Checked without waiting, since with no file the call must not start a search at all.
    EXPECT_FALSE(nothing->searching());

    const QString file = made(u"small.bin"_s, 1000);
    const auto model = opened({fileURL(fifo), fileURL(temp / u"folder"_s), fileURL(file)});
    EXPECT_EQ(model->file(), fileURL(file));
    EXPECT_EQ(model->page().size(), 1000);
}

} // namespace
} // namespace tarnwick
