/*
 * Drives the sending sheet through its own widgets against a loopback HTTP service and checks what
 * it shows, stores, copies and sends. Tests that need a sheet begin with open(), which lists the
 * files, takes the sheet from the router and leaves it in a member that dialog() reads. Key
 * presses and clicks then start a send, resting() and settle() let the job and the widgets catch
 * up, and the job's phase tells which part of the dialog to look at. The answers set on the
 * service decide whether a send ends, hangs or fails. The wording helpers are checked from tables,
 * without a sheet.
 */
#include "ui/uschovna/ReduvadaSheet.h"

#include "core/theme/ThemeRoles.h"
#include "state/AppState.h"
#include "support/EventLoop.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetField.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeText.h"
#include "ui/sheets/SheetRouter.h"
#include "ui/theme/SegmentedChoice.h"
#include "ui/uschovna/ReduvadaDialog.h"
#include "ui/uschovna/ReduvadaTexts.h"
#include "ui/uschovna/ReduvadaFixture.h"

#include <QProgressBar>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Answer = test::LoopbackHttpServer::Answer;
using Kind = ReduvadaJob::Phase::Kind;

// The sheet over the window, as the router makes it, for the files
// selected in "w".
class ReduvadaSheetTest : public test::ReduvadaTest {
protected:
    // Leaves the new sheet in the member `sheet` and overwrites the earlier pointer without
    // deleting what it pointed to, so a test that opens twice deletes the first sheet itself. With
    // `wait` false it returns before the files have been surveyed.
    ReduvadaSheet& open(const QStringList& selected, bool wait = true)
    {
        list(PaneSide::left, u"w"_s, selected);
        sheet = qobject_cast<ReduvadaSheet*>(SheetRouter::sheetContent(SheetKind::reduvada, state()));
        EXPECT_NE(sheet, nullptr);
        // The layout makes the sheet a child of the window. The isVisible() checks depend on this,
        // since a child counts as visible only while its window is shown.
        window.layout()->addWidget(sheet);
        window.show();
        if (wait) {
            EXPECT_TRUE(surveyed(*sheet));
            settle();
        }
        return *sheet;
    }
    // Needs open() first: `sheet` is null until then.
    ReduvadaDialog& dialog() const { return *sheet->dialog(); }
    // Adds to what the field already holds, so two calls in a row build up one text.
    void type(QWidget& field, const QString& text) { QTest::keyClicks(&field, text); }

    ReduvadaSheet* sheet = nullptr;
};

TEST_F(ReduvadaSheetTest, TheRouterMakesTheSheetLayoutAtItsFixedSize)
{
    ReduvadaSheet& shown = open({u"report.pdf"_s});
    ASSERT_NE(shown.dialog(), nullptr);
    EXPECT_EQ(shown.page(), nullptr);
    EXPECT_EQ(dialog().size(), QSize(540, 470));
    EXPECT_TRUE(ToolViews::available(SheetKind::reduvada));
}

TEST_F(ReduvadaSheetTest, TheSubtitleNamesOneFileOrCountsTheFilesWithTheirSize)
{
    // Sizes use decimal units with one digit: 1,500,012 bytes still read 1.5 MB. One file is shown
    // by its name, while none at all is a count of 0.
    const struct {
        QStringList selected;
        QString subtitle;
    } cases[] = {
        {{u"report.pdf"_s}, u"report.pdf  ·  1.5 MB"_s},
        // 1,500,000 + 12 bytes.
        {{u"report.pdf"_s, u"notes.txt"_s}, u"2 items  ·  1.5 MB"_s},
        {{}, u"0 items  ·  0 B"_s},
    };
    for (const auto& row : cases) {
        ReduvadaSheet& shown = open(row.selected);
        EXPECT_EQ(dialog().subtitle().text(), row.subtitle) << row.selected.join(u',').toStdString();
        // Takes the sheet out of the window before the next row adds its own. `sheet` dangles
        // until open() sets it again.
        delete &shown;
    }
}

