/*
 * Checks the read-only hex viewer as a sheet and with a tool tab behind it, over a file of 1000
 * known bytes and an empty one. The open helpers list the folder, put the viewer into the window
 * and wait until its model has finished loading. The tests then compare the text lines, labels and
 * buttons with numbers worked out from the byte pattern. Loading and searching go on after the
 * call that starts them, so settled has to come before each look at a result.
 */
#include "ui/tools/HexViewerSheet.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "files/hexdump/HexViewerModel.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/tools/ToolTabContent.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class HexViewerSheetTest : public test::PaneWidgetTest {
protected:
    void SetUp() override
    {
        ViewEnvironment::set<SheetDismissKey>(window, [this] { ++dismissed; });
        new QVBoxLayout(&window);
        // Without margins the viewer gets the full window width, on which the widths in the tab
        // test are reckoned.
        window.layout()->setContentsMargins(0, 0, 0, 0);
        QByteArray bytes(1000, Qt::Uninitialized);
        // The first 16 bytes equal their own offset, the others run through the alphabet by
        // offset: byte 16 is 'Q', byte 26 is 'A'. The loop writes every byte, so none stays
        // uninitialized.
        for (int at = 0; at < bytes.size(); ++at)
            bytes[at] = char(at < 16 ? at : 'A' + at % 26);
        temp.file(u"v/small.bin"_s, bytes);
        temp.file(u"v/empty.bin"_s);
    }

    // The first name selected is the file shown. The window's layout takes the viewer as a child,
    // so the window destroys it.
    HexViewerSheet& openSheet(const QStringList& selected)
    {
        list(PaneSide::left, u"v"_s, selected);
        auto* made = new HexViewerSheet(state(), nullptr);
        window.layout()->addWidget(made);
        showWindow(760, 640);
        EXPECT_TRUE(settled(*made));
        return *made;
    }

    HexViewerSheet& openTab(const QStringList& files, int width)
    {
        list(PaneSide::left, u"v"_s);
        QList<QUrl> sources;
        for (const QString& name : files)
            sources.append(url(u"v/"_s + name));
        EXPECT_TRUE(state().toolTabs().openToolTab(ToolTab::Kind::hexViewer, sources, PaneSide::left));
        tool = state().pane(PaneSide::left).activeTab()->toolTab().get();
        // Built directly on the tab's tool rather than through the tab's view, so the test alone
        // decides the width.
        auto* made = new HexViewerSheet(state(), tool);
        window.layout()->addWidget(made);
        showWindow(width, 700);
        EXPECT_TRUE(settled(*made));
        return *made;
    }

    // Asking for the file as well covers the time before loading has begun, when nothing is
    // loading or searching but there is nothing to show either.
    static bool settled(const HexViewerSheet& sheet)
    {
        return test::spinUntil([&] {
            settle();
            return !sheet.model().loading() && !sheet.model().searching() && sheet.model().file();
        });
    }
    static QString line(const HexViewerSheet& sheet, int index)
    {
        return sheet.dump().document()->findBlockByNumber(index).text();
    }

    ToolTab* tool = nullptr;
    int dismissed = 0;
};

