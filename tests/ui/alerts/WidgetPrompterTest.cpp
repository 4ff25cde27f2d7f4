/*
 * Checks that `WidgetPrompter` turns each kind of question into a dialog over its window and
 * resumes the asking coroutine with the answer. Most tests go through `askAndAnswer`: it starts a
 * timer, starts the question, and waits in a single event loop where the timer finds the dialog,
 * checks how it was opened and lets the test answer it. The later tests run real copies in a
 * temporary folder, so that the files show what an answer led to, and close the window under an
 * open question.
 */
#include "ui/alerts/WidgetPrompter.h"

#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/FileOpsCopyMove.h"
#include "core/fileops/NameConflicts.h"
#include "core/jobs/OperationProgress.h"
#include "core/journal/OperationJournal.h"
#include "support/AlertDriver.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/kit/ConflictDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Delivers the key to the box itself, whatever has the focus. Return then presses the default
// button and Escape the cancelling one, which is what the cases below rely on.
void press(QMessageBox& box, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

// The dialog's button titled `title`; a test failure when there is none.
QAbstractButton* buttonIn(QWidget& dialog, const QString& title)
{
    // Searches the whole widget tree, since the dialog's buttons may sit inside nested widgets.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->text() == title)
            return button;
    }
    ADD_FAILURE() << "no button " << title.toStdString();
    return nullptr;
}

// Presses and releases the left mouse button over the alert's button
// titled `title`.
void clickOn(QMessageBox& box, const QString& title)
{
    QAbstractButton* const button = buttonTitled(box, title);
    // Without the button nothing is clicked and the dialog stays open.
    if (!button)
        return;
    // The events carry the centre twice, in the button's own coordinates and in those of the
    // screen.
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QMouseEvent down(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &down);
    // On release the left button is the one that changed but is no longer held, so the set of held
    // buttons is empty, unlike in the press above.
    QMouseEvent up(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &up);
}

// Clicks the conflict dialog's button titled `title` through its window,
// as the pointer would.
void clickOn(ConflictDialog& dialog, const QString& title)
{
    QAbstractButton* const button = buttonIn(dialog, title);
    if (!button)
        return;
    // The click enters at the window and Qt finds the widget under it, so a button that is covered
    // would not get it. The point must therefore be given in the dialog's coordinates, hence
    // `mapTo`. `windowHandle()` exists only once the dialog has a native window, which it has when
    // it is shown.
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, button->mapTo(&dialog, button->rect().center()));
}

// A window whose prompter asks over it, and a driver that answers the
// alerts it opens.
class WidgetPrompterTest : public TempFolderTest {
protected:
    // The window is shown first so that the dialogs open over a visible parent.
    WidgetPrompterTest() { window.show(); }

    // Starts `ask` and answers its alert (or chooser) with `answer` from the
    // event loop once it is open, then waits for the task's result. The
    // dialog must be open window-modal over the window while the asking task
    // still waits, and no event loop may run but the one this waits in: a
    // dialog's own exec() would show as a second.
    template <typename Answer, typename Dialog = QMessageBox>
    Answer askAndAnswer(const std::type_identity_t<std::function<QCoro::Task<Answer>()>>& ask,
                        const std::type_identity_t<std::function<void(Dialog&)>>& answer)
    {
        // Tells the timer whether `ask` has handed back its task. A question that blocked until
        // answered would have the timer fire while this is still false.
        bool askReturned = false;
        // Empty until `ask` returns, as the timer's lambda refers to it and may run before that if
        // asking blocks.
        std::optional<QCoro::Task<Answer>> task;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            // Either nothing is open yet or the modal widget is of another type than `Dialog`; the
            // next tick looks again.
            if (!box)
                return;
            // Stopped before answering, because the answer may let events run and a further tick
            // would then answer the same dialog twice.
            poll.stop();
            // Counted here rather than where the question is asked, so a question settled without
            // a dialog leaves the count as it was.
            ++alertsShown;
            EXPECT_TRUE(askReturned) << "asking blocked until the alert was answered";
            EXPECT_EQ(box->windowModality(), Qt::WindowModal);
            EXPECT_EQ(box->parentWidget(), &window);
            EXPECT_TRUE(box->isVisible());
            // The level counts the event loops running in this thread; the one inside `waitFor`
            // below makes it 1.
            EXPECT_EQ(QThread::currentThread()->loopLevel(), 1) << "a nested event loop runs";
            // The task is missing here only if `ask` has not returned, which the expectation on
            // `askReturned` has already reported.
            if (task) {
                EXPECT_FALSE(task->isReady());
            }
            answer(*box);
        });
        // Started before asking, so that even a question that blocks gets its answer and the test
        // fails instead of hanging.
        poll.start(1);
        task.emplace(ask());
        askReturned = true;
        // Runs the event loop that drives the timer, the dialog and the coroutine until the task
        // has its result.
        const Answer result = QCoro::waitFor(*task);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the alert stays open";
        return result;
    }

    // Declared before `prompter`, which is given its address; members are destroyed in reverse, so
    // the window also outlives the prompter.
    QWidget window;
    WidgetPrompter prompter{&window};
    // The dialogs `askAndAnswer` has answered so far in this test. Each test has a fixture of its
    // own and so starts from 0.
    int alertsShown = 0;
};

