/*
 * Checks how a tool's page takes dragged files, and that an action tied to a widget's first
 * appearance runs once. For drops, make() sets up a tool, a page and the drop target between them;
 * enter() and dropOn() feed events to the page and return whether they were accepted. The tests
 * then read the tool's sources, pair and revision to see what the drop did, and the reports to see
 * when the page counted as targeted. make() has to run before any event is sent.
 */
#include "ui/tools/ToolDrop.h"

#include "core/panes/ToolTab.h"
#include "support/TempFolder.h"
#include "ui/kit/FirstAppear.h"
#include "ui/tools/ToolDropOverlay.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = ToolTab::Kind;

// A tool's page taking drags as the window system delivers them.
class ToolDropTest : public testing::Test {
protected:
    // Creates the file on disk before giving its URL, so the drops carry files that exist.
    QUrl file(const QString& name)
    {
        temp.file(name, "x");
        return QUrl::fromLocalFile(temp / name);
    }
    // May be called again within a test to start over with a new tool and page. The reports are
    // not cleared, so they add up over all calls. For a kind that takes no drops, install()
    // answers null and drop must not be used.
    void make(Kind kind, const QList<QUrl>& sources = {})
    {
        tool = std::make_unique<ToolTab>(kind, sources);
        page = std::make_unique<QWidget>();
        page->resize(400, 300);
        drop = ToolDrop::install(*page, *tool, [this](bool targeted) { reports.append(targeted); });
    }
    static std::unique_ptr<QMimeData> carrying(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }
    // A drag entering the page; whether the page took it.
    bool enter(const QMimeData& data)
    {
        QDragEnterEvent event(QPoint(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out refused, so a true result can only come from the page's own
        // handling.
        event.ignore();
        QApplication::sendEvent(page.get(), &event);
        return event.isAccepted();
    }
    // A drop on the page. The application delivers a drop only to the
    // target of the drag under way, which a test has none of, so the drop
    // goes to the page's drop target as the application would hand it on.
    bool dropOn(const QMimeData& data)
    {
        QDropEvent event(QPointF(200, 150), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        // The call goes through QObject, where eventFilter() is public; being virtual, it still
        // reaches the override in ToolDrop.
        static_cast<QObject*>(drop)->eventFilter(page.get(), &event);
        return event.isAccepted();
    }

    test::TempFolder temp;
    std::unique_ptr<ToolTab> tool;
    std::unique_ptr<QWidget> page;
    ToolDrop* drop = nullptr;
    // The values handed to the callback given to install(), in order: true when a drag begins to
    // target the page, false when it ends.
    QList<bool> reports;
};

TEST_F(ToolDropTest, KindsThatTakeNoDropsAreNoTargetAndShowNoHint)
{
    // The target, the widget's own drop flag and the overlay's hint must agree for each kind. A
    // hint without a target would invite a drop that goes nowhere.
    for (const Kind kind : Kind::allCases) {
        SCOPED_TRACE(kind.rawValue().toStdString());
        make(kind);
        EXPECT_EQ(drop != nullptr, kind.acceptsDrops());
        EXPECT_EQ(page->acceptDrops(), kind.acceptsDrops());
        EXPECT_EQ(ToolDropOverlay::hint(kind).has_value(), kind.acceptsDrops());
    }
    // The loop compares against acceptsDrops() itself, so fixed kinds are named here to pin its
    // answers.
    EXPECT_FALSE(Kind(Kind::brandGuardian).acceptsDrops());
    EXPECT_FALSE(Kind(Kind::editImage).acceptsDrops());
    EXPECT_EQ(ToolDropOverlay::hint(Kind::compareFiles), u"Drop two files to compare"_s);
    EXPECT_EQ(ToolDropOverlay::hint(Kind::visualDiff), u"Drop two files to compare"_s);
    EXPECT_EQ(ToolDropOverlay::hint(Kind::hexViewer), u"Drop to add files"_s);
}

TEST_F(ToolDropTest, AFileDragTargetsThePageUntilItLeaves)
{
    make(Kind::checksum);
    const auto data = carrying({file(u"a.bin"_s)});
    EXPECT_TRUE(enter(*data));
    EXPECT_TRUE(drop->targeted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(page.get(), &leave);
    EXPECT_FALSE(drop->targeted());
    // Exactly one report for each change, with no repeats.
    EXPECT_EQ(reports, (QList<bool>{true, false}));
}

TEST_F(ToolDropTest, WebLinksAreRefusedOnEveryTab)
{
    for (const Kind kind : {Kind::checksum, Kind::compareFiles, Kind::convert}) {
        make(kind);
        const auto data = carrying({QUrl(u"https://example.com/a.png"_s), QUrl(u"ftp://host/b.png"_s)});
        EXPECT_FALSE(enter(*data));
        // The drop is tried even though the drag was refused, since the drop has to check the URLs
        // for itself.
        EXPECT_FALSE(dropOn(*data));
        EXPECT_TRUE(tool->sources().isEmpty());
        EXPECT_EQ(tool->revision(), 0);
        // Still empty on the third pass, although the list is never cleared: a refused drag does
        // not report at all.
        EXPECT_TRUE(reports.isEmpty());
    }
    // Mixed with a file, only the file is taken.
    make(Kind::checksum);
    const QUrl kept = file(u"kept.bin"_s);
    EXPECT_TRUE(dropOn(*carrying({QUrl(u"https://example.com/a"_s), kept})));
    EXPECT_EQ(tool->sources(), QList<QUrl>{kept});
}

TEST_F(ToolDropTest, OneFileDroppedOnAComparisonBecomesItsSecondFile)
{
    const QUrl a = file(u"a.txt"_s), b = file(u"b.txt"_s), c = file(u"c.txt"_s);
    make(Kind::compareFiles, {a, b});
    tool->setPair(std::pair{a, b});
    EXPECT_TRUE(dropOn(*carrying({c})));
    // The first file stays and the second gives way: (a, b) with c dropped becomes (a, c). The
    // sources follow the pair, so b is gone from both.
    EXPECT_EQ(tool->pair(), (std::pair{a, c}));
    EXPECT_EQ(tool->sources(), (QList<QUrl>{a, c}));
    EXPECT_EQ(tool->revision(), 1);
    EXPECT_FALSE(drop->targeted());
}

TEST_F(ToolDropTest, ConvertRefusesFilesItHoldsAlready)
{
    const QUrl a = file(u"a.png"_s), b = file(u"b.png"_s);
    make(Kind::convert, {a});
    // Entering is accepted for any file; whether the tool holds it already is decided only at the
    // drop.
    EXPECT_TRUE(enter(*carrying({a})));
    EXPECT_FALSE(dropOn(*carrying({a})));
    EXPECT_EQ(tool->sources(), QList<QUrl>{a});
    // A mixed drop is accepted for its new part: a is skipped, b is appended, and a does not
    // appear twice.
    EXPECT_TRUE(dropOn(*carrying({a, b})));
    EXPECT_EQ(tool->sources(), (QList<QUrl>{a, b}));
    EXPECT_EQ(tool->revision(), 0) << "convert keeps its view";
}

TEST(FirstAppearTest, TheActionRunsOncePerWidget)
{
    int runs = 0;
    QWidget window;
    auto* view = new QWidget(&window);
    onFirstAppear(*view, [&] { ++runs; });
    EXPECT_EQ(runs, 0) << "not before it is shown";
    // Showing the window shows its child too, and that counts as the first appearance.
    window.show();
    EXPECT_EQ(runs, 1);
    view->hide();
    view->show();
    window.hide();
    window.show();
    // Neither hiding the view nor hiding its window starts the count again.
    EXPECT_EQ(runs, 1);

    // A rebuilt view is a new widget and runs its own.
    delete view;
    // A child created while its window is on screen stays hidden until show() is called, so the
    // action waits for it.
    auto* rebuilt = new QWidget(&window);
    onFirstAppear(*rebuilt, [&] { ++runs; });
    rebuilt->show();
    EXPECT_EQ(runs, 2);
    // Given while on screen, it runs at once, and only then.
    onFirstAppear(*rebuilt, [&] { ++runs; });
    EXPECT_EQ(runs, 3);
    // The widget now has two actions, both spent, so hiding and showing it leaves the count at 3.
    rebuilt->hide();
    rebuilt->show();
    EXPECT_EQ(runs, 3);
}

} // namespace
} // namespace tarnwick
