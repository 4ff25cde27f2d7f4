/*
 * Checks that a queue row shows one file of the share queue and that its round button takes the
 * file out of the state. Both tests fill the queue first, build the row by hand in the fixture's
 * window, and then click at a chosen point of the button. They compare the queue in the state, not
 * the row.
 */
#include "ui/shelf/ShareQueueRow.h"

#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "ui/PaneFixture.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShareCard.h"
#include "ui/shelf/ShareCloseButton.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using ShareQueueRowTest = test::PaneWidgetTest;

TEST_F(ShareQueueRowTest, ARowNamesItsFileAndItsButtonTakesItOutOfBothLists)
{
    temp.file(u"a.txt"_s, "a");
    temp.file(u"b.txt"_s, "b");
    // The same file reached by a longer path is the same file.
    state().sharing().setShareQueue({{url(u"a.txt"_s)}, {fileURL(temp / u"./a.txt"_s), url(u"b.txt"_s)}});
    new QVBoxLayout(&window);
    auto* row = new ShareQueueRow(state(), url(u"a.txt"_s), u"Next"_s);
    // The layout makes the window the row's parent, which then deletes it.
    window.layout()->addWidget(row);
    showWindow(240, 80);
    EXPECT_EQ(row->card().title().text(), u"Next"_s);
    EXPECT_EQ(row->card().valueText(), u"a.txt"_s);
    EXPECT_EQ(row->card().look().symbol, u"clock"_s);
    EXPECT_EQ(row->removeButton().accessibleName(), u"Remove a.txt from the queue"_s);

    const QRect button = row->removeButton().geometry();
    QTest::mouseClick(&row->removeButton(), Qt::LeftButton, {}, QPoint(button.width() / 2, button.height() / 2));
    // a.txt stood in the first list as `./a.txt`'s shorter twin; one click removes both spellings,
    // and b.txt stays ready.
    EXPECT_EQ(state().sharing().shareQueue(), (ShareQueue{{}, {url(u"b.txt"_s)}}));
}

TEST_F(ShareQueueRowTest, OnlyTheRoundButtonTakesClicks)
{
    temp.file(u"a.txt"_s, "a");
    state().sharing().setShareQueue({{}, {url(u"a.txt"_s)}});
    new QVBoxLayout(&window);
    auto* row = new ShareQueueRow(state(), url(u"a.txt"_s), u"Ready"_s);
    window.layout()->addWidget(row);
    showWindow(240, 80);
    // The corner of the frame lies outside the circle.
    QTest::mouseClick(&row->removeButton(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(state().sharing().shareQueue().ready.size(), 1);
}

} // namespace
} // namespace tarnwick
