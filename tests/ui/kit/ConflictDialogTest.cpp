/*
 * Puts real ConflictDialog questions to a window and checks the answers, wording, layout and
 * colours. answered() runs the asking task while a timer looks for the open dialog and hands it to
 * the test's callback, which has to end the dialog by a key, a click or reject() so that the task
 * can finish. compared() reads the two comparison rows without a dialog. Both start from
 * question(), which only names paths in the temp folder, so a test that wants files compared
 * writes them first. Tests that switch the appearance put the application's palette and dark flag
 * back at the end.
 */
#include "ui/kit/ConflictDialog.h"

#include "core/files/FileFormatting.h"
#include "core/files/FileItem.h"
#include "platform/files/NativePath.h"
#include "support/ControlAudit.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/ShownToolTip.h"
#include "support/TempFolder.h"
#include "ui/kit/SheetButton.h"
#include "core/theme/Appearance.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/DesktopColorScheme.h"
#include "ui/theme/ApplyAppearance.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick {
namespace {

using Weight = SheetButtonStyle::Weight;

constexpr qint64 kSecond = 1'000'000'000;
// 1 January 2024, 12:00 UTC, in seconds.
constexpr qint64 kNoon = 1'704'110'400;

// Sets the modification time of `path` to `nanoseconds` since 1970.
void setModified(const QString& path, qint64 nanoseconds)
{
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
    // modification time.
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    // Noon plus 1'900'000'000 splits into kNoon + 1 seconds and 900'000'000 nanoseconds. The input
    // must not be negative, as the remainder would then fall outside the range the call accepts.
    times[1].tv_sec = nanoseconds / kSecond;
    times[1].tv_nsec = nanoseconds % kSecond;
    // AT_SYMLINK_NOFOLLOW dates a link itself and not its target. A failed ASSERT only leaves this
    // helper: the test is marked as failed but runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Finds a label by its object name. A missing one is recorded as a failure and read as empty, so
// the callback can go on and still close the dialog.
QString text(QWidget& dialog, const char* name)
{
    auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    if (!label) {
        ADD_FAILURE() << "no label " << name;
        return {};
    }
    return label->text();
}

// Matches the whole title, so "Skip" does not find "Skip All". The result is null after a recorded
// failure, and callers that use it directly count on the button being there.
SheetButton* buttonIn(QWidget& dialog, const QString& title)
{
    for (auto* button : dialog.findChildren<SheetButton*>()) {
        if (button->text() == title)
            return button;
    }
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
}

// Where the button sits in the grid: row and column.
std::pair<int, int> cellOf(SheetButton& button)
{
    auto* grid = qobject_cast<QGridLayout*>(button.parentWidget()->layout());
    // Stays at -1, -1 if the button's parent has no grid layout, which matches no expected cell.
    // The two spans are only there because getItemPosition() hands them out too.
    int row = -1, column = -1, rows = 0, columns = 0;
    if (grid)
        grid->getItemPosition(grid->indexOf(&button), &row, &column, &rows, &columns);
    return {row, column};
}

class ConflictDialogTest : public test::TempFolderTest {
protected:
    ConflictDialogTest() { window.show(); }

    // Asks `question` over the window and runs `act` on the open dialog.
    ConflictAnswer answered(const ConflictQuestion& question, const std::function<void(ConflictDialog&)>& act)
    {
        // The dialog exists only once the task below is running, and that call does not return
        // until it is answered. So a timer, ticking within the same event loop, has to do the
        // looking.
        QTimer poll;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<ConflictDialog*>(QApplication::activeModalWidget());
            // Until the dialog is up there is no such modal widget; the next tick tries again.
            if (!dialog)
                return;
            // Stopped before act runs, because act may turn the event loop itself, and another
            // tick would then run it a second time on the same dialog.
            poll.stop();
            acted = true;
            EXPECT_EQ(dialog->parentWidget(), &window);
            EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
            act(*dialog);
        });
        poll.start(1);
        const ConflictAnswer answer = test::runTask(ConflictDialog::ask(question, &window));
        // Catches a question that was answered without asking, in which case none of the checks in
        // act would have run.
        EXPECT_TRUE(acted) << "no dialog was shown";
        return answer;
    }

