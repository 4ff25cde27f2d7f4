/*
 * Checks how a second sequence B is chosen, compared with the first and cleared, through the menu
 * of a real player window. The file dialog is replaced by a chooser that records each question and
 * gives a fixed answer. Choosing and decoding run asynchronously, so tests wait for the task, the
 * cache or the shown image before they check. Sequences of plain greys make the result readable
 * from a single pixel.
 */
#include "ui/player/CompareMenu.h"

#include "PlayerWindowFixture.h"
#include "ui/player/PlayerToolbar.h"
#include "ui/player/WipeHandle.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::spinUntil;
using Compare = SequencePlayer::Compare;

class CompareMenuTest : public test::player::PlayerWindowFixture {
protected:
    // The menu's window with the chooser answering `answer` (none: cancel).
    CompareMenu& menuOver(PlayerView& view, std::optional<QString> answer)
    {
        CompareMenu& menu = view.toolbar().compareMenu();
        // Replaces the chooser of an earlier call. The answer is captured by value, because the
        // chooser runs after this function has returned. An empty list stands for a cancelled
        // dialog.
        menu.setChooser([this, answer](FileOps::FilesQuestion question) -> QCoro::Task<QList<QUrl>> {
            asked.append(question);
            co_return answer ? QList<QUrl>{QUrl::fromLocalFile(*answer)} : QList<QUrl>{};
        });
        return menu;
    }
    static bool finished(QCoro::Task<> task)
    {
        // Takes the task by value, which keeps it alive while the event loop turns.
        return spinUntil([&] { return task.isReady(); });
    }
    static MenuModel::EntryList built(CompareMenu& menu, MenuModel& model)
    {
        // Each caller passes a new model, so the entries come from this build alone.
        menu.buildMenu(model);
        return model.entries();
    }
    static QStringList titles(const MenuModel::EntryList& entries)
    {
        QStringList shown;
        // Separators become "-", so a comparison of titles also fixes where they stand.
        for (const auto& entry : entries)
            shown.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : entry->title);
        return shown;
    }
    static void run(const MenuModel::EntryList& entries, const QString& title)
    {
        // Runs the first entry with this title. A missing title is reported as a failure, since
        // otherwise a test could go on without having done anything.
        for (const auto& entry : entries)
            if (entry->title == title)
                return entry->action()();
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    QList<FileOps::FilesQuestion> asked;
};

TEST_F(CompareMenuTest, ChoosingBTurnsAWipeOnAndClearingTurnsItOff)
{
    const QString a = test::player::greySequence(temp, QStringLiteral("a"), 4);
    // Three frames numbered from 11, which gives 11 to 13 and the title frame_[0011-0013].png.
    const QString b = test::player::greySequence(temp, QStringLiteral("b"), 3, 11);
    PlayerView& view = open(a);
    ASSERT_TRUE(shows(view, 0));
    SequencePlayer& p = view.player();
    CompareMenu& menu = menuOver(view, b);
    EXPECT_EQ(menu.title(), QStringLiteral("A/B"));
    MenuModel before;
    const MenuModel::EntryList offered = built(menu, before);
    EXPECT_EQ(titles(offered), (QStringList{"Off", "Wipe", "Overlay", "Difference", "-", "Choose B…"}));
    EXPECT_EQ(offered[0]->state, Qt::Checked);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(offered[i]->state, Qt::Unchecked);

    const int generation = p.generation();
    run(offered, QStringLiteral("Choose B…"));
    // The entry only starts the choice, so B may arrive after run() has returned.
    ASSERT_TRUE(spinUntil([&] { return p.sequenceB().has_value(); }));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].startFolder, p.sequence().folder);
    EXPECT_EQ(asked[0].confirmTitle, QStringLiteral("Compare"));
    EXPECT_TRUE(asked[0].oneFile);
    EXPECT_EQ(p.sequenceB()->frames, (QList<qint64>{11, 12, 13}));
    // The mode was off, so choosing B switches to the wipe; a mode that is already on is kept.
    EXPECT_EQ(p.compare(), Compare::wipe);
    EXPECT_GT(p.generation(), generation);
    EXPECT_EQ(menu.title(), QStringLiteral("A/B: frame_[0011-0013].png"));
    // Both sequences decode again around the playhead.
    EXPECT_TRUE(spinUntil([&] { return p.cacheB().contains(0) && p.cache().contains(0); }));
    EXPECT_FALSE(view.wipeHandle().isHidden());

    p.setCompare(Compare::overlay);
    MenuModel withB;
    const MenuModel::EntryList entries = built(menu, withB);
    EXPECT_EQ(titles(entries), (QStringList{"Off", "Wipe", "Overlay", "Difference", "-", "Choose B…", "Clear B"}));
    EXPECT_EQ(entries[2]->state, Qt::Checked);
    // Clearing also turns the mode off, and the entry itself disappears from the next menu.
    run(entries, QStringLiteral("Clear B"));
    EXPECT_FALSE(p.sequenceB());
    EXPECT_EQ(p.compare(), Compare::none);
    EXPECT_EQ(menu.title(), QStringLiteral("A/B"));
    MenuModel after;
    EXPECT_EQ(titles(built(menu, after)), (QStringList{"Off", "Wipe", "Overlay", "Difference", "-", "Choose B…"}));
}

