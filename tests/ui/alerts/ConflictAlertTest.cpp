/*
 * Checks the conflict alerts for folders and files: their wording, the order of their buttons and
 * the `ConflictAnswer` each button gives. Each case first creates an `AlertAnswerer`, whose timer
 * waits for a modal box, then runs the asking task with `QCoro::waitFor`, which turns the event
 * loop that the timer needs. The answerer copies what the box showed before closing it, so the
 * test can compare the texts after the alert is gone.
 */
#include "ui/alerts/ConflictAlert.h"

#include "core/files/FileFormatting.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace tarnwick;
using namespace tarnwick::test;

// Readable failure messages for texts.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Supplies `temp`, the scratch folder in which the file test makes its two photos.
class ConflictAlertTest : public TempFolderTest {};

// What an alert showed: its texts and its buttons from left to right.
struct Shown {
    QString text;
    QString informativeText;
    QString checkBox;
    QStringList buttons;
};

// Answers the next modal alert the way a person would: reads it, ticks
// "Apply to all" when asked to, then presses the button titled `press`, or
// rejects the alert when `press` is empty.
class AlertAnswerer {
public:
    // Polling starts here, so the answerer must exist before the question is asked and stay alive
    // until the task has finished.
    AlertAnswerer(QString press, bool tick) : press_(std::move(press)), tick_(tick)
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] { answer(); });
        poll_.start(10);
    }

    Shown shown;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No message box is up yet; the timer tries again 10 ms later.
        if (!box)
            return;
        // One answerer serves one alert: without the stop, a later tick could read and answer the
        // box again.
        poll_.stop();
        shown.text = box->text();
        shown.informativeText = box->informativeText();
        // Stays empty when the alert has no check box.
        shown.checkBox = box->checkBox() ? box->checkBox()->text() : QString();
        QList<QAbstractButton*> buttons = box->buttons();
        // `buttons()` does not promise the order on screen, so the buttons are sorted by their x
        // position, which the layout has set by the time the box is shown.
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
        for (QAbstractButton* button : buttons)
            shown.buttons.append(button->text());
        // Must come before the button is pressed, because pressing ends the alert and the answer
        // is read from it then.
        if (tick_ && box->checkBox())
            box->checkBox()->setChecked(true);
        const auto pressed = std::find_if(buttons.begin(), buttons.end(),
                                          [&](QAbstractButton* button) { return button->text() == press_; });
        // An empty `press` matches no button title and so ends here, as Escape would; a title the
        // alert does not have does the same.
        if (pressed == buttons.end())
            box->reject();
        else
            (*pressed)->click();
    }

    QString press_;
    bool tick_;
    QTimer poll_;
};

// The titles in the order expected from left to right. The tests also walk these lists by index,
// so the `expected` arrays must keep the same order.
const QStringList folderButtons = {QStringLiteral("Add Missing Files"), QStringLiteral("Update with Newer Files"),
                                   QStringLiteral("Replace Whole Folder"), QStringLiteral("Keep Both"),
                                   QStringLiteral("Skip"), QStringLiteral("Stop")};
const QStringList fileButtons = {QStringLiteral("Keep Both"), QStringLiteral("Replace"), QStringLiteral("Skip"),
                                 QStringLiteral("Stop")};

TEST_F(ConflictAlertTest, FolderAlertShowsItsTextsAndMapsEveryButton)
{
    // The name holds quotation marks of its own, which shows that the alert puts it into its title
    // unchanged.
    const QUrl dst = QUrl::fromLocalFile(QStringLiteral("/data/Holiday “2024”"));
    const ConflictChoice expected[] = {ConflictChoice::merge, ConflictChoice::update, ConflictChoice::replace,
                                       ConflictChoice::keepBoth, ConflictChoice::skip, ConflictChoice::stop};
    // Every second button is pressed with the box ticked: index 0, “Add Missing Files”, must give
    // merge with true, index 1, “Update with Newer Files”, update with false. A flag stuck at
    // either value would fail.
    for (qsizetype index = 0; index < folderButtons.size(); ++index) {
        AlertAnswerer answerer(folderButtons[index], index % 2 == 0);
        const ConflictAnswer answer = QCoro::waitFor(ConflictAlert::askFolderConflict(dst, nullptr));

        EXPECT_EQ(answer, (ConflictAnswer{expected[index], index % 2 == 0})) << folderButtons[index].toStdString();
        EXPECT_EQ(answerer.shown.text, QStringLiteral("A folder named “Holiday “2024”” already exists"));
        EXPECT_EQ(answerer.shown.informativeText,
                  QStringLiteral("Add Missing Files — copies only what isn’t in the folder yet; nothing there changes.\n"
                                 "Update with Newer Files — also replaces files that are older than the ones "
                                 "you’re copying.\n"
                                 "Replace Whole Folder — the folder there goes to the Trash and this one takes "
                                 "its place."));
        EXPECT_EQ(answerer.shown.checkBox, QStringLiteral("Apply to all"));
        EXPECT_EQ(answerer.shown.buttons, folderButtons);
    }
}