// Only the names and the folder flag matter to the dialog; nothing is created at these paths.
ConflictQuestion question(const QString& name, bool isFolder)
{
    ConflictQuestion question;
    question.src = QUrl::fromLocalFile(QStringLiteral("/from/") + name);
    question.dst = QUrl::fromLocalFile(QStringLiteral("/to/") + name);
    question.isFolder = isFolder;
    return question;
}

TEST_F(WidgetPrompterTest, EachQuestionOpensWindowModalAndResumesWithTheAnswer)
{
    using Ask = std::function<QCoro::Task<bool>()>;
    // The questions are kept as functions, so every case below asks afresh and gets a dialog of
    // its own.
    const Ask goOn = [&] { return prompter.ask(FileOps::ContinueQuestion{"“a.txt” can't be copied."}); };
    const Ask remove = [&] { return prompter.ask(FileOps::deletionQuestion(2)); };
    const struct {
        const char* name;
        Ask ask;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    } cases[] = {
        {"Continue clicked", goOn, [](QMessageBox& box) { clickOn(box, "Continue"); }, true},
        {"Return on Continue, the default", goOn, [](QMessageBox& box) { press(box, Qt::Key_Return); }, true},
        {"Stop clicked", goOn, [](QMessageBox& box) { clickOn(box, "Stop"); }, false},
        {"Escape stops", goOn, [](QMessageBox& box) { press(box, Qt::Key_Escape); }, false},
        {"Delete clicked", remove, [](QMessageBox& box) { clickOn(box, "Delete"); }, true},
        {"Return on Cancel, the default", remove, [](QMessageBox& box) { press(box, Qt::Key_Return); }, false},
        {"Escape cancels", remove, [](QMessageBox& box) { press(box, Qt::Key_Escape); }, false},
    };
    // Both answers that confirm give true. Return is listed for each question because the defaults
    // differ: it means Continue for the first and Cancel for the deletion.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The answer type has to be written out: the `type_identity_t` parameters take no part in
        // deduction, which in turn lets plain lambdas be passed for them.
        EXPECT_EQ(askAndAnswer<bool>(each.ask, each.answer), each.expected);
    }

    // A clash opens a `ConflictDialog` instead of a message box, so the type to wait for is named
    // as well.
    const ConflictAnswer clash = askAndAnswer<ConflictAnswer, ConflictDialog>(
        [&] { return prompter.ask(question(QStringLiteral("a.txt"), false)); },
        [](ConflictDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("File already exists"));
            clickOn(dialog, "Replace All");
        });
    // “Replace All” carries both halves of the answer: the choice is replace and the flag for the
    // remaining clashes is true.
    EXPECT_EQ(clash, (ConflictAnswer{ConflictChoice::replace, true}));
    // Seven cases from the table and the clash make eight dialogs, so none was answered without
    // being shown.
    EXPECT_EQ(alertsShown, 8);
}

TEST_F(WidgetPrompterTest, AWarningGoesAheadOnlyThroughItsConfirmingButton)
{
    // Only the message, the text below it and the confirming title are given. The fields left out
    // then mean a warning icon, a second button called “Cancel” and a confirming default, as the
    // cases show.
    const FileOps::ConfirmationQuestion warning{"Replace 2 items in Photos.zip?", "Already in the archive",
                                                "Replace"};
    const std::function<QCoro::Task<bool>()> ask = [&] { return prompter.ask(warning); };
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    } cases[] = {
        {"Replace clicked", [](QMessageBox& box) { clickOn(box, "Replace"); }, true},
        {"Return on Replace, the default", [](QMessageBox& box) { press(box, Qt::Key_Return); }, true},
        {"Cancel clicked", [](QMessageBox& box) { clickOn(box, "Cancel"); }, false},
        {"Escape cancels", [](QMessageBox& box) { press(box, Qt::Key_Escape); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Wraps the case's own answer, so the look of the box is checked each time before it is
        // closed.
        const bool answered = askAndAnswer<bool>(ask, [&](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.text(), warning.message);
            EXPECT_EQ(box.informativeText(), warning.informativeText);
            each.answer(box);
        });
        EXPECT_EQ(answered, each.expected);
    }
    EXPECT_EQ(alertsShown, 4);
}

