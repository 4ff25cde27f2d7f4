/*
 * Drives the destination card of the convert sheet by mouse and through its model, then reads back
 * the switch, the path line and the model. The folder dialog is replaced by a coroutine that
 * records each question and returns a prepared answer. Changes to the model are settled before the
 * path is read, since the text may depend on work still pending. A last test holds a conversion
 * open to see the controls locked.
 */
#include "ui/media/convert/ConvertDestinationCard.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/PrettyPath.h"
#include "ui/kit/ThemeText.h"

#include "ui/media/convert/ConvertOptionsFixture.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QFontMetricsF>
#include <QSemaphore>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Destination = ConvertSheetModel::Destination;
using test::spinUntil;

class ConvertDestinationCardTest : public test::ConvertOptionsTest {
protected:
    ConvertDestinationCardTest()
    {
        // The coroutine never suspends, and a QCoro task starts running when called, so the
        // question is recorded as the call is made. Its capture lives in the stored lambda, not in
        // the coroutine frame, so that lambda must outlive the call.
        host.chooseFolder = [this](FileOps::FolderQuestion question) -> QCoro::Task<std::optional<QUrl>> {
            asked.append(question);
            co_return answer;
        };
    }

    // The index follows the titles: 0 same folder, 1 other pane, 2 choose. The click lands close
    // to the cell's top left corner, so the whole cell has to react, not just its label.
    static void pick(PillSwitch& destinations, int index)
    {
        const QRectF cell = destinations.cellRect(index);
        QTest::mouseClick(&destinations, Qt::LeftButton, {}, QPoint(int(cell.left() + 4), int(cell.top() + 2)));
    }

    QList<FileOps::FolderQuestion> asked;
    // Empty stands for a cancelled dialog, which is also the state a test starts in.
    std::optional<QUrl> answer;
};

TEST_F(ConvertDestinationCardTest, ChoosingWithoutAFolderAsksAndACancelGoesBackToTheSameFolder)
{
    const QUrl png = picture(u"a.png"_s);
    const auto model = prepared({png});
    ConvertDestinationCard card(*model, false, false);
    show(card);
    EXPECT_EQ(card.caption().text(), u"DESTINATION"_s);
    EXPECT_EQ(card.destinationSwitch().titles(), (QStringList{u"Same folder"_s, u"Other pane"_s, u"Choose…"_s}));
    EXPECT_EQ(card.pathText(), prettyPath(temp / u"in"_s, QDir::homePath()));

    pick(card.destinationSwitch(), 2);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().confirmTitle, u"Save Here"_s);
    EXPECT_EQ(model->destination(), Destination::sameFolder);
    // The click was on the third cell, so after the cancel the switch has to return to the model's
    // destination by itself.
    EXPECT_EQ(card.destinationSwitch().selection(), 0);

    answer = fileURL(QDir(home.path()).filePath(u"Exports"_s));
    // The folder has to exist before it is picked, or a problem text would take the place of the
    // path.
    QDir(home.path()).mkdir(u"Exports"_s);
    pick(card.destinationSwitch(), 2);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(model->destination(), Destination::custom);
    settle(*model);
    EXPECT_EQ(card.pathText(), u"~ / Exports"_s);
    EXPECT_EQ(card.pathLine().ink(), Theme::textDim().resolve());

    // With a folder stored, "Choose…" again asks nothing, and a cancelled
    // header button changes nothing.
    pick(card.destinationSwitch(), 2);
    EXPECT_EQ(asked.size(), 2);
    answer.reset();
    // Unlike the switch, the header button asks even when a folder is stored. The cancel then
    // leaves both the destination and that folder as they were.
    QTest::mouseClick(&card.folderButton(), Qt::LeftButton);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(model->destination(), Destination::custom);
    EXPECT_EQ(model->customFolder(), fileURL(QDir(home.path()).filePath(u"Exports"_s)));
}

