/*
 * Checks the rules of the upload protocol without running a whole send: when a package is refused,
 * how failures are worded, how replies are read, which upload server is accepted, and how names,
 * forms and requests are encoded. Tables pair an input with its expected result and print the
 * input or the message found on a mismatch. Two tests work on a temporary folder, for file sizes
 * and for a settings store. The request test sends what the builders return to a loopback server
 * and compares what arrives there.
 */
#include "remote/uschovna/Reduvada.h"
#include "remote/uschovna/ReduvadaForm.h"
#include "remote/uschovna/ReduvadaProblem.h"
#include "remote/uschovna/ReduvadaReplies.h"
#include "remote/uschovna/ReduvadaRequests.h"
#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Reduvada::Failure;
using Reduvada::UploadReply;

class ReduvadaProtocolTest : public TempFolderTest {
protected:
    // The package check looks at sizes and counts, so a file grown by resize, with zeros for
    // content, is enough even at the size limit.
    QUrl file(const QString& name, qint64 size)
    {
        const QString path = temp.file(name);
        QFile::resize(path, size);
        return fileURL(path);
    }
    // The default sender keeps the sender rule out of cases about other limits. Recipients are
    // numbered r0, r1 and so on, so no two are alike.
    Reduvada::Package withRecipients(int count, const QString& sender = u"me@example.com"_s)
    {
        Reduvada::Package package{sender, {}, {}, u"Files"_s, u"cs"_s};
        for (int at = 0; at < count; ++at)
            package.recipients.append(u"r"_s + QString::number(at) + u"@example.com"_s);
        return package;
    }
};

TEST_F(ReduvadaProtocolTest, TheProblemCheckNamesTheFirstReasonAPackageCannotGo)
{
    const QUrl photos = fileURL(temp.folder(u"Photos"_s));
    // The one file lies in a hidden folder, so Photos counts as having something to send only if
    // hidden entries are included; its 5 bytes are the travel size checked at the end.
    temp.file(u"Photos/.hidden/a.jpg"_s, "12345");
    const QUrl emptyFolder = fileURL(temp.folder(u"Empty"_s));
    const QUrl emptyFile = file(u"empty.txt"_s, 0);
    const QUrl exact = file(u"exact.bin"_s, Reduvada::kMaximumBytes);
    const QUrl oneByte = file(u"one.bin"_s, 1);
    // The same empty file a thousand times: repeats and empty files count towards the file limit,
    // though they add no bytes.
    QList<QUrl> thousand;
    for (int at = 0; at < 1000; ++at)
        thousand.append(emptyFile);
    QList<QUrl> gone;
    // These paths are built but no file is made, so all five are missing.
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
        gone.append(fileURL(temp / name));

    struct Case {
        QList<QUrl> items;
        Reduvada::Package package;
        std::optional<Failure> expected;
    };
    // The first case breaks three rules at once, with no items, no sender and 300 recipients, and
    // noFiles has to win. Five missing names show as three and +2. A sender of blanks counts as
    // none, but matters only once there is a recipient. The limits are tried on both sides: 1000
    // items pass (999 + Photos) and 1001 do not, 200 recipients pass and 201 do not, and the exact
    // byte limit passes while one byte more is refused with the full total.
    const QList<Case> cases{
        {{}, withRecipients(300, {}), Failure::noFiles()},
        {gone, withRecipients(0), Failure::missing(u"“a”, “b”, “c” +2"_s)},
        {{photos}, withRecipients(0, {}), std::nullopt},
        {{emptyFolder}, withRecipients(0), Failure::noFiles()},
        {{emptyFile, emptyFile}, withRecipients(0), Failure::noFiles()},
        {{photos}, withRecipients(1, u" \t"_s), Failure::senderRequired()},
        {thousand + QList<QUrl>{photos}, withRecipients(0), Failure::tooManyFiles()},
        {thousand.mid(1) + QList<QUrl>{photos}, withRecipients(0), std::nullopt},
        {{photos}, withRecipients(200), std::nullopt},
        {{photos}, withRecipients(201), Failure::tooManyRecipients()},
        {{exact}, withRecipients(0), std::nullopt},
        {{exact, oneByte}, withRecipients(0), Failure::tooLarge(Reduvada::kMaximumBytes + 1)},
    };
    for (const Case& each : cases) {
        // Whether there is a failure is compared first, so the values are read only when both
        // sides hold one.
        const std::optional<Failure> found = Reduvada::problem(each.items, each.package);
        EXPECT_EQ(found.has_value(), each.expected.has_value()) << (found ? qPrintable(found->message()) : "none");
        if (found && each.expected) {
            EXPECT_EQ(*found, *each.expected) << qPrintable(found->message());
        }
    }
    EXPECT_EQ(Reduvada::travelSize(photos), 5);
    // The size is printed in units of 10⁹ bytes, which fits a limit of 50 × 1024³ = 53,687,091,200
    // bytes; that is how 53.7 GB can stand beside a limit worded as 50 GB.
    EXPECT_EQ(Failure::tooLarge(Reduvada::kMaximumBytes + 1).message(),
              u"The package is 53.7 GB; Úschovna takes up to 50 GB."_s);
}

