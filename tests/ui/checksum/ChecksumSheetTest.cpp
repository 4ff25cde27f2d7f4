#include "ui/checksum/ChecksumSheet.h"

#include "core/panes/PaneModel.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "support/HeldCall.h"
#include "ui/PaneFixture.h"
#include "ui/checksum/ChecksumSheetModel.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

const QString kAbcSha256 = u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s;

class ChecksumSheetTest : public test::PaneWidgetTest {
protected:
    ChecksumSheet& open(const QStringList& names)
    {
        for (const QString& name : names)
            temp.file(u"w/"_s + name, "abc");
        temp.folder(u"w"_s);
        list(PaneSide::left, u"w"_s, names);
        state().setActiveSide(PaneSide::left);
        host = std::make_unique<QWidget>();
        ViewEnvironment::set<SheetDismissKey>(*host, [this] { ++dismissed; });
        auto* sheet = new ChecksumSheet(state(), nullptr, host.get());
        (new QVBoxLayout(host.get()))->addWidget(sheet);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get(), int(test::kEventWait.count())));
        // The first run starts once the sheet appears: waiting only for it
        // not to run could end before it began.
        EXPECT_TRUE(test::spinUntil(
            [&] { return !sheet->model().running() && sheet->model().results().size() == names.size(); }));
        return *sheet;
    }

    std::unique_ptr<QWidget> host;
    int dismissed = 0;
};

TEST_F(ChecksumSheetTest, TheListGrowsByTwentyTwoPointsAFileUpTo260)
{
    const struct {
        int files;
        int height;
    } table[] = {{0, 16}, {1, 38}, {11, 258}, {12, 260}, {40, 260}};
    for (const auto& row : table)
        EXPECT_EQ(ChecksumSheet::listHeight(row.files), row.height) << row.files;

    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(u"f%1.txt"_s.arg(i, 2, 10, QChar(u'0')));
    ChecksumSheet& sheet = open(twelve);
    EXPECT_EQ(sheet.list().height(), 260);
    EXPECT_EQ(sheet.model().results().size(), 12);
}

TEST_F(ChecksumSheetTest, AWeakChoiceWarnsAndThePastedDigestIsJudgedWhole)
{
    ChecksumSheet& sheet = open({u"report.pdf"_s});
    EXPECT_EQ(sheet.saveButton().text(), u"Save .sha256 File"_s);
    EXPECT_TRUE(sheet.saveButton().isEnabled());
    EXPECT_FALSE(sheet.stopButton().isVisible());
    EXPECT_FALSE(sheet.weakNote().isVisible());
    EXPECT_FALSE(sheet.verdict().isVisible());

    QTest::keyClicks(&sheet.verifyField(), kAbcSha256.toUpper());
    EXPECT_TRUE(sheet.verdict().isVisible());
    EXPECT_TRUE(sheet.verdict().text().endsWith(u"Match"_s)) << sheet.verdict().text().toStdString();
    QTest::keyClicks(&sheet.verifyField(), u"  report.pdf"_s);
    EXPECT_TRUE(sheet.verdict().text().endsWith(u"No match"_s)) << sheet.verdict().text().toStdString();

    // The new job's read is held, so the sheet is seen while it hashes.
    test::HeldCall held(FileSystemFaults::Call::read, temp / u"w/report.pdf"_s, 1);
    sheet.model().setAlgorithm(Checksum::Algorithm::md5);
    EXPECT_FALSE(sheet.picker().isEnabled());
    EXPECT_TRUE(sheet.weakNote().isVisible());
    EXPECT_TRUE(sheet.weakNote().text().startsWith(u"MD5 is fine for matching"_s));
    EXPECT_EQ(sheet.saveButton().text(), u"Save .md5 File"_s);
    EXPECT_FALSE(sheet.saveButton().isEnabled());
    held.release();
    EXPECT_TRUE(test::spinUntil([&] { return !sheet.model().running(); }));
    EXPECT_TRUE(sheet.picker().isEnabled());
    EXPECT_EQ(sheet.model().results().value(url(u"w/report.pdf"_s)), u"900150983cd24fb0d6963f7d28e17f72"_s);
}

TEST_F(ChecksumSheetTest, CloseStopsTheJobAndDismisses)
{
    ChecksumSheet& sheet = open({u"a.txt"_s, u"b.txt"_s});
    // The first file's read is held until Close has come.
    test::HeldCall held(FileSystemFaults::Call::read, temp / u"w/a.txt"_s, 1);
    sheet.model().restart();
    ASSERT_TRUE(sheet.model().running());
    EXPECT_TRUE(sheet.stopButton().isVisible());
    sheet.closeButton().click();
    EXPECT_EQ(dismissed, 1);
    held.release();
    EXPECT_TRUE(test::spinUntil([&] { return !sheet.model().running(); }));
    // The first file was being read when Close came: nothing after it ran.
    EXPECT_LE(sheet.model().results().size(), 1);
}

TEST_F(ChecksumSheetTest, TheCopyButtonDrawsTheCopySymbolAndCopiesTheDigestAlone)
{
    ChecksumSheet& sheet = open({u"a.txt"_s});
    auto* copy = sheet.row(0)->findChild<QToolButton*>();
    ASSERT_NE(copy, nullptr);
    // A line added to the shown list is shown once the event loop turns,
    // which a job that ended at once has not waited for.
    ASSERT_TRUE(test::spinUntil([&] { return copy->isVisible(); }));
    // What the button draws of its own, on a clear ground, is the catalogue's
    // copy symbol in the dim text colour, centred, and nothing else: no
    // character standing in for it, which a font without it draws as a box.
    QImage drawn(copy->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    copy->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage expected(copy->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter painter(&expected);
        const double side = 10;
        SymbolCatalog::paint(painter, QRectF((copy->width() - side) / 2, (copy->height() - side) / 2, side, side),
                             u"doc.on.doc"_s, Theme::textDim().resolve());
    }
    ASSERT_FALSE(SymbolCatalog::icon(u"doc.on.doc"_s).isNull()) << "the desktop's icon theme has no copy symbol";
    EXPECT_EQ(drawn, expected);

    QGuiApplication::clipboard()->setText(u"before"_s);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kAbcSha256);
}

} // namespace
} // namespace tarnwick