TEST_F(ConvertDestinationCardTest, TheHomeFolderAloneIsATildeAndAProblemTakesThePathsPlace)
{
    const auto model = prepared({picture(u"a.png"_s)});
    ConvertDestinationCard card(*model, false, false);
    show(card);
    model->setCustomFolder(fileURL(home.path()));
    model->setDestination(Destination::custom);
    settle(*model);
    EXPECT_EQ(card.pathText(), u"~"_s);

    // This folder is never created, which is enough for the model to report a problem.
    const QString gone = temp / u"gone"_s;
    model->setCustomFolder(fileURL(gone));
    settle(*model);
    // An assertion, because the optional is dereferenced on the next line.
    ASSERT_TRUE(model->destinationProblem());
    EXPECT_EQ(card.pathText(), *model->destinationProblem());
    EXPECT_TRUE(card.pathText().endsWith(u" is read-only — pick another destination"_s));
    EXPECT_EQ(card.pathLine().ink(), Theme::danger());
}

TEST_F(ConvertDestinationCardTest, ALongPathLosesItsBeginningOnOneLineOrWrapsOntoTwoWhenCompact)
{
    const QString deep = temp.folder(u"a very long folder name/that goes on and on/and still further down/into "
                                     u"the tree/where the results go"_s);
    const auto model = prepared({picture(u"a.png"_s)});
    model->setCustomFolder(fileURL(deep));
    model->setDestination(Destination::custom);
    settle(*model);
    ConvertDestinationCard card(*model, false, false);
    show(card, 300);
    ThemeText& line = card.pathLine();
    EXPECT_TRUE(line.shownText().startsWith(u"…"_s)) << line.shownText().toStdString();
    EXPECT_TRUE(line.shownText().endsWith(u"where the results go"_s));
    const QFontMetricsF metrics(line.styledFont());
    EXPECT_LT(line.height(), 2 * metrics.lineSpacing());

    ConvertDestinationCard compact(*model, true, false);
    show(compact, 300);
    ThemeText& wrapped = compact.pathLine();
    // The compact card has the ellipsis in text() itself, while the one-line card above is read
    // through shownText(), the text after eliding.
    EXPECT_TRUE(wrapped.text().startsWith(u"…"_s)) << wrapped.text().toStdString();
    EXPECT_TRUE(wrapped.text().endsWith(u"where the results go"_s));
    EXPECT_GT(wrapped.height(), 1.5 * metrics.lineSpacing());
    // Together with the bound above, more than 1.5 and at most 2 line spacings plus 2 points of
    // slack, this means exactly two lines.
    EXPECT_LE(wrapped.height(), 2 * metrics.lineSpacing() + 2);
    // Wrapping keeps more of the path than one line does.
    EXPECT_GT(wrapped.text().size(), line.shownText().size());
}

TEST_F(ConvertDestinationCardTest, TheSwitchAndTheButtonAreLockedWhileTheJobRuns)
{
    // Starts with no permits, so the engine blocks in acquire() until the release below. It is
    // declared before the model because the engine holds a reference to it.
    QSemaphore gate;
    ConversionJob::Engines engines = ConversionJob::Engines::standard();
    // A copy of the standard engine: calling engines.image from inside its own replacement would
    // reach the replacement again.
    const auto convert = engines.image;
    engines.image = [&gate, convert](const QUrl& file, ImageFormat format, const std::optional<QUrl>& folder,
                                     double quality, const ConversionJob::Cancel& cancel) {
        gate.acquire();
        return convert(file, format, folder, quality, cancel);
    };
    const auto model = prepared({picture(u"a.png"_s)}, engines);
    ConvertDestinationCard card(*model, false, false);
    show(card);
    model->convert();
    ASSERT_TRUE(model->job().running());
    EXPECT_FALSE(card.destinationSwitch().isEnabled());
    EXPECT_FALSE(card.folderButton().isEnabled());
    QTest::mouseClick(&card.folderButton(), Qt::LeftButton);
    pick(card.destinationSwitch(), 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(model->destination(), Destination::sameFolder);
    // One permit for the one picture. Without it the job could not end and the wait below would
    // run out.
    gate.release();
    ASSERT_TRUE(spinUntil([&] { return !model->job().running(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(card.destinationSwitch().isEnabled());
}

} // namespace
} // namespace tarnwick