TEST(ReduvadaProtocol, FailuresSayWhatTheServiceDidAndWhatToDo)
{
    // A step with a detail ends in a colon and that detail, with no full stop added; with an empty
    // detail the sentence closes after the step.
    const QList<std::pair<Failure, QString>> cases{
        {Failure::step(u"upload of a.txt"_s, u"no offset in reply"_s),
         u"Úschovna did not accept the upload of a.txt step: no offset in reply"_s},
        {Failure::step(u"finish package"_s, {}), u"Úschovna did not accept the finish package step."_s},
        {Failure::http(503), u"Úschovna answered with an error (HTTP 503)."_s},
        {Failure::stalled(u"a.txt"_s), u"Úschovna stopped accepting a.txt part-way. Nothing more was sent; try again "
                                       u"later."_s},
        {Failure::senderRequired(), u"Úschovna needs your email to notify recipients."_s},
        {Failure::tooManyFiles(), u"Úschovna takes up to 1000 files in one package."_s},
        {Failure::tooManyRecipients(), u"Úschovna sends to up to 200 recipients."_s},
        {Failure::noFiles(), u"There is nothing to send."_s},
        {Failure::cancelled(), u"Sending was cancelled."_s},
    };
    for (const auto& [failure, message] : cases)
        EXPECT_EQ(failure.message(), message);
}