TEST_F(WidgetPrompterTest, AWarningMayNameItsCancellingButton)
{
    // With `cancelTitle` set, the second button bears that title in place of “Cancel”. Both it and
    // Escape must still answer false, although `cancelIsDefault` is off.
    const FileOps::ConfirmationQuestion stop{.message = "Stop checksum?",
                                             .informativeText = {},
                                             .confirmTitle = "Stop and Close",
                                             .critical = true,
                                             .cancelIsDefault = false,
                                             .cancelTitle = QStringLiteral("Keep Working")};
    const std::function<QCoro::Task<bool>()> ask = [&] { return prompter.ask(stop); };
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    } cases[] = {
        {"Keep Working clicked", [](QMessageBox& box) { clickOn(box, "Keep Working"); }, false},
        {"Escape keeps working", [](QMessageBox& box) { press(box, Qt::Key_Escape); }, false},
        {"Stop and Close clicked", [](QMessageBox& box) { clickOn(box, "Stop and Close"); }, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const bool answered = askAndAnswer<bool>(ask, [&](QMessageBox& box) {
            // The named button replaces the usual one; a third button would mean that it was added
            // beside it.
            EXPECT_EQ(box.buttons().size(), 2);
            each.answer(box);
        });
        EXPECT_EQ(answered, each.expected);
    }
}

TEST_F(WidgetPrompterTest, ACriticalWarningWhoseCancelIsTheDefaultGoesAheadOnlyWhenClicked)
{
    // Differs from the plain warning above in two flags: `critical` changes the icon, and
    // `cancelIsDefault` moves the default, so Return now answers false where it answered true
    // there.
    const FileOps::ConfirmationQuestion warning{.message = "“a.txt” can’t be moved to the Trash",
                                                .informativeText = "Operation not permitted",
                                                .confirmTitle = "Delete",
                                                .critical = true,
                                                .cancelIsDefault = true};
    const std::function<QCoro::Task<bool>()> ask = [&] { return prompter.ask(warning); };
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        bool expected;
    } cases[] = {
        {"Delete clicked", [](QMessageBox& box) { clickOn(box, "Delete"); }, true},
        {"Return on Cancel, the default", [](QMessageBox& box) { press(box, Qt::Key_Return); }, false},
        {"Escape cancels", [](QMessageBox& box) { press(box, Qt::Key_Escape); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const bool answered = askAndAnswer<bool>(ask, [&](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            // The confirming button comes first in the box's list even though it is not the
            // default.
            EXPECT_EQ(box.buttons().first()->text(), "Delete");
            each.answer(box);
        });
        EXPECT_EQ(answered, each.expected);
    }
}

TEST_F(WidgetPrompterTest, TheFolderChooserOpensWindowModalForFoldersAndAnswersTheChosenOne)
{
    const QString start = temp.folder("start");
    const QString chosen = temp.folder("start/Into");
    const struct {
        const char* name;
        std::function<void(QFileDialog&)> answer;
        // No value stands for a cancelled chooser, which must answer with nothing rather than with
        // an empty address.
        std::optional<QString> expected;
    } cases[] = {
        {"a folder accepted",
         [&](QFileDialog& dialog) {
             // Moves the chooser from `start` into the folder to be chosen; in directory mode,
             // accepting with nothing else selected takes the folder it is in.
             dialog.setDirectory(chosen);
             // `accept` is protected in `QFileDialog` but public in `QDialog`. The call is
             // virtual, so the file dialog's own version still runs.
             static_cast<QDialog&>(dialog).accept();  // as the accepting button does
         },
         chosen},
        {"cancelled", [](QFileDialog& dialog) { dialog.reject(); }, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Taken anew for each case, as the fixture's count runs on through the loop.
        const int shownBefore = alertsShown;
        const std::optional<QUrl> answer = askAndAnswer<std::optional<QUrl>, QFileDialog>(
            [&] { return prompter.ask(FileOps::FolderQuestion{QUrl::fromLocalFile(start), "Extract"}); },
            [&](QFileDialog& dialog) {
                EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
                EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
                EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly)) << "no new folder can be made";
                EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Extract");
                EXPECT_EQ(dialog.directory().absolutePath(), start);
                each.answer(dialog);
            });
        EXPECT_EQ(alertsShown, shownBefore + 1);
        // Whether there is an answer is compared first, so the paths are looked at only when both
        // sides have one.
        EXPECT_EQ(answer.has_value(), each.expected.has_value());
        if (answer && each.expected) {
            EXPECT_EQ(answer->toLocalFile(), *each.expected);
        }
    }
}