TEST_F(ReduvadaSheetTest, NothingChosenShowsItsFailureAtOnceAndReturnSendsNothing)
{
    open({});
    EXPECT_TRUE(dialog().problemLine().isVisible());
    EXPECT_EQ(dialog().problemLine().text(), u"There is nothing to send."_s);
    EXPECT_FALSE(dialog().sendButton().isEnabled());
    // Return in a field is a second way to send, so the disabled button alone would not prove that
    // nothing goes out.
    QTest::keyClick(&dialog().toField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet->job().phase().kind, Kind::idle);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ReduvadaSheetTest, TheSizeIsWorkedOutOncePerListOfFiles)
{
    ReduvadaSheet& shown = open({u"report.pdf"_s, u"Photos"_s});
    EXPECT_EQ(dialog().subtitle().text(), u"2 items  ·  1.5 MB"_s);
    EXPECT_EQ(shown.folderCount(), 1);
    EXPECT_TRUE(dialog().sendButton().isEnabled());

    // Shown again over the same files it keeps what it worked out: the
    // folders are not walked again each time the sheet comes back.
    QFile::resize(temp / u"w/report.pdf"_s, 3'000'000);
    // Hiding and showing the window also hides and shows the sheet inside it. The file on disk now
    // has twice its old size, so a second survey would give away its run with a total near 3 MB.
    window.hide();
    window.show();
    settle();
    EXPECT_EQ(dialog().subtitle().text(), u"2 items  ·  1.5 MB"_s);
}

TEST_F(ReduvadaSheetTest, RecipientsNeedASenderWhoseNoteShowsOnlyWithThem)
{
    open({u"report.pdf"_s});
    EXPECT_FALSE(dialog().fromRow().note()->isVisible());
    EXPECT_FALSE(dialog().problemLine().isVisible());
    EXPECT_TRUE(dialog().sendButton().isEnabled()) << "a link needs no sender";

    type(dialog().toField(), u"ann@example.com"_s);
    EXPECT_TRUE(dialog().fromRow().note()->isVisible());
    EXPECT_EQ(dialog().fromRow().note()->text(), u"Recipients see it as the sender."_s);
    EXPECT_EQ(dialog().problemLine().text(), u"Úschovna needs your email to notify recipients."_s);
    EXPECT_FALSE(dialog().sendButton().isEnabled());

    type(dialog().fromField(), u"  "_s);
    EXPECT_FALSE(dialog().sendButton().isEnabled()) << "spaces are no sender";
    type(dialog().fromField(), u"me@example.com"_s);
    EXPECT_FALSE(dialog().problemLine().isVisible());
    EXPECT_TRUE(dialog().sendButton().isEnabled());
}