TEST(ReduvadaProtocol, RepliesAreReadAsTheServiceWritesThem)
{
    EXPECT_EQ(Reduvada::packageCode(R"({"status":1,"code":"AB12"})"), u"AB12"_s);
    // Status and code may each come as a number or as text, and a numeric code is turned into
    // text.
    EXPECT_EQ(Reduvada::packageCode(R"({"status":"1","code":4711})"), u"4711"_s);
    // A code of "0" counts as no code even though the status is 1.
    EXPECT_EQ(Reduvada::packageCode(R"({"status":1,"code":"0"})"), std::nullopt);
    // Text has to read as the whole number 1: "+1" does, "1.0" does not.
    EXPECT_EQ(Reduvada::packageCode(R"({"status":"+1","code":"x"})"), u"x"_s);
    EXPECT_EQ(Reduvada::packageCode(R"({"status":"1.0","code":"x"})"), std::nullopt);
    EXPECT_EQ(Reduvada::packageCode(R"({"status":0,"code":"x"})"), std::nullopt);
    // A reply that is not JSON and one that is JSON but no object both give no code, without
    // throwing.
    EXPECT_EQ(Reduvada::packageCode("<html>"), std::nullopt);
    EXPECT_EQ(Reduvada::packageCode("[1]"), std::nullopt);

    // The fields are kind, offset, token and detail. A res of 1 needs an offset: without usize the
    // reply is rejected and its token dropped. A res of 2 ends the file. Other replies are
    // rejected with their own text, trimmed of outer blanks, as the detail.
    const QList<std::pair<QByteArray, UploadReply>> chunks{
        {R"({"res":1,"usize":1048576,"tmp":"t1"})", {UploadReply::Kind::accepted, 1048576, u"t1"_s, {}}},
        {R"({"res":"1","usize":"20","tmp":7})", {UploadReply::Kind::accepted, 20, u"7"_s, {}}},
        {R"({"res":1,"tmp":"t"})", {UploadReply::Kind::rejected, 0, {}, u"no offset in reply"_s}},
        {R"({"res":2})", {UploadReply::Kind::complete, 0, {}, {}}},
        {R"( {"res":0,"err":"quota"} )", {UploadReply::Kind::rejected, 0, {}, uR"({"res":0,"err":"quota"})"_s}},
    };
    for (const auto& [reply, expected] : chunks)
        EXPECT_EQ(Reduvada::uploadReply(reply), expected) << reply.constData();

    // The blanks before the doctype must not hide that this is a web page; its markup is replaced
    // by a sentence a user can act on.
    const QString page = Reduvada::replyDetail("  <!DOCTYPE html><html>maintenance</html>");
    EXPECT_EQ(page, u"a web page instead of an answer — the site may have changed how it takes uploads, or be down "
                    u"for maintenance"_s);
    // 299 bytes, then the first byte of "é": the cut leaves U+FFFD.
    const QByteArray cut = QByteArray(299, 'x') + "é and more";
    EXPECT_EQ(Reduvada::replyDetail(cut), QString(299, u'x') + QChar(0xFFFD));
}

TEST(ReduvadaProtocol, OnlyAHostOfTheServicesOwnDomainReceivesTheFiles)
{
    const QUrl service(u"https://www.uschovna.cz/"_s);
    const QList<std::pair<QByteArray, std::optional<QUrl>>> cases{
        {R"({"status":1,"name":"s7.uschovna.cz"})", QUrl(u"https://s7.uschovna.cz/"_s)},
        {R"({"status":"1","name":"uschovna.cz"})", QUrl(u"https://uschovna.cz/"_s)},
        {R"({"status":1,"name":"evil.example"})", std::nullopt},
        {R"({"status":1,"name":"uschovna.cz.evil.example"})", std::nullopt},
        {R"({"status":1,"name":"evilmuschovna.cz"})", std::nullopt},
        {R"({"status":1,"name":"s7.uschovna.cz:8443"})", std::nullopt},
        {R"({"status":1,"name":"s7.uschovna.cz/x"})", std::nullopt},
        {R"({"status":1,"name":"user@s7.uschovna.cz"})", std::nullopt},
        {R"({"status":0,"name":"s7.uschovna.cz"})", std::nullopt},
        {R"({"status":1,"name":""})", std::nullopt},
    };
    for (const auto& [reply, server] : cases)
        EXPECT_EQ(Reduvada::uploadServer(reply, service), server) << reply.constData();
    // With a numeric address as the service, the host has to be the same but the port may differ,
    // and the scheme is taken from the service. The upload server test of the send relies on this
    // to run a second loopback server.
    const QUrl loopback(u"http://127.0.0.1:4000/"_s);
    EXPECT_EQ(Reduvada::uploadServer(R"({"status":1,"name":"127.0.0.1:4001"})", loopback),
              QUrl(u"http://127.0.0.1:4001/"_s));
    EXPECT_EQ(Reduvada::uploadServer(R"({"status":1,"name":"10.0.0.1:4001"})", loopback), std::nullopt);
}