TEST_F(ConflictAlertTest, FileAlertShowsBothSidesAndMapsEveryButton)
{
    // The two files differ in size and date, so a text that swapped the destination with the
    // source would not match.
    const QString dst = temp.file(QStringLiteral("to/photo.jpg"), QByteArray(1500, 'd'));
    const QString src = temp.file(QStringLiteral("from/photo.jpg"), QByteArray(2'500'000, 's'));
    const QDateTime dstDate(QDate(2023, 12, 31), QTime(23, 59));
    const QDateTime srcDate(QDate(2024, 2, 1), QTime(8, 5));
    // The time is set through an open file, after the contents were written, since writing would
    // move the modification time again.
    for (const auto& [path, date] : {std::pair{dst, dstDate}, std::pair{src, srcDate}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }
    // Runs parallel to `fileButtons`.
    const ConflictChoice expected[] = {ConflictChoice::keepBoth, ConflictChoice::replace, ConflictChoice::skip,
                                       ConflictChoice::stop};
    for (qsizetype index = 0; index < fileButtons.size(); ++index) {
        // Only “Replace” (index 1) is pressed with the box ticked; the other three must answer
        // with false.
        AlertAnswerer answerer(fileButtons[index], index == 1);
        const ConflictAnswer answer =
            QCoro::waitFor(ConflictAlert::askFileConflict(QUrl::fromLocalFile(src), QUrl::fromLocalFile(dst), nullptr));

        EXPECT_EQ(answer, (ConflictAnswer{expected[index], index == 1})) << fileButtons[index].toStdString();
        EXPECT_EQ(answerer.shown.text, QStringLiteral("“photo.jpg” already exists"));
        // The sizes go through `formatBytes`, as the wording of sizes is not what is tested here,
        // while the dates are spelled out: day, month and hour are padded to two digits, so 1
        // February 8:05 reads 01.02.2024 08:05.
        EXPECT_EQ(answerer.shown.informativeText,
                  QStringLiteral("Destination: ") + formatBytes(1500) + QStringLiteral(" · 31.12.2023 23:59\n")
                      + QStringLiteral("Source:      ") + formatBytes(2'500'000) + QStringLiteral(" · 01.02.2024 08:05"));
        EXPECT_EQ(answerer.shown.buttons, fileButtons);
    }
}

TEST_F(ConflictAlertTest, UnreadableItemsShowZeroBytesAndADash)
{
    // Neither path exists, so there is no size or date to read; the alert must still open and take
    // an answer.
    AlertAnswerer answerer(QStringLiteral("Skip"), false);
    QCoro::waitFor(ConflictAlert::askFileConflict(QUrl::fromLocalFile(QStringLiteral("/no/such/a.txt")),
                                                  QUrl::fromLocalFile(QStringLiteral("/no/such/b.txt")), nullptr));

    const QString unreadable = formatBytes(0) + QStringLiteral(" · —");
    EXPECT_EQ(answerer.shown.informativeText,
              QStringLiteral("Destination: ") + unreadable + QStringLiteral("\nSource:      ") + unreadable);
}

TEST_F(ConflictAlertTest, AnyOtherResponseStopsAndTheQuestionPicksTheAlert)
{
    ConflictQuestion question;
    question.src = QUrl::fromLocalFile(QStringLiteral("/data/a/Docs"));
    question.dst = QUrl::fromLocalFile(QStringLiteral("/data/b/Docs"));
    question.isFolder = true;
    {
        // The box is ticked and the alert then rejected: the choice falls back to stop, yet the
        // tick is still reported, hence `stop` with true.
        AlertAnswerer answerer(QString(), true);
        EXPECT_EQ(QCoro::waitFor(ConflictAlert::present(question, nullptr)), (ConflictAnswer{ConflictChoice::stop, true}));
        EXPECT_EQ(answerer.shown.buttons, folderButtons);
    }
    // The same question with only this flag changed must bring up the file alert, recognised by
    // its title and its four buttons.
    question.isFolder = false;
    {
        AlertAnswerer answerer(QStringLiteral("Replace"), false);
        EXPECT_EQ(QCoro::waitFor(ConflictAlert::present(question, nullptr)),
                  (ConflictAnswer{ConflictChoice::replace, false}));
        EXPECT_EQ(answerer.shown.text, QStringLiteral("“Docs” already exists"));
        EXPECT_EQ(answerer.shown.buttons, fileButtons);
    }
}

} // namespace