TEST_F(ReduvadaSheetTest, TimeLeftReadsInMinutesUnderAnHourAndInTenthsOfHoursBeyond)
{
    // The time is (total - sent) / rate, cut down to whole minutes: 3,599,000,000 bytes at
    // 1,000,000 a second are 3,599 s or 59.98 min, shown as 59. From 3,600 s on it turns to hours
    // with one decimal. More sent than the total (500 of 100) reads as nearly done, and a rate
    // that is zero, negative or not a number gives no text.
    const struct {
        qint64 sent;
        qint64 total;
        double rate;
        QString text;
    } cases[] = {
        {0, 30'000'000, 1e6, u"under a minute left"_s},
        {0, 60'000'000, 1e6, u"about 1 min left"_s},
        {0, 3'599'000'000, 1e6, u"about 59 min left"_s},
        {0, 3'600'000'000, 1e6, u"about 1.0 h left"_s},
        {0, 5'400'000'000, 1e6, u"about 1.5 h left"_s},
        {500, 100, 1e6, u"under a minute left"_s},
        {0, 100, 0, QString()},
        {0, 100, -5, QString()},
        {0, 100, std::numeric_limits<double>::quiet_NaN(), QString()},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ReduvadaSheet::timeLeftText(row.sent, row.total, row.rate), row.text) << row.total;
}

TEST(ReduvadaTextsTest, TheRateShowsOnlyWhenMeasured)
{
    // 61,000,000 bytes are left at 1,000,000.7 a second, which is just under 61 s and so reads as
    // 1 min.
    const Reduvada::Progress measured{1'000'000, 62'000'000, u"a.mov"_s, 1'000'000.7};
    EXPECT_EQ(ReduvadaTexts::amounts(measured), u"1 MB of 62 MB"_s);
    EXPECT_EQ(ReduvadaTexts::rate(measured).toStdString(), "1 MB/s  ·  about 1 min left");
    // Infinity has to be refused as well, although dividing by it would give a harmless-looking 0
    // s left.
    for (const double rate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(ReduvadaTexts::rate({0, 100, u"a.mov"_s, rate}), QString()) << rate;
    EXPECT_EQ(ReduvadaTexts::recipientLine(0), u"Link only"_s);
    EXPECT_EQ(ReduvadaTexts::recipientLine(1), u"Email to 1 recipient"_s);
    EXPECT_EQ(ReduvadaTexts::linkNote(3), u"Also emailed to 3 recipients."_s);
}

TEST_F(ReduvadaSheetTest, ASendToTwoStoresTheTrimmedSenderAndEndsWithTheLinkOnTheClipboard)
{
    open({u"report.pdf"_s});
    type(dialog().toField(), u"ann@example.com, bob@example.com"_s);
    type(dialog().fromField(), u"  me@example.com  "_s);
    dialog().messageEditor().setFocus();
    QTest::keyClicks(&dialog().messageEditor(), u"Hi"_s);
    dialog().languagePicker().setFocus();
    const QRectF slovak = dialog().languagePicker().segment(1);
    QTest::mouseClick(&dialog().languagePicker(), Qt::LeftButton, {}, slovak.center().toPoint());
    EXPECT_EQ(sheet->language(), u"sk"_s);
    // A known text on the clipboard, so that the later check can pass only if this send puts the
    // link there.
    QGuiApplication::clipboard()->setText(u"before"_s);

    // The click is handled before mouseClick() returns, but replies need the event loop. The
    // connecting state can therefore be checked here without a race, until resting() runs the
    // loop.
    QTest::mouseClick(&dialog().sendButton(), Qt::LeftButton);
    // Nothing has come back from the service yet.
    EXPECT_EQ(sheet->job().phase().kind, Kind::sending);
    EXPECT_TRUE(dialog().sending().isVisible());
    EXPECT_EQ(dialog().amountsText().text(), u"Connecting to Úschovna…"_s);
    EXPECT_FALSE(dialog().fileText().isVisible());
    EXPECT_TRUE(dialog().stopButton().isVisible());
    EXPECT_FALSE(dialog().sendButton().isVisible());

    ASSERT_TRUE(resting(*sheet));
    settle();
    ASSERT_EQ(sheet->job().phase().kind, Kind::done);
    EXPECT_TRUE(dialog().result().isVisible());
    EXPECT_EQ(dialog().resultText().text(), u"Sent to 2 recipients. The link is on the clipboard."_s);
    EXPECT_EQ(dialog().linkText().text(), link().toString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link().toString());
    EXPECT_EQ(defaults.text(ReduvadaSheet::kSenderKey), u"me@example.com"_s);
    EXPECT_EQ(dialog().fromField().text(), u"  me@example.com  "_s) << "the field keeps what was typed";
    // Keeps the body of the first matching request only. The body is form-encoded: %5B%5D stands
    // for [] and %40 for @. That bob's address follows the equals sign directly shows that the
    // list was split at the comma and the space after it dropped.
    QByteArray opened;
    for (const auto& request : service.requests())
        if (request.path.contains("zalozeni_zasilky") && opened.isEmpty())
            opened = request.body;
    EXPECT_TRUE(opened.contains("package_recipients%5B%5D=bob%40example.com")) << opened.constData();
    EXPECT_TRUE(opened.contains("sender_mail=me%40example.com")) << opened.constData();

    delete sheet;
    open({u"report.pdf"_s});
    EXPECT_EQ(dialog().fromField().text(), u"me@example.com"_s) << "the next sheet starts with the stored sender";
}

TEST_F(ReduvadaSheetTest, ALinkOnlySendSaysSoAndTheLinkIsCopiedOncePerSend)
{
    open({u"report.pdf"_s, u"Photos"_s});
    // Return with no recipients is a valid send, for a link alone.
    QTest::keyClick(&dialog().toField(), Qt::Key_Return);
    ASSERT_TRUE(resting(*sheet));
    settle();
    ASSERT_EQ(sheet->job().phase().kind, Kind::done);
    EXPECT_EQ(dialog().resultText().text(), u"Sent. The link is on the clipboard."_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link().toString());

    // Copied since, then the sheet is shown again: what was copied stays.
    QGuiApplication::clipboard()->setText(u"copied since"_s);
    // Showing the sheet again in the done phase must not count as a new result, or it would
    // overwrite what the user has copied since. Only the copy button may put the link back.
    window.hide();
    settle();
    window.show();
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"copied since"_s);
    QTest::mouseClick(&dialog().copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link().toString());

    // Return is Done now, and only Done.
    const auto returnKey = [](QWidget& button) {
        ActiveToolDefaultAction* action = button.findChild<ActiveToolDefaultAction*>();
        return action && action->armed();
    };
    EXPECT_TRUE(returnKey(dialog().doneButton()));
    EXPECT_FALSE(returnKey(dialog().sendButton()));
    QTest::mouseClick(&dialog().doneButton(), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(ReduvadaSheetTest, CtrlEscapeCancelsStopsOrClosesByPhase)
{
    open({u"report.pdf"_s});
    QTest::keyClick(&dialog().toField(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 1) << "Cancel";

    // The upload hangs after the first chunk, so the send stays busy.
    service.answerInTurn("/ajax/ajax_upload/*", {Answer::json(R"({"res":1,"usize":104858,"tmp":"t"})"),
                                                 Answer::silence()});
    QTest::mouseClick(&dialog().sendButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return sheet->job().progress().has_value(); }));
    settle();
    EXPECT_EQ(dialog().amountsText().text(), u"104.9 KB of 1.5 MB"_s);
    EXPECT_TRUE(dialog().rateText().isVisible());
    // The speed depends on the machine, so only the end of the text is fixed.
    EXPECT_TRUE(dialog().rateText().text().endsWith(u"/s  ·  under a minute left"_s));
    EXPECT_EQ(dialog().fileText().text(), u"report.pdf"_s);
    // 104,858 of 1,500,000 bytes is 0.0699, which in thousandths is 69 once cut down.
    EXPECT_EQ(dialog().progressBar().value(), 69);
    // During a send the same keys stop the job and keep the sheet open: the phase goes back to
    // idle and `dismissed` stays at 1.
    QTest::keyClick(&dialog().amountsText(), Qt::Key_Escape, Qt::ControlModifier);
    ASSERT_TRUE(resting(*sheet));
    settle();
    EXPECT_EQ(sheet->job().phase().kind, Kind::idle) << "Stop";
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(dialog().form().isVisible());

    service.answer("/ajax/package_target/", Answer::json("{}", 500, "Internal Server Error"));
    QTest::mouseClick(&dialog().sendButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    settle();
    ASSERT_EQ(sheet->job().phase().kind, Kind::failed);
    EXPECT_EQ(dialog().failureText().text(), u"Úschovna answered with an error (HTTP 500)."_s);
    EXPECT_TRUE(dialog().tryAgainButton().isVisible());
    QTest::keyClick(&dialog().failureText(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(dismissed, 2) << "Close";
}

TEST_F(ReduvadaSheetTest, TryAgainSendsTheCurrentFormWithoutStoringTheSender)
{
    open({u"report.pdf"_s});
    type(dialog().fromField(), u"first@example.com"_s);
    service.answer("/ajax/package_target/", Answer::json("{}", 500, "Internal Server Error"));
    QTest::mouseClick(&dialog().sendButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    ASSERT_EQ(sheet->job().phase().kind, Kind::failed);

    // Changes the form after the failure, so the sender in the next request tells whether the
    // retry reads the form anew or repeats the old one. The stored sender must stay the one from
    // the send button.
    sheet->setFrom(u"second@example.com"_s);
    service.answer("/ajax/package_target/", Answer::json(R"({"status":1})"));
    QTest::mouseClick(&dialog().tryAgainButton(), Qt::LeftButton);
    ASSERT_TRUE(resting(*sheet));
    EXPECT_EQ(sheet->job().phase().kind, Kind::done);
    EXPECT_EQ(defaults.text(ReduvadaSheet::kSenderKey), u"first@example.com"_s);
    // Joins the bodies of all matching requests, so the check holds whether or not the failed
    // attempt had already sent one.
    QByteArray opened;
    for (const auto& request : service.requests())
        if (request.path.contains("zalozeni_zasilky"))
            opened += request.body;
    EXPECT_TRUE(opened.contains("second%40example.com")) << opened.constData();
}

} // namespace
} // namespace tarnwick