TEST(ReduvadaProtocol, NamesAndFormsAreEncodedAsThePageEncodesThem)
{
    // The header keeps letters and digits outside ASCII as raw UTF-8 and leaves parentheses alone,
    // but escapes the space as %20 and the ampersand as %26.
    EXPECT_EQ(Reduvada::nameHeader(u"Zpráva (final) & 2.pdf"_s), "Zpr\xC3\xA1va%20(final)%20%26%202.pdf");
    EXPECT_EQ(Reduvada::nameHeader(u"日本 ٣.txt"_s), QByteArray("日本%20٣.txt"));
    // A form follows other rules than the header: a space becomes a plus, the comma, percent sign
    // and square brackets are escaped, and the asterisk stays.
    EXPECT_EQ(Reduvada::formBody({{u"message"_s, u"Tom & Jerry, 100%*"_s}, {u"filenames[]"_s, u"a b.txt"_s}}),
              "message=Tom+%26+Jerry%2C+100%25*&filenames%5B%5D=a+b.txt");
    // Semicolons, commas and line breaks all separate. Blanks around an entry and empty entries
    // are dropped, and "two" repeats "Two" when case is ignored, so the first spelling stays.
    EXPECT_EQ(Reduvada::recipients(u" one ; Two,\n two ,, \r\n"_s), (QStringList{u"one"_s, u"Two"_s}));
    EXPECT_EQ(Reduvada::recipients(u" \t ,;"_s), QStringList());
}

TEST_F(ReduvadaProtocolTest, TheServiceAddressIsTheSettingWhenItIsAWebAddress)
{
    Defaults defaults(temp / u"defaults.json"_s);
    // A missing setting, a scheme such as ftp and text that is no address all fall back to the
    // default; plain http is accepted, which lets a loopback server stand in for the service.
    const QList<std::pair<std::optional<QString>, QUrl>> cases{
        {std::nullopt, QUrl(u"https://www.uschovna.cz/"_s)},
        {u"http://127.0.0.1:4000/"_s, QUrl(u"http://127.0.0.1:4000/"_s)},
        {u"ftp://127.0.0.1/"_s, QUrl(u"https://www.uschovna.cz/"_s)},
        {u"not an address"_s, QUrl(u"https://www.uschovna.cz/"_s)},
    };
    for (const auto& [stored, expected] : cases) {
        // An empty QVariant stands for no stored address, and each pass overwrites the value of
        // the one before.
        defaults.set(QString(Reduvada::kServiceAddressKey), stored ? QVariant(*stored) : QVariant());
        EXPECT_EQ(Reduvada::serviceAddress(defaults), expected) << qPrintable(stored.value_or(u"none"_s));
    }
}