TEST_F(CompareMenuTest, AnotherBKeepsTheModeAndCancellingChangesNothing)
{
    const QString a = test::player::greySequence(temp, QStringLiteral("a"), 4);
    const QString b = test::player::greySequence(temp, QStringLiteral("b"), 3);
    const QString c = test::player::greySequence(temp, QStringLiteral("c"), 2);
    PlayerView& view = open(a);
    SequencePlayer& p = view.player();
    // The mode is set while there is no B yet, and chooseB() must not replace it with the wipe.
    menuOver(view, b).setCompare(Compare::difference);
    ASSERT_TRUE(finished(view.toolbar().compareMenu().chooseB()));
    EXPECT_EQ(p.compare(), Compare::difference);
    EXPECT_EQ(p.sequenceB()->folder, QUrl::fromLocalFile(temp / QStringLiteral("b")));
    ASSERT_TRUE(finished(menuOver(view, c).chooseB()));
    EXPECT_EQ(p.compare(), Compare::difference);
    // B has 3 frames and C has 2, so the count shows that the new sequence took over.
    EXPECT_EQ(p.sequenceB()->frames.size(), 2);

    // The marked mode chosen again writes nothing.
    QSignalSpy compares(&p, &SequencePlayer::compareChanged);
    MenuModel model;
    run(built(view.toolbar().compareMenu(), model), QStringLiteral("Difference"));
    EXPECT_EQ(compares.count(), 0);

    // An unchanged generation shows that cancelling does not make the sequences decode again.
    const int generation = p.generation();
    const std::optional<ImageSequence> chosen = p.sequenceB();
    ASSERT_TRUE(finished(menuOver(view, std::nullopt).chooseB()));
    EXPECT_EQ(p.sequenceB(), chosen);
    EXPECT_EQ(p.compare(), Compare::difference);
    EXPECT_EQ(p.generation(), generation);
    EXPECT_EQ(compares.count(), 0);
}

TEST_F(CompareMenuTest, TheSequenceAgainstItselfIsBlackInDifference)
{
    const QString a = test::player::greySequence(temp, QStringLiteral("a"), 12);
    PlayerView& view = open(a);
    SequencePlayer& p = view.player();
    p.seek(9);
    p.setCompare(Compare::difference);
    ASSERT_TRUE(finished(menuOver(view, a).chooseB()));
    ASSERT_TRUE(spinUntil([&] {
        // Black alone is not enough: B's frame 9 must be in the cache, so that the black comes
        // from subtracting two equal frames.
        return view.image() && p.cacheB().contains(9) && view.image()->pixelColor(0, 0) == QColor(Qt::black);
    }));
    // A second point far from the first, so that the difference is seen to reach across the
    // picture.
    EXPECT_EQ(view.image()->pixelColor(63, 35), QColor(Qt::black));
    // Off, the same frame is grey 36 again, here brightened a stop.
    p.setExposure(1);
    p.setCompare(Compare::none);
    // Read without waiting, so switching the mode off must update the image at once.
    EXPECT_GT(view.image()->pixelColor(0, 0).red(), 36);
}

TEST_F(CompareMenuTest, ABFrameDecodedAfterItsAFrameIsShownWhenItArrives)
{
    const QString a = test::player::greySequence(temp, QStringLiteral("a"), 12);
    // The same greys under other numbers, so B's files can be held alone.
    const QString b = test::player::greySequence(temp, QStringLiteral("b"), 12, 101);
    // B starts at 101, so its frame 9 is file 110. The hold has to be in place before B is chosen,
    // or the file could be decoded too early.
    loads.hold(QStringLiteral("frame_0110.png"));
    PlayerView& view = open(a);
    SequencePlayer& p = view.player();
    p.setCompare(Compare::difference);
    ASSERT_TRUE(finished(menuOver(view, b).chooseB()));
    p.seek(9);
    // While B's frame is missing, A's grey of 36 is shown unchanged instead of a difference.
    EXPECT_EQ(shownGrey(view, 9), 36);
    EXPECT_FALSE(p.cacheB().contains(9));
    loads.release(QStringLiteral("frame_0110.png"));
    // Nothing else happens after the release, so the arriving frame itself must refresh the image.
    EXPECT_TRUE(spinUntil([&] { return view.image()->pixelColor(0, 0) == QColor(Qt::black); }));
}

} // namespace
} // namespace tarnwick