    // Sent to the native window, not to a chosen widget, so Qt finds the receiver as it would for
    // a real key. That is what lets Return and Escape test the dialog's defaults.
    static void press(ConflictDialog& dialog, Qt::Key key)
    {
        QTest::keyClick(dialog.windowHandle(), key);
    }

    static void click(ConflictDialog& dialog, const QString& title)
    {
        // The button's centre is mapped into the dialog and clicked through the window, so the
        // button must really lie at that spot to receive it.
        if (SheetButton* button = buttonIn(dialog, title))
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, button->mapTo(&dialog, button->rect().center()));
    }

    // Creates no files and leaves sizes, dates and the flags other than isFolder as they come.
    // Tests set just the fields they are about.
    ConflictQuestion question(bool isFolder) const
    {
        ConflictQuestion asked;
        asked.src = QUrl::fromLocalFile(temp / "from/photo.jpg");
        asked.dst = QUrl::fromLocalFile(temp / "to/photo.jpg");
        asked.isFolder = isFolder;
        return asked;
    }

    ConflictComparison compared(const ConflictQuestion& asked)
    {
        return test::runTask(readConflictComparison(asked));
    }

    QWidget window;
};

TEST_F(ConflictDialogTest, TheFolderFormComparesNothingAndReturnAddsMissingFiles)
{
    const ConflictAnswer answer = answered(question(true), [](ConflictDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Folder already exists");
        EXPECT_EQ(text(dialog, "title"), "A folder named “photo.jpg” already exists");
        EXPECT_EQ(dialog.findChild<QWidget*>("comparison"), nullptr);
        // The six answers listed in the next test, plus Stop.
        EXPECT_EQ(dialog.findChildren<SheetButton*>().size(), 7);
        for (const char* absent : {"Resume", "Replace All"}) {
            for (auto* button : dialog.findChildren<SheetButton*>())
                EXPECT_NE(button->text(), absent);
        }
        EXPECT_EQ(dialog.hint(),
                  "Return adds the missing files — nothing in the folder is replaced. Replaced files go to the Trash.");
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(answer, (ConflictAnswer{ConflictChoice::merge, false}));
}

TEST_F(ConflictDialogTest, SameForAllFoldersGoesWithEveryFolderAnswerButStop)
{
    const struct {
        const char* title;
        ConflictChoice choice;
    } buttons[] = {
        {"Add Missing Files", ConflictChoice::merge}, {"Update with Newer", ConflictChoice::update},
        {"Replace Whole Folder", ConflictChoice::replace}, {"Ask for Each File", ConflictChoice::askEach},
        {"Keep Both", ConflictChoice::keepBoth}, {"Skip", ConflictChoice::skip},
    };
    for (const auto& each : buttons) {
        SCOPED_TRACE(each.title);
        // Each of the six buttons is tried with the box clear and ticked, in a fresh dialog every
        // time, and the tick has to come back as the answer's second field.
        for (const bool ticked : {false, true}) {
            const ConflictAnswer answer = answered(question(true), [&](ConflictDialog& dialog) {
                dialog.findChild<QCheckBox*>()->setChecked(ticked);
                click(dialog, QString::fromUtf8(each.title));
            });
            EXPECT_EQ(answer, (ConflictAnswer{each.choice, ticked}));
        }
    }
    // The three ways to stop: the button, Escape and closing the window. All have to give the same
    // answer even though the box is ticked first.
    const std::function<void(ConflictDialog&)> stops[] = {
        [](ConflictDialog& dialog) { click(dialog, "Stop"); },
        [](ConflictDialog& dialog) { press(dialog, Qt::Key_Escape); },
        [](ConflictDialog& dialog) { dialog.close(); },
    };
    for (const auto& stop : stops) {
        const ConflictAnswer answer = answered(question(true), [&](ConflictDialog& dialog) {
            dialog.findChild<QCheckBox*>()->setChecked(true);
            stop(dialog);
        });
        EXPECT_EQ(answer, (ConflictAnswer{ConflictChoice::stop, false})) << "stopping never settles the rest";
    }
}

TEST_F(ConflictDialogTest, TheFolderButtonsCarryTheirWeights)
{
    answered(question(true), [](ConflictDialog& dialog) {
        EXPECT_EQ(buttonIn(dialog, "Add Missing Files")->weight(), Weight::primary);
        EXPECT_EQ(buttonIn(dialog, "Replace Whole Folder")->weight(), Weight::danger);
        EXPECT_EQ(buttonIn(dialog, "Stop")->weight(), Weight::normal);
        // With three buttons to a row, the seventh starts the third row.
        EXPECT_EQ(cellOf(*buttonIn(dialog, "Stop")), std::pair(2, 0));
        // The answer is of no interest here, but answered() returns only once the dialog is
        // closed.
        dialog.reject();
    });
}

TEST_F(ConflictDialogTest, AResumableFileOffersResumeFirstAndOnReturn)
{
    // The file there holds the first 5 of the source's 10 bytes, as an interrupted copy would
    // leave it.
    temp.file("from/photo.jpg", "0123456789");
    temp.file("to/photo.jpg", "01234");
    ConflictQuestion resumable = question(false);
    // Whether a copy can be resumed is told by the question; the dialog is not left to work it out
    // from the two files.
    resumable.canResume = true;
    const ConflictAnswer answer = answered(resumable, [](ConflictDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "File already exists");
        // The Resume buttons take the first row, so the usual file buttons begin at row 1 and Keep
        // Both ends up at row 3.
        EXPECT_EQ(cellOf(*buttonIn(dialog, "Resume")), std::pair(0, 0));
        EXPECT_EQ(cellOf(*buttonIn(dialog, "Resume All")), std::pair(0, 1));
        EXPECT_EQ(cellOf(*buttonIn(dialog, "Replace")), std::pair(1, 0));
        EXPECT_EQ(cellOf(*buttonIn(dialog, "Skip All")), std::pair(2, 2));
        EXPECT_EQ(cellOf(*buttonIn(dialog, "Keep Both")), std::pair(3, 0));
        EXPECT_EQ(buttonIn(dialog, "Resume")->weight(), Weight::primary);
        // Only one button leads. Keep Both, which has the primary weight for a file that can't be
        // resumed, gives it up to Resume here.
        EXPECT_EQ(buttonIn(dialog, "Keep Both")->weight(), Weight::normal);
        EXPECT_EQ(text(dialog, "destinationBadge"), "smaller — unfinished?");
        EXPECT_EQ(dialog.hint(), "The file there is smaller — probably an interrupted copy. Return resumes it from "
                                 "where it stopped.");
        press(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(answer, (ConflictAnswer{ConflictChoice::resume, false}));
}

TEST_F(ConflictDialogTest, EveryFileButtonAnswersItsChoiceAndFlag)
{
    // The titles with "All" set the flag that settles the following files too; Keep Both and Stop
    // have no such twin. This test writes neither file, so the dialog also has to answer when
    // there is nothing on disk to compare.
    const struct {
        const char* title;
        ConflictAnswer answer;
    } buttons[] = {
        {"Replace", {ConflictChoice::replace, false}},  {"Replace All", {ConflictChoice::replace, true}},
        {"Skip", {ConflictChoice::skip, false}},        {"Replace if Newer", {ConflictChoice::update, false}},
        {"All if Newer", {ConflictChoice::update, true}}, {"Skip All", {ConflictChoice::skip, true}},
        {"Keep Both", {ConflictChoice::keepBoth, false}}, {"Stop", {ConflictChoice::stop, false}},
    };
    for (const auto& each : buttons) {
        SCOPED_TRACE(each.title);
        EXPECT_EQ(answered(question(false), [&](ConflictDialog& dialog) { click(dialog, each.title); }), each.answer);
    }
    // With nothing to resume, Return takes the choice that loses no file, and Escape stops.
    const struct {
        Qt::Key key;
        ConflictAnswer answer;
    } keys[] = {{Qt::Key_Return, {ConflictChoice::keepBoth, false}}, {Qt::Key_Escape, {ConflictChoice::stop, false}}};
    for (const auto& each : keys) {
        EXPECT_EQ(answered(question(false), [&](ConflictDialog& dialog) {
                      EXPECT_EQ(buttonIn(dialog, "Keep Both")->weight(), Weight::primary);
                      press(dialog, each.key);
                  }),
                  each.answer);
    }
}

TEST_F(ConflictDialogTest, OnlyTwoSecondsOrMoreMakeASideNewer)
{
    const QString from = temp.file("from/photo.jpg", "new");
    const QString to = temp.file("to/photo.jpg", "old");
    // Working in whole nanoseconds tests the limit exactly: 2 * kSecond makes a side newer, one
    // nanosecond less does not.
    const qint64 noon = kNoon * kSecond;
    const struct {
        const char* name;
        qint64 source;
        qint64 destination;
        // Decides the destination's badge before the dates do: with it set, the file there is
        // called unfinished even when it is 2 s newer. Both files hold 3 bytes, so the badge
        // follows this flag and not the sizes.
        bool canResume;
        QString sourceBadge;
        QString destinationBadge;
    } cases[] = {
        {"1.9 s later", noon + 1'900'000'000, noon, false, "", ""},
        {"2 s later", noon + 2 * kSecond, noon, false, "newer", ""},
        {"the one there 2 s later", noon, noon + 2 * kSecond, false, "", "newer"},
        {"the one there 1.999999999 s later", noon, noon + 2 * kSecond - 1, false, "", ""},
        {"resumable, 2 s later there", noon, noon + 2 * kSecond, true, "", "smaller — unfinished?"},
        {"resumable, source newer", noon + 3 * kSecond, noon, true, "newer", "smaller — unfinished?"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Writing the files gave them the current time, so both are dated anew for each case.
        setModified(from, each.source);
        setModified(to, each.destination);
        ConflictQuestion asked = question(false);
        asked.canResume = each.canResume;
        const ConflictComparison comparison = compared(asked);
        EXPECT_EQ(comparison.source.badge, each.sourceBadge);
        EXPECT_EQ(comparison.destination.badge, each.destinationBadge);
    }

    // The source named here does not exist. It is shown with no bytes and a dash for its date, and
    // the dated file on the other side gains no badge from that.
    ConflictQuestion unknown = question(false);
    unknown.src = QUrl::fromLocalFile(temp / "from/gone.jpg");
    setModified(to, noon);
    const ConflictComparison oneUnknown = compared(unknown);
    EXPECT_EQ(oneUnknown.source.badge, "");
    EXPECT_EQ(oneUnknown.destination.badge, "") << "an unknown date makes nothing newer";
    EXPECT_EQ(oneUnknown.source.size, "0 B");
    EXPECT_EQ(oneUnknown.source.date, "—");
}

TEST_F(ConflictDialogTest, WhatTheQuestionLeavesUnsetIsReadFromDiskAndASetSizeNeverIs)
{
    // 1500 bytes read as 1.5 KB below, so sizes are shown in steps of 1000.
    const QString from = temp.file("from/photo.jpg", QByteArray(1500, 'n'));
    const QString to = temp.file("to/photo.jpg", QByteArray(20, 'o'));
    const qint64 noon = kNoon * kSecond;
    setModified(from, noon + 10 * kSecond);
    setModified(to, noon);
    // The expected dates go through the same formatter as the dialog's, so the test does not
    // depend on the machine's locale or time zone.
    const QString shownNoon = fileDateFormatter.string(QDateTime::fromSecsSinceEpoch(kNoon, Qt::UTC));
    const QString shownLater = fileDateFormatter.string(QDateTime::fromSecsSinceEpoch(kNoon + 10, Qt::UTC));

    const ConflictComparison local = compared(question(false));
    // The fields of a row are its label, size, date and badge. The source is 10 s younger, well
    // over the two seconds needed to be called newer.
    EXPECT_EQ(local.destination, (ConflictComparison::Row{"In the folder", "20 B", shownNoon, ""}));
    EXPECT_EQ(local.source, (ConflictComparison::Row{"Copying", "1.5 KB", shownLater, "newer"}));

    ConflictQuestion sized = question(false);
    sized.srcSize = 7'000'000;
    const ConflictComparison withSize = compared(sized);
    EXPECT_EQ(withSize.source, (ConflictComparison::Row{"Copying", "7 MB", "—", ""}))
        << "a source whose size is given is not read, so its date stays unknown";

    ConflictQuestion dated = question(false);
    // The question's own date wins over the one on disk. At noon plus 60 s it is 50 s later than
    // the source, so the badge changes sides; by the disk's date the source would be the newer
    // one.
    dated.dstDate = QDateTime::fromSecsSinceEpoch(kNoon + 60, Qt::UTC);
    dated.dstSize = 99;
    const ConflictComparison fromQuestion = compared(dated);
    EXPECT_EQ(fromQuestion.destination.size, "99 B");
    EXPECT_EQ(fromQuestion.destination.date,
              fileDateFormatter.string(QDateTime::fromSecsSinceEpoch(kNoon + 60, Qt::UTC)));
    EXPECT_EQ(fromQuestion.destination.badge, "newer");

    ConflictQuestion past = question(false);
    // This date stands for "not known" and is shown as a dash, not as a year long ago.
    past.dstDate = distantPast();
    EXPECT_EQ(compared(past).destination.date, "—");

    // The same values have to arrive in the dialog's labels, next to the folder that holds the
    // destination.
    answered(question(false), [&](ConflictDialog& dialog) {
        EXPECT_EQ(text(dialog, "destinationLabel"), "In the folder");
        EXPECT_EQ(text(dialog, "destinationSize"), "20 B");
        EXPECT_EQ(text(dialog, "destinationDate"), shownNoon);
        EXPECT_EQ(text(dialog, "sourceSize"), "1.5 KB");
        EXPECT_EQ(text(dialog, "sourceBadge"), "newer");
        EXPECT_EQ(text(dialog, "folder"), temp / "to");
        dialog.reject();
    });
}

TEST_F(ConflictDialogTest, AServerDestinationIsWordedForTheServerAndNeverRead)
{
    temp.file("from/photo.jpg", "new");
    // A file of another size lies at the very path the question names, so reading it by mistake
    // would show 5 KB and a date in place of 300 B and a dash.
    temp.file("to/photo.jpg", QByteArray(5000, 'o'));
    ConflictQuestion upload = question(false);
    upload.onServer = true;
    upload.dstSize = 300;
    const ConflictComparison comparison = compared(upload);
    EXPECT_EQ(comparison.destination, (ConflictComparison::Row{"On the server", "300 B", "—", ""}));

    answered(upload, [](ConflictDialog& dialog) {
        EXPECT_EQ(test::shownToolTip(buttonIn(dialog, "Replace")->toolTip()),
                  "Replaces this file on the server — the old one is deleted there.");
        EXPECT_EQ(dialog.hint(),
                  "Return keeps both: the copy gets a free name. The server has no Trash: replaced files are gone.");
        dialog.reject();
    });
    // Behind a saved-server file, the folder is named by the server.
    temp.file("Servers/Office.vlserver", "");
    // The saved-server file is an ordinary file, yet the destination's path goes on behind it. The
    // label drops the folders before it and its suffix, and keeps the rest as the path on the
    // server.
    ConflictQuestion there = question(false);
    there.onServer = true;
    there.dst = fileURL(temp / "Servers/Office.vlserver/projects/2024/photo.jpg");
    answered(there, [](ConflictDialog& dialog) {
        EXPECT_EQ(text(dialog, "folder"), "Office/projects/2024");
        dialog.reject();
    });
    // An item at the server's top level leaves only the server's name, with no slash after it.
    there.dst = fileURL(temp / "Servers/Office.vlserver/photo.jpg");
    answered(there, [](ConflictDialog& dialog) {
        EXPECT_EQ(text(dialog, "folder"), "Office");
        dialog.reject();
    });

    // For a folder too, being on the server changes both the tool tip and the hint, as what is
    // replaced there can't be fetched from the Trash.
    ConflictQuestion folder = question(true);
    folder.onServer = true;
    answered(folder, [](ConflictDialog& dialog) {
        EXPECT_EQ(test::shownToolTip(buttonIn(dialog, "Replace Whole Folder")->toolTip()),
                  "The folder on the server is deleted and this one is uploaded in its place.");
        EXPECT_EQ(dialog.hint(), "Return adds the missing files — nothing on the server is replaced. The server has "
                                 "no Trash: replaced files are gone.");
        dialog.reject();
    });
}

TEST_F(ConflictDialogTest, NamesShowAsTypedInTheTextAndInTheToolTips)
{
    // Markup in the names of the folder and the item, and in each a byte
    // that is not UTF-8.
    const QByteArray folder = nativePath(temp / "<b>to</b>") + "\xe9";
    // A lone 0xE9 byte is not valid UTF-8, so the name is built and joined as bytes; turning it
    // into a QString first could lose that byte.
    const QByteArray name = "<img src=\"probe.png\"> & \xe9";
    ConflictQuestion asked = question(true);
    asked.dst = fileURL(folder + '/' + name);
    // The expected texts come from displayText(), which gives the readable form of such bytes, and
    // keep the markup characters as they are.
    const QString shownFolder = displayText(folder);
    const QString title = QStringLiteral("A folder named “") + displayText(name) + QStringLiteral("” already exists");
    answered(asked, [&](ConflictDialog& dialog) {
        // The title may have been broken over two lines at a space, so the break is turned back
        // into one before comparing.
        EXPECT_EQ(text(dialog, "title").replace(u'\n', u' '), title) << "over one or two lines";
        EXPECT_EQ(text(dialog, "folder"), shownFolder);
        // Qt shows a tool tip that looks like markup as rich text, so these names would turn bold
        // or load a picture if they were passed on as they are. What counts is the text as shown.
        const struct {
            const char* what;
            QWidget* widget;
            QString typed;
        } tips[] = {
            {"title", dialog.findChild<QLabel*>("title"), title},
            {"folder", dialog.findChild<QLabel*>("folder"), shownFolder},
            {"Keep Both", buttonIn(dialog, "Keep Both"),
             QStringLiteral("Copies the folder under a free name, e.g. “") + displayText(name) + QStringLiteral(" 2”.")},
        };
        for (const auto& tip : tips) {
            SCOPED_TRACE(tip.what);
            ASSERT_NE(tip.widget, nullptr);
            // Starts as true so that the check below passes only if shownToolTip() really set it
            // to false.
            bool hasPicture = true;
            EXPECT_EQ(test::shownToolTip(tip.widget->toolTip(), &hasPicture), tip.typed);
            EXPECT_FALSE(hasPicture);
        }
        dialog.reject();
    });
}

TEST_F(ConflictDialogTest, ALongTitleIsCutInTheMiddleOverTwoLines)
{
    // Far too long for two lines of 300 pixels, so something has to be cut.
    const QString name = QString(120, u'x') + QStringLiteral("-final-cut.mov");
    const QString title = QStringLiteral("“") + name + QStringLiteral("” already exists");
    const QFont font = QApplication::font();
    const int width = 300;
    const QString cut = ConflictDialog::twoLineTitle(title, font, width);
    const QStringList lines = cut.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    // The first line is an untouched beginning of the title. The cut falls in the second, which
    // must keep the file's ending and the words after the name, or the title would no longer say
    // what happened.
    EXPECT_TRUE(title.startsWith(lines[0]));
    EXPECT_TRUE(lines[1].contains(u'…'));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(".mov” already exists"))) << lines[1].toStdString();
    const QFontMetrics metrics(font);
    // Measured with the font the title was cut for; with another font the widths would mean
    // nothing.
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width);
    // A title that fits comes back unchanged, without a line break.
    EXPECT_EQ(ConflictDialog::twoLineTitle(QStringLiteral("“a.txt” already exists"), font, width),
              QStringLiteral("“a.txt” already exists"));
}

TEST_F(ConflictDialogTest, TheHintLineFollowsThePointerOverTheButtons)
{
    // The cursor finds the first window made under it: the dialog must not
    // lie over the window it is modal to.
    window.setGeometry(-3000, -3000, 200, 200);
    answered(question(false), [](ConflictDialog& dialog) {
        const QString standing = dialog.hint();
        EXPECT_EQ(standing, "Return keeps both: the copy gets a free name. Replaced files go to the Trash.");
        // Where the buttons lie once the dialog is shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Layout requests are posted events; until they are handled the buttons may still lie
        // elsewhere, and the points worked out below would miss them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Through the cursor, which tells the windows and widgets it enters.
        const auto over = [&](const QString& title) {
            SheetButton* button = buttonIn(dialog, title);
            return button->mapTo(&dialog, button->rect().center());
        };
        const auto hintAfterMove = [&](QPoint to, const QString& expected) {
            QTest::mouseMove(&dialog, to);
            // The hint changes only once the event loop has delivered the move. The result of the
            // wait is ignored on purpose: the caller compares the returned hint, so a failure
            // shows the text that was really there.
            test::spinUntil([&] { return dialog.hint() == expected; });
            return dialog.hint();
        };
        const QString skipAll = QStringLiteral("Leaves this and every next file with the same name as they are.");
        EXPECT_EQ(hintAfterMove(over("Skip All"), skipAll), skipAll);
        const QString skip = QStringLiteral("Leaves the file in the folder as it is.");
        EXPECT_EQ(hintAfterMove(over("Skip"), skip), skip);
        // A point in the corner, away from the buttons, has to bring the standing hint back.
        EXPECT_EQ(hintAfterMove(QPoint(2, 2), standing), standing);
        dialog.reject();
    });
}

// The appearance may switch while the question is up (the desktop's, when
// the program follows it): its lines and ground follow.
TEST_F(ConflictDialogTest, ItsLinesFollowALightDarkSwitchWhileItIsUp)
{
    temp.file("from/photo.jpg", "new");
    temp.file("to/photo.jpg", "old");
    const QPalette savedPalette = QApplication::palette();
    const bool savedDark = Theme::isDark();
    // No connection is opened here under this name, so the object is a disconnected one and the
    // real desktop's colour scheme does not interfere.
    DesktopColorScheme desktop{QDBusConnection(QStringLiteral("no-bus"))};
    // Starts from light, whatever ran before, so that the switch below is a real change.
    Theme::applyAppearance(AppearanceMode::light, desktop);
    answered(question(false), [&](ConflictDialog& dialog) {
        // Switched inside the callback, while the dialog is open; a dialog made after the switch
        // would get the dark colours anyway.
        Theme::applyAppearance(AppearanceMode::dark, desktop);
        // The expected inks are resolved for dark explicitly, so they do not depend on the flag
        // whose effect is being tested.
        for (const auto& [name, ink] : {std::pair{"title", Theme::text().resolve(true)},
                                        std::pair{"folder", Theme::textDim().resolve(true)},
                                        std::pair{"destinationSize", Theme::text().resolve(true)},
                                        std::pair{"hint", Theme::textDim().resolve(true)}}) {
            auto* line = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_TRUE(line) << name;
            EXPECT_EQ(line->palette().color(QPalette::WindowText), ink) << name;
        }
        EXPECT_EQ(dialog.palette().color(QPalette::Window), Theme::base().resolve(true));
        dialog.reject();
    });
    // Palette and dark flag belong to the whole process, so both go back to what they were for the
    // tests that follow.
    QApplication::setPalette(savedPalette);
    Theme::setDark(savedDark);
}

TEST_F(ConflictDialogTest, EveryChoiceIsReadWholeAndEveryEdgeShowsInBothAppearances)
{
    // With both files in place the file form has sizes and dates to lay out.
    temp.file("from/photo.jpg", "new");
    temp.file("to/photo.jpg", "old");
    const QPalette savedPalette = QApplication::palette();
    const bool savedDark = Theme::isDark();
    DesktopColorScheme desktop{QDBusConnection(QStringLiteral("no-bus"))};
    // Two appearances times two forms make four dialogs, each opened after its appearance was
    // applied.
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        Theme::applyAppearance(mode, desktop);
        for (const bool folder : {true, false}) {
            answered(question(folder), [&](ConflictDialog& dialog) {
                // "Update with Newer" and "Replace Whole Folder" whole, the
                // unticked "Same for all folders" outlined.
                const QStringList faults = test::auditControls(dialog);
                EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
                dialog.reject();
            });
        }
    }
    QApplication::setPalette(savedPalette);
    Theme::setDark(savedDark);
}

} // namespace
} // namespace tarnwick