// Each request as the service receives it: sent to a server the test
// starts, checked for path, query, headers and body.
TEST(ReduvadaProtocol, EveryRequestCarriesItsPathQueryHeadersAndBody)
{
    LoopbackHttpServer server;
    const QUrl service = server.base();
    const QByteArray referer = service.toString().toUtf8() + "/poslat-zasilku";
    const Reduvada::Package package{u"me@example.com"_s, {u"a@x.cz"_s, u"b@x.cz"_s}, u"Hi there"_s, u"Files"_s,
                                    u"cs"_s};
    // Each stamped request gets its own last argument, so a stamp that ends up in the wrong
    // request shows. Where two addresses are passed, the service and the upload server are the
    // same here.
    const QList<Http::Request> requests{
        Reduvada::pageRequest(service),
        Reduvada::targetRequest(service, {u"a b.txt"_s, u"Photos.zip"_s}, 1234, 1700000000123),
        Reduvada::serverTestRequest(service, service, 1700000000124),
        Reduvada::createRequest(service, service, package, 1700000000125),
        Reduvada::chunkRequest(service, service,
                               {u"PKG"_s, u"a b.txt"_s, 10, 4, u"t1"_s, QByteArray("\x00\x01" "ab", 4)},
                               1700000000126),
        Reduvada::finishRequest(service, u"PKG"_s, 1700000000127),
    };
    // One request is finished before the next is sent, so the server's list has the order of this
    // one.
    for (const Http::Request& request : requests) {
        const Http::Answer answer = runTask(Http::send(request));
        EXPECT_EQ(answer.outcome, Http::Answer::Outcome::answered) << qPrintable(request.url.toString());
    }
    const QList<LoopbackHttpServer::Request> seen = server.requests();
    // Stops the test on a wrong count, since the lines below index up to 5.
    ASSERT_EQ(seen.size(), 6);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/poslat-zasilku");
    EXPECT_EQ(seen[0].headers.value("accept"), "text/html");

    // The stamp is the entire query, with no name and no equals sign.
    EXPECT_EQ(seen[1].path, "/ajax/package_target/?1700000000123");
    EXPECT_EQ(seen[1].body, "filenames%5B%5D=a+b.txt&filenames%5B%5D=Photos.zip&size=1234");
    EXPECT_EQ(seen[2].path, "/ajax/test_xss?1700000000124");
    EXPECT_EQ(seen[2].body, "test=test");
    EXPECT_EQ(seen[3].path, "/ajax/zalozeni_zasilky?1700000000125");
    // Every recipient gets a field of its own under the same name, in list order.
    EXPECT_EQ(seen[3].body, "sender_mail=me%40example.com&package_recipients%5B%5D=a%40x.cz&package_recipients%5B%5D=b%40x.cz"
                            "&message=Hi+there&premium_checkbox=0&vice_moznosti=1&mail_subject=Files&language_to=cs");
    // The requests with a form body: target, server test, create and finish. Index 0 is the page,
    // fetched with GET, and 4 is the chunk, which carries raw bytes.
    for (const int form : {1, 2, 3, 5}) {
        EXPECT_EQ(seen[form].method, "POST");
        EXPECT_EQ(seen[form].headers.value("content-type"), "application/x-www-form-urlencoded; charset=UTF-8");
        EXPECT_EQ(seen[form].headers.value("x-requested-with"), "XMLHttpRequest");
        EXPECT_EQ(seen[form].headers.value("accept"), "application/json, text/javascript, */*; q=0.01");
        EXPECT_EQ(seen[form].headers.value("referer"), referer);
    }

    const LoopbackHttpServer::Request& chunk = seen[4];
    // A chunk carries its stamp as the last part of the path, not as a query.
    EXPECT_EQ(chunk.path, "/ajax/ajax_upload/1700000000126");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. The literal is split because "a" and "b" are hex digits and would otherwise be read as
    // part of the \x01 escape.
    EXPECT_EQ(chunk.body, QByteArray("\x00\x01" "ab", 4));
    // x_size is the whole file, x_usize the offset the chunk starts at and x_csize the bytes in
    // this body: 4 bytes from offset 4 of a file of 10.
    const QMap<QByteArray, QByteArray> expected{{"x_package", "PKG"}, {"x_name", "a%20b.txt"}, {"x_size", "10"},
                                                {"x_usize", "4"},     {"x_csize", "4"},        {"x_tmp", "t1"},
                                                {"content-type", "application/octet-stream"},
                                                {"x-requested-with", "XMLHttpRequest"},       {"referer", referer}};
    for (auto header = expected.cbegin(); header != expected.cend(); ++header)
        EXPECT_EQ(chunk.headers.value(header.key()), header.value()) << header.key().constData();
    EXPECT_FALSE(chunk.headers.contains("accept"));

    // Create and finish share a path, so the body alone tells them apart.
    EXPECT_EQ(seen[5].path, "/ajax/zalozeni_zasilky?1700000000127");
    EXPECT_EQ(seen[5].body, "package_code=PKG&dokoncit=true");
    EXPECT_EQ(Reduvada::packageLink(service, u"AB12"_s), QUrl(service.toString() + u"/zasilka/AB12"_s));
}

} // namespace
} // namespace tarnwick::test
