/*
 * Draws QR codes into PNG files, hands them to the sheet through a scripted file chooser and
 * checks what lands in the code field, the problem text and the centre's stage. Each import puts a
 * known text in the field first, so a picture without a code can be seen to leave it alone. SetUp
 * opens the sheet with no relay stored; the one test that wants a join starts a relay itself.
 */
#include "ui/transfer/DirectTransferSheet.h"

#include "media/images/QrCode.h"
#include "support/EventLoop.h"
#include "support/RelayProgram.h"
#include "ui/transfer/TransferReceivePage.h"
#include "ui/transfer/TransferSheetFixture.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Kind = DirectTransfer::Stage::Kind;

QString noCodeIn(const QString& name)
{
    return u"No transfer code was found in “"_s + name + u"”. Choose the picture with the sender’s QR code."_s;
}

// Pictures of QR codes drawn with the program's own encoder, read through
// the receive page's Import QR card. Without a relay address a code that
// was read is submitted and stays in the field under the relay problem,
// which shows what was read.
class QrImportTest : public test::TransferSheetTest {
protected:
    void SetUp() override
    {
        TransferSheetTest::SetUp();
        open();
        sheet->setPage(1);
        // The prompter takes the place of the file dialog: it answers from its queue of files and
        // keeps the questions, which the first test inspects.
        sheet->setFilesChooser([this](FileOps::FilesQuestion question) { return prompter.ask(question); });
        settle();
    }

    // Lays the symbols out in a row on white, with 20 pixels around and between them. Two symbols
    // 200 wide and high give a picture of 460 by 240, with the symbols at x = 20 and x = 240. No
    // codes give a blank picture of 200 by 40.
    QString picture(const QString& name, const QStringList& codes)
    {
        QList<QImage> symbols;
        int width = 20, height = 0;
        for (const QString& code : codes) {
            // Dereferenced without a check, so a code passed in must be one the encoder can draw.
            symbols.append(*qrCodeImage(code, 200));
            width += symbols.last().width() + 20;
            height = std::max(height, symbols.last().height());
        }
        QImage image(std::max(width, 200), height + 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        int x = 20;
        for (const QImage& symbol : symbols) {
            painter.drawImage(x, 20, symbol);
            x += symbol.width() + 20;
        }
        painter.end();
        const QString path = temp / name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Imports the file and waits until the sheet has judged it.
    void import(const QString& path)
    {
        sheet->setCodeText(u"typed"_s);
        prompter.files.push_back({fileURL(path)});
        // Made after setCodeText, so a signal from that call is not taken for the verdict, and
        // before the click, so the verdict cannot be missed.
        QSignalSpy judged(sheet, &DirectTransferSheet::codeChanged);
        QTest::mouseClick(&sheet->receivePage().importCard(), Qt::LeftButton);
        EXPECT_TRUE(test::spinUntil([&] { return judged.count() > 0; }));
        settle();
    }
};

TEST_F(QrImportTest, ACodeIsSubmittedAsReadAndWhatHoldsNoneIsNamed)
{
    // The name ends in .png but the content is plain text, so there is no image to decode.
    const QString noCode = temp.file(u"notes.png"_s, "just some text");
    const struct {
        const char* what;
        QString path;
        QString field;
        QString problem;
    } cases[] = {
        {"one code", picture(u"one.png"_s, {u"ABCD-EFGH-JKMN-PQRS"_s}), u"ABCD-EFGH-JKMN-PQRS"_s,
         u"Add the relay address below first — codes work through it."_s},
        {"a code in lower case", picture(u"lower.png"_s, {u"abcd-efgh-jkmn-pqrs"_s}), u"abcd-efgh-jkmn-pqrs"_s,
         u"Add the relay address below first — codes work through it."_s},
        {"no code", picture(u"blank.png"_s, {}), u"typed"_s, noCodeIn(u"blank.png"_s)},
        {"a text that is no code", picture(u"hello.png"_s, {u"hello"_s}), u"typed"_s, noCodeIn(u"hello.png"_s)},
        {"a text file named .png", noCode, u"typed"_s, noCodeIn(u"notes.png"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        import(c.path);
        EXPECT_EQ(sheet->receivePage().codeField().text(), c.field);
        EXPECT_EQ(sheet->codeProblem(), c.problem);
        EXPECT_EQ(center->stage().kind, Kind::idle);
    }
    // Stops the test here if a question is missing, since the lines below index into the list. One
    // import asks one question.
    ASSERT_EQ(prompter.filesQuestions.size(), std::size(cases));
    EXPECT_TRUE(prompter.filesQuestions[0].onePicture);
    EXPECT_EQ(prompter.filesQuestions[0].confirmTitle, u"Read"_s);
    EXPECT_EQ(prompter.filesQuestions[0].message, u"A picture of the sender’s QR code"_s);
}

TEST_F(QrImportTest, OfTwoCodesTheFirstTheReaderFindsIsTaken)
{
    const QString path = picture(u"two.png"_s, {u"ABCD-EFGH-JKMN-PQRS"_s, u"WXYZ-2345-6789-ABCD"_s});
    // Which symbol comes first is left to the reader: the same picture is read directly, and the
    // sheet has to agree with that result.
    const std::optional<QString> first = qrCodeMessage(QImage(path));
    ASSERT_TRUE(first.has_value());
    import(path);
    EXPECT_EQ(sheet->receivePage().codeField().text(), *first);
}

TEST_F(QrImportTest, WithARelayTheCodeJoinsAtOnce)
{
    DirectTransfer::test::RelayProgram relay;
    // Stored when the sheet is already open, so the address must be looked up at the time of the
    // import.
    defaults.set(QString::fromLatin1(DirectTransferCenter::kRelayKey), relay.url().toString());
    import(picture(u"one.png"_s, {u"abcd-efgh-jkmn-pqrs"_s}));
    EXPECT_EQ(center->stage().kind, Kind::connecting);
    EXPECT_EQ(sheet->codeText(), QString());
    EXPECT_EQ(sheet->codeProblem(), std::nullopt);
    center->cancel();
    // The relay is local to this test and goes away before TearDown, so the session is brought to
    // idle while it still runs.
    EXPECT_TRUE(test::spinUntil([&] { return center->stage().kind == Kind::idle; }));
}

TEST_F(QrImportTest, ACancelledChooserChangesNothing)
{
    sheet->setCodeText(u"typed"_s);
    // An empty list of files is the answer of a chooser that was cancelled.
    prompter.files.push_back({});
    QTest::mouseClick(&sheet->receivePage().importCard(), Qt::LeftButton);
    // Nothing is expected to change, so there is no signal to wait for; the used-up answer shows
    // that the question was asked.
    EXPECT_TRUE(test::spinUntil([&] { return prompter.files.empty(); }));
    settle();
    EXPECT_EQ(sheet->codeText(), u"typed"_s);
    EXPECT_EQ(sheet->codeProblem(), std::nullopt);
}

} // namespace
} // namespace tarnwick