TEST_F(WidgetPrompterTest, TheFilesChooserOffersTheQuestionsFiltersAndAnswersTheOneFileChosen)
{
    // The sheet lies directly in the folder where the chooser opens and its name matches the
    // filter set below, so it can be selected there.
    const QString start = temp.folder("sheets");
    const QString sheet = temp.file("sheets/delivery.csv", "Naming Convention,Duration\n");
    FileOps::FilesQuestion question{QUrl::fromLocalFile(start), "Choose"};
    // Asks for a single file, which the dialog shows as the mode `ExistingFile`.
    question.oneFile = true;
    question.nameFilters = {QStringLiteral("Spec sheets (*.xlsx *.csv)")};
    // Calls the chooser directly instead of through the prompter, with the fixture's window as the
    // parent, so the checks of `askAndAnswer` hold for it too.
    const QList<QUrl> answer = askAndAnswer<QList<QUrl>, QFileDialog>(
        [&] { return FilesChooser::present(question, &window); },
        [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
            EXPECT_EQ(dialog.nameFilters(), question.nameFilters);
            EXPECT_EQ(dialog.selectedNameFilter(), question.nameFilters.first());
            EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Choose");
            EXPECT_EQ(dialog.directory().absolutePath(), start);
            dialog.selectFile(sheet);
            static_cast<QDialog&>(dialog).accept();
        });
    // Stops the test here if the list is not of one entry, since `first()` on an empty list is not
    // allowed.
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer.first().toLocalFile(), sheet);
}

TEST_F(WidgetPrompterTest, TheFolderChooserShowsTheQuestionsMessage)
{
    const QString start = temp.folder("start");
    const QString message = QStringLiteral("Where should the local copy of “Cloud” live?");
    // The third field of the question is the message; the other folder test leaves it out.
    const std::optional<QUrl> answer = askAndAnswer<std::optional<QUrl>, QFileDialog>(
        [&] { return prompter.ask(FileOps::FolderQuestion{QUrl::fromLocalFile(start), "Synchronize Here", message}); },
        [&](QFileDialog& dialog) {
            // The label is found by its object name, so that name has to be kept if the chooser's
            // layout changes.
            const auto* shown = dialog.findChild<QLabel*>(QStringLiteral("folderQuestionMessage"));
            // Checked with a test before use, so a missing label is reported and the dialog is
            // still rejected below.
            EXPECT_TRUE(shown);
            if (shown) {
                EXPECT_EQ(shown->text(), message);
            }
            EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Synchronize Here");
            dialog.reject();
        });
    // Rejecting the dialog gives an answer without a value.
    EXPECT_FALSE(answer);
}