TEST_F(HexViewerSheetTest, TheSheetShowsTheFirstSelectedFileAsSixteenByteLinesBeforeItsWidthIsKnown)
{
    HexViewerSheet& shown = openSheet({u"small.bin"_s});
    EXPECT_EQ(shown.width(), HexViewerSheet::kSheetWidth);
    EXPECT_EQ(shown.dump().height(), HexViewerSheet::kSheetDumpHeight);
    ASSERT_NE(shown.title(), nullptr);
    EXPECT_EQ(shown.title()->text(), u"Hex Viewer"_s);
    EXPECT_EQ(shown.fileName().text(), u"small.bin"_s);
    EXPECT_EQ(shown.sizeLabel().text(), u"1 KB · 1000 bytes"_s);
    EXPECT_EQ(shown.message().text(), u"Read-only · showing 1000 bytes at 0"_s);
    EXPECT_EQ(shown.offsetField().text(), u"0x0"_s);
    // 720 less the padding is no room for 32 bytes at 11 points.
    const int perLine = shown.bytesPerLine();
    EXPECT_EQ(perLine, HexDump::bytesPerLine(shown.dumpWidth(), HexViewerSheet::digitWidth(), 44));
    // The division rounds up so that a short last line counts: with 16 bytes per line, 1015 / 16
    // gives 63 lines.
    EXPECT_EQ(shown.dump().document()->blockCount(), (1000 + perLine - 1) / perLine);
    // The width of a digit depends on the font at hand, so the literal line is compared only when
    // 16 bytes fit.
    if (perLine == 16) {
        EXPECT_EQ(line(shown, 0), u"00000000  00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  ················"_s);
    }
    // The last line is short; its characters stay under the others.
    const QString last = line(shown, shown.dump().document()->blockCount() - 1);
    // Two digits and a space for each byte, less the last space, plus one more space between
    // groups of eight: 47 + 1 = 48 for 16 bytes.
    const int hexWidth = 3 * perLine - 1 + (perLine / 8 - 1);
    EXPECT_EQ(line(shown, 0).size(), 12 + hexWidth + perLine);
    // The hex part is padded to its full width and only the characters are fewer: at 16 per line
    // the last line holds 8 bytes and has 12 + 48 + 8 = 68 characters.
    EXPECT_EQ(last.size(), 12 + hexWidth + (1000 % perLine == 0 ? perLine : 1000 % perLine));
    EXPECT_FALSE(shown.previousButton().isEnabled());
    // All 1000 bytes fit on one page, so there is no page to turn to in either direction.
    EXPECT_FALSE(shown.nextPageButton().isEnabled());
    EXPECT_FALSE(shown.findButton().isEnabled());

    shown.closeButton().click();
    EXPECT_EQ(dismissed, 1);
    QTest::keyClick(&shown.offsetField(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 2);
}

TEST_F(HexViewerSheetTest, TheFieldsGoAndSearchOnReturn)
{
    HexViewerSheet& shown = openSheet({u"small.bin"_s});
    shown.offsetField().selectAll();
    QTest::keyClicks(&shown.offsetField(), u"500"_s);
    QTest::keyClick(&shown.offsetField(), Qt::Key_Return);
    ASSERT_TRUE(settled(shown));
    // The entry is read as decimal and taken down to the start of its line: 31 * 16 = 496, which
    // is 0x1f0.
    EXPECT_EQ(shown.offsetField().text(), u"0x1f0"_s);
    EXPECT_TRUE(line(shown, 0).startsWith(u"000001f0  "_s));
    EXPECT_TRUE(shown.previousButton().isEnabled());

    QTest::keyClicks(&shown.findField(), u"ABC"_s);
    EXPECT_TRUE(shown.findButton().isEnabled());
    QTest::keyClick(&shown.findField(), Qt::Key_Return);
    ASSERT_TRUE(settled(shown));
    // 'A' + at % 26 is "ABC" at 520 first after 496.
    EXPECT_EQ(shown.message().text(), u"Found at 0x208 (520)"_s);
    // The page begins with the line that holds the match, not with the match itself: 520 goes down
    // to 512.
    EXPECT_EQ(shown.offsetField().text(), u"0x200"_s);
}

TEST_F(HexViewerSheetTest, InAToolTabTheLinesGrowWithTheWidthAndTheDumpTakesTheHeight)
{
    const double digit = HexViewerSheet::digitWidth();
    // Each width is a number of digits plus the margin of 44. The first two rows have 40 pixels to
    // spare; the third is 60 narrower than the second, too little for 32 bytes.
    const struct {
        int width;
        int perLine;
    } table[] = {
        {int(204 * digit + 44 + 40), 48},
        {int(138 * digit + 44 + 40), 32},
        {int(138 * digit + 44 - 20), 16},
    };
    HexViewerSheet& shown = openTab({u"small.bin"_s}, table[0].width);
    EXPECT_EQ(shown.title(), nullptr);
    EXPECT_GT(shown.dump().height(), HexViewerSheet::kSheetDumpHeight);
    for (const auto& row : table) {
        SCOPED_TRACE(row.width);
        window.resize(row.width, 700);
        EXPECT_TRUE(test::spinUntil([&] {
            settle();
            return shown.bytesPerLine() == row.perLine;
        })) << shown.dumpWidth();
        EXPECT_EQ(shown.bytesPerLine(), HexDump::bytesPerLine(shown.dumpWidth(), digit, HexViewerModel::kMargin));
        // The second line's offset equals the bytes per line, so 48 must read 00000030 and 16 must
        // read 00000010.
        EXPECT_EQ(line(shown, 1).left(8), QStringLiteral("%1").arg(row.perLine, 8, 16, QLatin1Char('0')));
    }
    // In a window this low the dump may shrink, but not below its least height.
    window.resize(table[2].width, 260);
    settle();
    EXPECT_GE(shown.dump().height(), HexViewerSheet::kLeastDumpHeight);
}

TEST_F(HexViewerSheetTest, AnEmptyFileDisablesBothPageButtons)
{
    // An empty file still counts as loaded, otherwise settled would never be true; with no bytes
    // before or after, both page buttons stay off.
    HexViewerSheet& shown = openSheet({u"empty.bin"_s});
    EXPECT_EQ(shown.message().text(), u"Read-only · showing 0 bytes at 0"_s);
    EXPECT_EQ(shown.sizeLabel().text(), u"0 B · 0 bytes"_s);
    EXPECT_FALSE(shown.previousButton().isEnabled());
    EXPECT_FALSE(shown.nextPageButton().isEnabled());
    EXPECT_TRUE(shown.dump().toPlainText().isEmpty());
}

// Asks only whether the viewer is registered in both places; no widget is built here.
TEST_F(HexViewerSheetTest, TheRouterAndTheToolTabBuildTheViewer)
{
    EXPECT_TRUE(ToolViews::available(SheetKind::hexViewer));
    EXPECT_TRUE(ToolTabContent::hasBody(ToolTab::Kind::hexViewer));
}

} // namespace
} // namespace tarnwick
