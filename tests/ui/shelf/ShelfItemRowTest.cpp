/*
 * Drives one shelf row through the text it shows for a parked item, the buttons that appear under
 * the pointer, and what copying, removing, clicking and dragging do. Each test parks its items
 * first, then rowOf builds a new row in a shown window of its own, and hover sends that row enter
 * or leave events. Copies and removals finish after the click, so those tests spin the event loop
 * until the journal or the pocket shows the result.
 */
#include "ui/shelf/ShelfItemRow.h"

#include "core/fileops/DragTypes.h"
#include "core/files/FileFormatting.h"
#include "core/journal/OperationJournal.h"
#include "support/EventLoop.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShelfFixture.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

class ShelfItemRowTest : public test::ShelfViewTest {
protected:
    ShelfItemRow& rowOf(const QString& name)
    {
        // The old row goes before its old host. The host is the row's parent, so replacing the
        // host first would delete the row while this pointer still owned it, and the next reset
        // would delete it again.
        row.reset();
        host = std::make_unique<QWidget>();
        row = std::make_unique<ShelfItemRow>(state(), parked(name), 0, host.get());
        (new QVBoxLayout(host.get()))->addWidget(row.get());
        host->resize(316, 40);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get(), int(test::kEventWait.count())));
        return *row;
    }

    void hover(bool inside)
    {
        // The events go straight to the row, so the result does not depend on where the real
        // pointer is.
        if (inside) {
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)));
            QCoreApplication::sendEvent(row.get(), &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(row.get(), &leave);
        }
    }

    // Declared before the row, because members are destroyed in reverse order: the row must go
    // while its parent still lives.
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ShelfItemRow> row;
};

TEST_F(ShelfItemRowTest, ANoteShowsItsFirstLineAndOtherItemsTheirSize)
{
    const QString longLine = QString(100, u'w');
    struct Case {
        QString name;
        QByteArray content;
        QString shown;  // empty: the size
    };
    // Blank lines at the start are skipped and the line is trimmed; 100 letters are cut to 80 and
    // an ellipsis. Text behind 4096 line breaks is not found, so that file shows its size of 4103
    // bytes, and a .png shows its size even when its bytes read as text.
    const QList<Case> cases{
        {u"call.txt"_s, "\n\n  Call notes  \nsecond", u"Call notes"_s},
        {u"long.md"_s, longLine.toUtf8(), QString(80, u'w') + u"…"_s},
        {u"blank.txt"_s, QByteArray(4096, '\n') + "too far", {}},
        {u"photo.png"_s, "not text but a picture's bytes", {}},
    };
    for (const Case& c : cases)
        park(c.name, c.content);
    QDir(pocketPath()).mkdir(u"Folder"_s);
    state().shelf().reload();
    for (const Case& c : cases) {
        rowOf(c.name);
        EXPECT_EQ(row->nameLine().text(), c.name);
        const QString expected = c.shown.isEmpty() ? formatBytes(parked(c.name).size) : c.shown;
        EXPECT_EQ(row->detailLine().text(), expected) << c.name.toStdString();
    }
    rowOf(u"Folder"_s);
    EXPECT_EQ(row->detailLine().text(), formatBytes(parked(u"Folder"_s).size));
}

TEST_F(ShelfItemRowTest, TheButtonsShowOnlyWhileThePointerIsOver)
{
    park(u"a.txt"_s, "a");
    rowOf(u"a.txt"_s);
    EXPECT_FALSE(row->copyButton().isVisible());
    EXPECT_FALSE(row->removeButton().isVisible());
    hover(true);
    EXPECT_TRUE(row->isHovered());
    EXPECT_TRUE(row->copyButton().isVisible());
    EXPECT_TRUE(row->removeButton().isVisible());
    EXPECT_EQ(row->copyButton().toolTip(), u"Copy to current folder"_s);
    EXPECT_EQ(row->removeButton().toolTip(), u"Remove from pocket"_s);
    hover(false);
    EXPECT_FALSE(row->copyButton().isVisible());
    EXPECT_FALSE(row->removeButton().isVisible());
}

TEST_F(ShelfItemRowTest, ACopyLeavesASameNamedFileAloneAndIsRecorded)
{
    park(u"brief.txt"_s, "from the pocket");
    temp.file(u"Projects/brief.txt"_s, "already here");
    rowOf(u"brief.txt"_s);
    // Counted before the click, so the wait is for one more entry, whatever the journal already
    // holds.
    const qsizetype copies = journalCount(JournalEntry::Kind::copy);
    hover(true);
    row->copyButton().click();
    // The copy is recorded once it is whole; its file shows under its name
    // from its first byte on.
    ASSERT_TRUE(test::spinUntil([&] { return journalCount(JournalEntry::Kind::copy) == copies + 1; }));
    EXPECT_EQ(contentOf(temp / u"Projects/brief.txt"_s), QByteArray("already here"));
    EXPECT_EQ(contentOf(temp / u"Projects/brief (copy).txt"_s), QByteArray("from the pocket"));
    EXPECT_TRUE(inPocket(u"brief.txt"_s));
}

TEST_F(ShelfItemRowTest, RemoveDeletesThePocketCopyForGood)
{
    park(u"brief.txt"_s, "brief");
    rowOf(u"brief.txt"_s);
    hover(true);
    row->removeButton().click();
    EXPECT_TRUE(test::spinUntil([&] { return !inPocket(u"brief.txt"_s); }));
    EXPECT_FALSE(QFile::exists(pocketPath() + u"/brief.txt"_s));
    // Together with the missing file above, an empty Trash shows that the item was deleted and not
    // moved there.
    EXPECT_EQ(trashed(), QStringList());
}

TEST_F(ShelfItemRowTest, AClickOnTheEmptyMiddleOpensButAButtonDoesNot)
{
    park(u"brief.txt"_s, "brief");
    rowOf(u"brief.txt"_s);
    QSignalSpy opened(row.get(), &ShelfItemRow::opened);
    hover(true);
    // A child widget at this point could take the click itself, so the test first makes sure that
    // the row is what gets hit.
    const QPoint middle(row->width() / 2, row->height() / 2);
    ASSERT_EQ(row->childAt(middle), nullptr) << "the middle is not empty";
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(opened.count(), 1);
    QTest::mouseClick(&row->removeButton(), Qt::LeftButton);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(ShelfItemRowTest, ADragCarriesTheFileAndTheInternalMarker)
{
    park(u"brief.txt"_s, "brief");
    rowOf(u"brief.txt"_s);
    // The caller owns the returned data, and no drag is started here that would take it over.
    std::unique_ptr<QMimeData> data(row->dragData());
    EXPECT_EQ(data->urls(), QList<QUrl>{fileURL(pocketPath() + u"/brief.txt"_s)});
    EXPECT_TRUE(DragTypes::isInternal(*data));
    EXPECT_EQ(data->data(QString(DragTypes::drag)), QByteArray());
}

} // namespace
} // namespace tarnwick