TEST_F(WidgetPrompterTest, TheApplicationChooserOpensWindowModalOnDesktopEntriesAndAnswersTheChosenOne)
{
    const QString start = temp.folder("applications");
    // A real file is needed, because the chooser accepts only one that exists.
    const QString entry = temp.file("applications/viewer.desktop", "[Desktop Entry]\nType=Application\n");
    const struct {
        const char* name;
        std::function<void(QFileDialog&)> answer;
        std::optional<QString> expected;
    } cases[] = {
        {"an entry accepted",
         [&](QFileDialog& dialog) {
             dialog.selectFile(entry);
             static_cast<QDialog&>(dialog).accept();  // as the accepting button does
         },
         entry},
        {"cancelled", [](QFileDialog& dialog) { dialog.reject(); }, std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int shownBefore = alertsShown;
        const std::optional<QUrl> answer = askAndAnswer<std::optional<QUrl>, QFileDialog>(
            [&] { return prompter.ask(FileOps::ApplicationQuestion{QUrl::fromLocalFile(start), "Open"}); },
            [&](QFileDialog& dialog) {
                EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
                // The filters are joined so that the pattern may stand in any one of them.
                EXPECT_TRUE(dialog.nameFilters().join(u';').contains("*.desktop"));
                EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Open");
                EXPECT_EQ(dialog.directory().absolutePath(), start);
                each.answer(dialog);
            });
        EXPECT_EQ(alertsShown, shownBefore + 1);
        EXPECT_EQ(answer.has_value(), each.expected.has_value());
        if (answer && each.expected) {
            EXPECT_EQ(answer->toLocalFile(), *each.expected);
        }
    }
}

TEST_F(WidgetPrompterTest, ClashesAreAskedWithTheConflictDialogAndAnAllAnswerIsRemembered)
{
    // Holds one remembered answer for files and one for folders; each call below is given only the
    // one for its kind.
    RememberedAnswers remembered = RememberedAnswers::starting(NameConflicts::ask);
    const ConflictChoice file = askAndAnswer<ConflictChoice, ConflictDialog>(
        [&] { return FileOps::askConflict(prompter, question(QStringLiteral("a.txt"), false), remembered.file); },
        [](ConflictDialog& dialog) { clickOn(dialog, "Skip All"); });
    // `askConflict` returns the bare choice. The “all” half of the answer shows in
    // `remembered.file`, which now settles later file clashes as skipped.
    EXPECT_EQ(file, ConflictChoice::skip);
    EXPECT_EQ(remembered.file, ConflictChoice::skip);

    const ConflictChoice folder = askAndAnswer<ConflictChoice, ConflictDialog>(
        [&] { return FileOps::askConflict(prompter, question(QStringLiteral("A"), true), remembered.folder); },
        [](ConflictDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Folder already exists"));
            auto* box = dialog.findChild<QCheckBox*>();
            ASSERT_NE(box, nullptr);
            // The folder form has a check box for what “Skip All” says in the file form. It is
            // ticked before the click, because the click closes the dialog.
            box->setChecked(true);
            clickOn(dialog, "Update with Newer");
        });
    EXPECT_EQ(folder, ConflictChoice::update);
    EXPECT_EQ(remembered.folder, ConflictChoice::update) << "the box of the folder form is remembered";
    // The folder clash was asked although files already had a remembered answer: one kind does not
    // answer for the other.
    EXPECT_EQ(alertsShown, 2);
}

TEST_F(WidgetPrompterTest, AQuestionWhoseWindowClosesUnderItAnswersStopInsteadOfHanging)
{
    using Ask = std::function<QCoro::Task<bool>(WidgetPrompter&)>;
    const struct {
        const char* name;
        Ask ask;
    } cases[] = {
        {"continue", [](WidgetPrompter& asker) { return asker.ask(FileOps::ContinueQuestion{"“a.txt” can't be copied."}); }},
        {"delete", [](WidgetPrompter& asker) { return asker.ask(FileOps::deletionQuestion(1)); }},
        {"warning", [](WidgetPrompter& asker) {
             return asker.ask(FileOps::ConfirmationQuestion{"Part 2 is not selected", "", "Extract Anyway"});
         }},
        {"clash", [](WidgetPrompter& asker) -> QCoro::Task<bool> {
             // Turns the answer into the bool the other cases give: stop without “all” becomes
             // false, anything else true, so one expectation serves all four.
             const ConflictAnswer answer = co_await asker.ask(question(QStringLiteral("a.txt"), false));
             co_return answer != ConflictAnswer{ConflictChoice::stop, false};
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Held by a plain pointer, because the timer deletes it in the middle of the question; the
        // fixture's window is not used here.
        auto* closing = new QWidget;
        closing->show();
        WidgetPrompter asker{closing};
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Looks for the base class, so the same code serves message boxes and the clash
            // dialog.
            if (qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Stopped first, so that no later tick can delete the window a second time.
                poll.stop();
                // Takes the open dialog, a child of the window, with it, so no button can be
                // pressed any more and the task has to finish by itself.
                delete closing;
            }
        });
        poll.start(1);
        QCoro::Task<bool> asking = each.ask(asker);
        // A task that never finished would keep `waitFor` here for good; false shows that it ended
        // and ended with no.
        EXPECT_FALSE(QCoro::waitFor(asking)) << "a question nobody can answer any more goes on";
    }
}

TEST_F(WidgetPrompterTest, ACopyBatchWaitsForTheDialogWithoutANestedEventLoop)
{
    temp.file("from/a.txt", "new");
    // The name is taken in the target folder with other contents, so the copy has to ask before it
    // can go on.
    const QString there = temp.file("to/a.txt", "old");
    OperationProgress progress;
    OperationJournal journal{temp / "journal.json"};

    // The whole copy is the task here, so the checks in `askAndAnswer` also show that the batch
    // stays suspended while its clash dialog is open.
    const FileOps::Renames renames = askAndAnswer<FileOps::Renames, ConflictDialog>(
        [&] {
            return FileOps::copyOrMove({QUrl::fromLocalFile(temp / "from/a.txt")}, QUrl::fromLocalFile(temp / "to"),
                                       false, NameConflicts::ask,
                                       {.progress = progress, .journal = journal, .prompter = prompter});
        },
        [](ConflictDialog& dialog) { clickOn(dialog, "Keep Both"); });

    // “Keep Both” gives the newcomer another name, so the one file copied is reported as one
    // rename, with its original name first.
    ASSERT_EQ(renames.size(), 1);
    EXPECT_EQ(renames[0].first, "a.txt");
    QFile kept(there);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file that was there before keeps its name and its contents.
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(alertsShown, 1);
    EXPECT_FALSE(progress.isRunning());
}

TEST_F(WidgetPrompterTest, ARealCopyOntoATakenNameEndsAsTheClickedAnswerPromises)
{
    // "a.txt" meets its namesake and is answered in the dialog; "b.txt" comes
    // after it and shows whether the copy went on.
    const struct {
        const char* answer;
        QByteArray there;
        std::optional<QByteArray> keptBeside;
        // `there` is what “to/a.txt” holds afterwards, `keptBeside` what “to/a 2.txt” holds, if it
        // exists, and `wentOn` whether “b.txt” arrived. Keep Both, for example, leaves “old” in
        // place and puts “new” beside it; Stop leaves “old” and no “b.txt”.
        bool wentOn;
    } cases[] = {
        {"Replace", "new", std::nullopt, true},
        {"Keep Both", "old", "new", true},
        {"Skip", "old", std::nullopt, true},
        {"Stop", "old", std::nullopt, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.answer);
        // Each case works in a folder named after its answer, so files left by one cannot pass for
        // the result of another.
        const QString root = temp.folder(QString::fromUtf8(each.answer));
        const QString from = temp.folder(QString::fromUtf8(each.answer) + "/from");
        const QString to = temp.folder(QString::fromUtf8(each.answer) + "/to");
        temp.file(QString::fromUtf8(each.answer) + "/from/a.txt", "new");
        temp.file(QString::fromUtf8(each.answer) + "/from/b.txt", "b");
        temp.file(QString::fromUtf8(each.answer) + "/to/a.txt", "old");
        OperationProgress progress;
        OperationJournal journal{root + "/journal.json"};

        // The renames returned are not looked at; the files on disk are the evidence here.
        askAndAnswer<FileOps::Renames, ConflictDialog>(
            [&] {
                return FileOps::copyOrMove({QUrl::fromLocalFile(from + "/a.txt"), QUrl::fromLocalFile(from + "/b.txt")},
                                           QUrl::fromLocalFile(to), false, NameConflicts::ask,
                                           {.progress = progress, .journal = journal, .prompter = prompter});
            },
            [&](ConflictDialog& dialog) { clickOn(dialog, QString::fromUtf8(each.answer)); });

        EXPECT_EQ(fileBytes(to + "/a.txt"), each.there);
        // The second name is checked in every case, so a Replace or Skip that left an extra copy
        // behind would fail as well.
        EXPECT_EQ(QFile::exists(to + "/a 2.txt"), each.keptBeside.has_value());
        if (each.keptBeside) {
            EXPECT_EQ(fileBytes(to + "/a 2.txt"), *each.keptBeside);
        }
        // Only Stop ends the batch; after Skip the next file must still be copied.
        EXPECT_EQ(QFile::exists(to + "/b.txt"), each.wentOn);
        EXPECT_EQ(fileBytes(from + "/a.txt"), "new") << "a copy leaves its source";
        EXPECT_FALSE(progress.isRunning());
    }
    // One dialog for each of the four cases: “b.txt” has no namesake in the target and must not
    // ask.
    EXPECT_EQ(alertsShown, 4);
}

} // namespace
