/*
 * Runs font downloads against a loopback HTTP server that plays both the style sheet service and
 * the file host, then checks the files on disk, the error text, the signals and the requests that
 * were sent. A test sets the server's answers, gets a GoogleFonts from the fixture's fonts(),
 * starts a download and spins the event loop until the completion callback has run. Two real
 * DejaVu fonts serve as the bodies. The first three tests download nothing and call the
 * GoogleStyleSheet functions for parsing, addresses and signatures directly.
 */
#include "fonts/google/GoogleFonts.h"
#include "fonts/google/GoogleStyleSheet.h"
#include "fonts/library/FontLibrary.h"

#include "support/EventLoop.h"
#include "support/FontFixtures.h"
#include "support/ManualClock.h"
#include "support/TlsServers.h"
#include "GoogleFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::LoopbackHttpServer;

// One "@font-face" block as the CSS API writes it.
QByteArray block(const QByteArray& style, const QByteArray& weight, const QByteArray& url)
{
    // The address goes in unquoted and unescaped, so a test can hand over a relative or foreign
    // one and it reaches the parser exactly as given.
    return "@font-face {\n  font-family: 'X';\n  font-style: " + style + ";\n  font-weight: " + weight
        + ";\n  src: url(" + url + ") format('truetype');\n}\n";
}

LoopbackHttpServer::Answer css(const QByteArray& text)
{
    LoopbackHttpServer::Answer answer;
    answer.headers = {{"Content-Type", "text/css"}};
    answer.body = text;
    return answer;
}

// Sets no Content-Type, so a font and a web page served through this differ in nothing but their
// bytes.
LoopbackHttpServer::Answer bytes(const QByteArray& body)
{
    LoopbackHttpServer::Answer answer;
    answer.body = body;
    return answer;
}

// A file that cannot be opened gives an empty array, just like an empty file; a comparison with
// real font data fails for both.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class GoogleFontsDownload : public test::GoogleFixture {
protected:
    void SetUp() override
    {
        GoogleFixture::SetUp();
        // A skip during SetUp keeps the test body from running, so no test ever serves empty font
        // data. It also skips the tests that use neither font.
        if (!test::dejavuPair(sans, serif))
            GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    }

    // The two parts are joined as plain text, so path has to bring its own leading slash.
    QByteArray url(const QByteArray& path) const { return server.base().toString().toUtf8() + path; }
    static GoogleFamily family(const QString& name, const QStringList& variants)
    {
        GoogleFamily record;
        record.family = name;
        record.variants = variants;
        return record;
    }
    // Downloads and waits for the completion.
    void run(GoogleFonts& google, const GoogleFamily& record, const std::optional<QStringList>& variants = {})
    {
        // The callback is awaited for failed downloads as well, so callers can read error() right
        // after this. Without variants, the download covers all those of the record. ASSERT_TRUE
        // needs a void function, which is why the outcome is read from google and not returned.
        bool done = false;
        google.download(record, variants, [&] { done = true; });
        ASSERT_TRUE(test::spinUntil([&] { return done; }));
    }
    // Filters a copy of the server's log, keeping the order in which the requests came.
    QList<LoopbackHttpServer::Request> sheetRequests() const
    {
        QList<LoopbackHttpServer::Request> sheets = server.requests();
        sheets.removeIf([](const LoopbackHttpServer::Request& request) { return !request.path.startsWith("/css2?"); });
        return sheets;
    }
    QStringList filesIn(const QString& family) const
    {
        // Hidden entries are listed too, so a leftover temporary file with a leading dot would
        // show up. QDir sorts by name unless told otherwise, so expected lists are written in name
        // order. A missing folder gives an empty list as well.
        return QDir(folder() + u'/' + family).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Whole font files, loaded anew for each test. Serving two different ones shows which body
    // landed under which file name.
    QByteArray sans;
    QByteArray serif;
};

TEST_F(GoogleFontsDownload, styleSheetBlocksGiveKeysAndAddresses)
{
    // Six blocks, of which three count. Italic with the weight " 700 " becomes the key 700i, so
    // the weight is trimmed and italic adds an i, while oblique 300 stays plain 300. Dropped are
    // the block whose url( is not closed before format(, the one without a font-weight and the one
    // with an empty address.
    const QString sheet = u"/* latin */\n"_s
        + QString::fromUtf8(block("normal", "400", "https://h/a.ttf") + block("italic", " 700 ", "https://h/b.ttf")
                            + block("oblique", "300", "https://h/c.ttf"))
        + u"@font-face { font-style: normal; font-weight: 500; src: url(https://h/open.ttf format('truetype'); }"_s
        + u"@font-face { font-style: normal; src: url(https://h/d.ttf); }"_s
        + u"@font-face { font-style: normal; font-weight: 600; src: url(); }"_s;
    EXPECT_EQ(GoogleStyleSheet::parseFontFaces(sheet),
              (QList<GoogleStyleSheet::FontFace>{{u"400"_s, QUrl(u"https://h/a.ttf"_s)},
                                                 {u"700i"_s, QUrl(u"https://h/b.ttf"_s)},
                                                 {u"300"_s, QUrl(u"https://h/c.ttf"_s)}}));
    // The same declarations outside an @font-face block yield nothing.
    EXPECT_TRUE(GoogleStyleSheet::parseFontFaces(u"font-style: normal; font-weight: 400; url(x)"_s).isEmpty());
}

TEST_F(GoogleFontsDownload, theStyleSheetAddressOrdersTuplesAsText)
{
    const QUrl base(u"https://fonts.example"_s);
    // Each key turns into an italic flag and a weight: 700i becomes 1,700 and 90 becomes 0,90. The
    // pairs are sorted as strings, so 0,400 comes before 0,90 because the character 4 sorts before
    // 9; by number, 90 would come first.
    const auto url = GoogleStyleSheet::css2Url(base, u"Open Sans"_s, {u"700i"_s, u"90"_s, u"400"_s, u"100"_s});
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toString(), u"https://fonts.example/css2?family=Open+Sans:ital,wght@0,100;0,400;0,90;1,700"_s);
    // Such names get no address at all instead of an escaped one. An & or # would end the family
    // parameter early, and a % would read as the start of an escape.
    for (const QString& name : {u"A&B"_s, u"A#B"_s, u"A%20B"_s, u"Ünï"_s, QString()})
        EXPECT_FALSE(GoogleStyleSheet::css2Url(base, name, {u"400"_s}).has_value()) << name.toStdString();
}

TEST_F(GoogleFontsDownload, fontDataIsKnownByItsSignature)
{
    // The length 8 is spelled out because the literal starts with a zero byte, where a QByteArray
    // made from the bare literal would end. OTTO and ttcf pass with exactly four bytes, while OTT
    // is one short and fails. The web font container wOFF is refused too.
    const QList<std::pair<QByteArray, bool>> cases = {
        {QByteArray("\x00\x01\x00\x00rest", 8), true}, {"OTTO", true}, {"true....", true}, {"ttcf", true},
        {"OTT", false}, {"<!DOCTYPE html>", false}, {"wOFF....", false}, {"", false},
    };
    for (const auto& [data, font] : cases)
        EXPECT_EQ(GoogleStyleSheet::isFontData(data), font) << data.toStdString();
}


TEST_F(GoogleFontsDownload, stylesLandInTheFamilyFolderAndTheLibraryFindsThem)
{
    server.answer("/css2*", css(block("normal", "400", url("/s/a.ttf")) + block("italic", "700", url("/s/b.ttf"))));
    server.answer("/s/a.ttf", bytes(sans));
    server.answer("/s/b.ttf", bytes(serif));
    const auto google = fonts();
    QSignalSpy downloading(google.get(), &GoogleFonts::downloadingChanged);
    // The double space shows how the name is treated in each place: the folder keeps it as it is,
    // the address writes one plus sign per space (Deja++Vu+X), and the file names drop all spaces
    // (DejaVuX-400.ttf).
    run(*google, family(u"Deja  Vu X"_s, {u"400"_s, u"700i"_s}));

    const QList<LoopbackHttpServer::Request> sheets = sheetRequests();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets[0].path, "/css2?family=Deja++Vu+X:ital,wght@0,400;1,700");
    // The CSS API chooses the font format by the user agent. An old browser string gets plain
    // TrueType, which the signature check accepts, where a modern one would get a web font
    // container.
    EXPECT_EQ(sheets[0].headers.value("user-agent"), "Mozilla/4.0");
    EXPECT_EQ(readAll(folder() + u"/Deja  Vu X/DejaVuX-400.ttf"_s), sans);
    EXPECT_EQ(readAll(folder() + u"/Deja  Vu X/DejaVuX-700i.ttf"_s), serif);
    EXPECT_EQ(filesIn(u"Deja  Vu X"_s).size(), 2);
    EXPECT_EQ(google->downloaded(), QSet<QString>{u"Deja  Vu X"_s});
    EXPECT_TRUE(google->downloading().isEmpty());
    // One signal as the family enters the downloading set and one as it leaves it.
    EXPECT_EQ(downloading.size(), 2);
    EXPECT_FALSE(google->error().has_value());

    // The library scans the folder as one of its roots.
    FontLibrary library(FontLibrary::Places{home.path() + u"/fonts.json"_s, {folder()}, home.path() + u"/Lib"_s},
                        FontRegistration::standard(), std::make_shared<test::ManualClock>());
    // rescan() only starts the scan. The families are complete once the event loop has run and
    // scanning() is false again.
    library.rescan();
    ASSERT_TRUE(test::spinUntil([&] { return !library.scanning(); }));
    QStringList families;
    for (const FontFamily& found : library.families())
        families.append(found.name);
    // The library takes the names from the font data and not from the folder or file, so the fonts
    // appear as DejaVu Sans and DejaVu Serif although they were downloaded as another family.
    EXPECT_TRUE(families.contains(u"DejaVu Sans"_s)) << families.join(u", "_s).toStdString();
    EXPECT_TRUE(families.contains(u"DejaVu Serif"_s)) << families.join(u", "_s).toStdString();
}

TEST_F(GoogleFontsDownload, nothingMissingCompletesAtOnceAndSendsNothing)
{
    QDir().mkpath(folder() + u"/Lora"_s);
    // The copy carries the very name a download of Lora 400 would write, so that style counts as
    // present.
    QFile::copy(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s, folder() + u"/Lora/Lora-400.ttf"_s);
    const auto google = fonts();
    QSignalSpy downloading(google.get(), &GoogleFonts::downloadingChanged);
    QSignalSpy downloaded(google.get(), &GoogleFonts::downloadedChanged);
    bool done = false;
    // With nothing to fetch, the callback runs inside download() itself, before any turn of the
    // event loop. Callers must therefore be ready for it before download() returns.
    google->download(family(u"Lora"_s, {u"400"_s}), std::nullopt, [&] { done = true; });
    EXPECT_TRUE(done);
    // Gives a request or signal that should not exist the time to show up before the counts are
    // read.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(server.requests().size(), 0);
    EXPECT_EQ(downloading.size() + downloaded.size(), 0);
}

TEST_F(GoogleFontsDownload, theOutcomeOfAStyleSheetIsItsMessage)
{
    // One style sheet answer together with the state it must leave behind, for a record that asks
    // for 400, 700 and 400i.
    struct Case {
        const char* name;
        QByteArray sheet;
        QString error;         // the family name follows it
        QStringList files;     // what the family folder holds after
        bool downloaded;
    };
    // A sheet without blocks and a sheet without a wanted key give different messages. Styles the
    // sheet does not offer are no error as long as one font lands: in the third case only 400
    // arrives, yet the family counts as downloaded. A body that is not a font is an error, but the
    // styles after it are still fetched, so 400i lands although 700 was a web page.
    const QList<Case> cases = {
        {"no blocks", "/* nothing */", u"No files for "_s, {}, false},
        {"only other keys", block("normal", "300", url("/s/a.ttf")) + block("italic", "700", url("/s/a.ttf")),
         u"Nothing downloaded for "_s, {}, false},
        {"a block without a closing parenthesis is passed over",
         "@font-face { font-style: normal; font-weight: 700; src: url(" + url("/s/page") + " format; }"
             + block("normal", "400", url("/s/a.ttf")),
         QString(), {u"F-400.ttf"_s}, true},
        {"one of three is a web page",
         block("normal", "400", url("/s/a.ttf")) + block("normal", "700", url("/s/page"))
             + block("italic", "400", url("/s/otto")),
         u"Server returned a non-TTF file for "_s, {u"F-400.ttf"_s, u"F-400i.ttf"_s}, false},
        {"a CFF body is kept as .ttf", block("normal", "400", url("/s/otto")), QString(), {u"F-400.ttf"_s}, true},
    };
    server.answer("/s/a.ttf", bytes(sans));
    server.answer("/s/page", bytes("<!DOCTYPE html><html>Quota</html>"));
    // Swaps the first four bytes of the serif font for the CFF signature. That is enough for the
    // signature check, the one thing this body has to pass.
    server.answer("/s/otto", bytes("OTTO" + serif.mid(4)));
    for (const Case& c : cases) {
        // Files of the case before would count as present and change what is asked for, so each
        // case starts with an empty folder and a new GoogleFonts.
        QDir(folder()).removeRecursively();
        server.answer("/css2*", css(c.sheet));
        const auto google = fonts();
        run(*google, family(u"F"_s, {u"400"_s, u"700"_s, u"400i"_s}));
        // An empty expected error stands for no error value at all, not for an empty message.
        EXPECT_EQ(google->error(), c.error.isEmpty() ? std::nullopt : std::optional(c.error + u"F"_s)) << c.name;
        EXPECT_EQ(filesIn(u"F"_s), c.files) << c.name;
        // filesIn() cannot tell an empty folder from a missing one. This shows that the family
        // folder is made even when no font lands in it.
        EXPECT_TRUE(QFileInfo(folder() + u"/F"_s).isDir()) << c.name;
        EXPECT_EQ(google->downloaded().contains(u"F"_s), c.downloaded) << c.name;
    }
    // Reads what the last case left on disk, so the CFF case has to stay at the end of the list.
    EXPECT_EQ(readAll(folder() + u"/F/F-400.ttf"_s).left(4), "OTTO");
}

TEST_F(GoogleFontsDownload, aFailedFileRequestEndsTheJobKeepingWhatCameBefore)
{
    server.answer("/css2*", css(block("normal", "400", url("/s/a.ttf")) + block("normal", "700", url("/s/gone"))
                                + block("normal", "900", url("/s/a.ttf"))));
    server.answer("/s/a.ttf", bytes(sans));
    server.answer("/s/gone", LoopbackHttpServer::Answer::closing());
    const auto google = fonts();
    run(*google, family(u"F"_s, {u"400"_s, u"700"_s, u"900"_s}));
    ASSERT_TRUE(google->error().has_value());
    // Only the kind of message is checked: a failed request must not be reported as an empty
    // outcome.
    EXPECT_FALSE(google->error()->startsWith(u"Nothing downloaded"_s)) << google->error()->toStdString();
    EXPECT_EQ(filesIn(u"F"_s), QStringList{u"F-400.ttf"_s});
    // Both 400 and 900 use this address, so a single request means that 900 was never asked for.
    // Files are fetched one after another, and a failed request ends the job, unlike a web page
    // received in place of a font.
    EXPECT_EQ(server.requests("/s/a.ttf").size(), 1);
    EXPECT_FALSE(google->downloaded().contains(u"F"_s));
}

TEST_F(GoogleFontsDownload, requestsDuringAJobWaitAndOnlyTheLastOneRuns)
{
    LoopbackHttpServer::Answer slow = css(block("normal", "400", url("/s/a.ttf")));
    slow.pace = std::chrono::milliseconds(5);
    // The first sheet offers only 400 and the second only 700, so the files on disk show that both
    // jobs ran.
    server.answerInTurn("/css2*", {slow, css(block("normal", "700", url("/s/a.ttf")))});
    server.answer("/s/a.ttf", bytes(sans));
    const auto google = fonts();
    const GoogleFamily record = family(u"F"_s, {u"400"_s, u"700"_s, u"900"_s});
    QStringList calls;
    // No event loop turn lies between the three calls, so the first job is still running when the
    // others arrive. The third request replaces the waiting second one, whose callback is then
    // never called.
    google->download(record, QStringList{u"400"_s}, [&] { calls.append(u"first"_s); });
    google->download(record, QStringList{u"900"_s}, [&] { calls.append(u"second"_s); });
    google->download(record, QStringList{u"400"_s, u"700"_s}, [&] { calls.append(u"third"_s); });
    EXPECT_TRUE(google->hasPending(u"F"_s));
    EXPECT_EQ(google->downloading(), QSet<QString>{u"F"_s});
    ASSERT_TRUE(test::spinUntil([&] { return calls.size() == 2; }));
    // A wrong extra callback could come after the two expected ones, so it gets time to appear
    // before the list is compared.
    test::runEventLoop(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, (QStringList{u"first"_s, u"third"_s}));
    const QList<LoopbackHttpServer::Request> sheets = sheetRequests();
    // What is missing is worked out when the waiting request starts, not when it was made: 400 was
    // not yet on disk when this one was queued with 400 and 700.
    ASSERT_EQ(sheets.size(), 2);
    // The last request asks only for what the first left missing.
    EXPECT_EQ(sheets[1].path, "/css2?family=F:ital,wght@0,700");
    EXPECT_EQ(filesIn(u"F"_s), (QStringList{u"F-400.ttf"_s, u"F-700.ttf"_s}));
    EXPECT_FALSE(google->hasPending(u"F"_s));
}

TEST_F(GoogleFontsDownload, hostileNamesAndKeysDownloadNothing)
{
    // Sheet and font are both good, so if nothing arrives it is because the name or key was turned
    // down before any request.
    server.answer("/css2*", css(block("normal", "400", url("/s/a.ttf"))));
    server.answer("/s/a.ttf", bytes(sans));
    // The names would leave the font folder, split into two path parts, be cut at the zero
    // character or, with 300 letters, exceed the 255 bytes that common file systems allow. A key
    // has to fit exactly: a fourth digit or a trailing space is enough to refuse it.
    const QList<std::pair<QString, QStringList>> cases = {
        {u"../../x"_s, {u"400"_s}}, {u".."_s, {u"400"_s}}, {u"."_s, {u"400"_s}}, {u"a/b"_s, {u"400"_s}},
        {u"nul"_s + QChar(0) + u"x"_s, {u"400"_s}}, {QString(300, u'a'), {u"400"_s}},
        {u"F"_s, {u"../../x"_s}}, {u"F"_s, {u"4000"_s}}, {u"F"_s, {u"400 "_s}},
        // A name the address cannot carry as it is.
        {u"A&B"_s, {u"400"_s}},
    };
    for (const auto& [name, keys] : cases) {
        const auto google = fonts();
        run(*google, family(name, keys));
        EXPECT_EQ(google->error(), u"Nothing downloaded for "_s + name) << name.toStdString();
        EXPECT_FALSE(google->downloaded().contains(name));
    }
    EXPECT_TRUE(sheetRequests().isEmpty());
    EXPECT_EQ(server.requests("/s/a.ttf").size(), 0);
    // Not even an empty family folder is made here, unlike for a style sheet that offers nothing
    // usable.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(home.path()).entryList({u"x*"_s}).isEmpty());
}

TEST_F(GoogleFontsDownload, onlyAddressesOnTheFileHostsAreFetched)
{
    // Serves a good font from another port, so its request count shows whether the port is part of
    // the host check.
    LoopbackHttpServer elsewhere;
    elsewhere.answer("/a.ttf", bytes(sans));
    const QByteArray otherPort = elsewhere.base().toString().toUtf8() + "/a.ttf";
    QFile local(temp / u"local.ttf"_s);
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(sans);
    local.close();
    server.answer("/s/a.ttf", bytes(sans));
    // In turn: a local file, a port not on the list, a foreign host, another scheme, an address
    // with a user name and one without a host. The last would lead to a good font if it were
    // resolved against the style sheet's address, so it must not be.
    const QList<QByteArray> refused = {
        "file://" + QFile::encodeName(local.fileName()),
        otherPort,
        "http://fonts.gstatic.com/a.ttf",
        "ftp://127.0.0.1:" + QByteArray::number(server.port()) + "/s/a.ttf",
        "http://user@127.0.0.1:" + QByteArray::number(server.port()) + "/s/a.ttf",
        "/s/a.ttf",
    };
    for (const QByteArray& address : refused) {
        server.answer("/css2*", css(block("normal", "400", address)));
        const auto google = fonts();
        run(*google, family(u"F"_s, {u"400"_s}));
        EXPECT_EQ(google->error(), u"Nothing downloaded for F"_s) << address.toStdString();
        EXPECT_TRUE(filesIn(u"F"_s).isEmpty()) << address.toStdString();
    }
    // The counts show that an address is checked before the request is sent, rather than its
    // answer being thrown away afterwards.
    EXPECT_EQ(elsewhere.requests().size(), 0);
    EXPECT_EQ(server.requests("/s/a.ttf").size(), 0);
}

TEST_F(GoogleFontsDownload, anHttpsFileHostIsAskedOverTls)
{
    const auto certificate = test::TestCertificate::make(temp, u"fonts"_s);
    const auto tls = test::TlsServer::implicitTLS(certificate);
    if (!tls || tls->port() == 0)
        GTEST_SKIP() << "openssl could not start a TLS server.";
    const QString tlsHost = u"127.0.0.1:"_s + QString::number(tls->port());
    // An entry names host and port together. It is set before fonts() so that the new GoogleFonts
    // works with it.
    defaults.set(u"googleFontsFileHosts"_s, QVariantList{tlsHost});
    server.answer("/css2*", css(block("normal", "400", "https://" + tlsHost.toUtf8() + "/a.ttf")
                                + block("normal", "700", "http://" + tlsHost.toUtf8() + "/a.ttf")));
    const auto google = fonts();
    run(*google, family(u"F"_s, {u"400"_s, u"700"_s}));
    // The self-signed certificate is refused: the request was made over
    // TLS and failed, rather than being skipped.
    ASSERT_TRUE(google->error().has_value());
    EXPECT_FALSE(google->error()->isEmpty());
    EXPECT_FALSE(google->error()->startsWith(u"Nothing downloaded"_s)) << google->error()->toStdString();
    EXPECT_TRUE(filesIn(u"F"_s).isEmpty());
}

TEST_F(GoogleFontsDownload, aLinkInPlaceOfTheFamilyFolderIsNotFollowed)
{
    server.answer("/css2*", css(block("normal", "400", url("/s/a.ttf"))));
    server.answer("/s/a.ttf", bytes(sans));
    const QString outside = temp.folder(u"outside"_s);
    // QFile::link does not create missing folders, so the font folder has to exist first.
    QDir().mkpath(folder());
    ASSERT_TRUE(QFile::link(outside, folder() + u"/F"_s));
    const auto google = fonts();
    run(*google, family(u"F"_s, {u"400"_s}));
    ASSERT_TRUE(google->error().has_value());
    // A download that followed the link would have left F-400.ttf here.
    EXPECT_TRUE(QDir(outside).isEmpty());
}

TEST_F(GoogleFontsDownload, aDanglingLinkInPlaceOfAFontIsNotWrittenThrough)
{
    server.answer("/css2*", css(block("normal", "400", url("/s/a.ttf"))));
    server.answer("/s/a.ttf", bytes(sans));
    const QString outside = temp.folder(u"outside"_s);
    QDir().mkpath(folder() + u"/F"_s);
    // The link's target does not exist, so QFile::exists is false for it and the style counts as
    // missing. Simply opening the path for writing would create planted.ttf at the far end.
    ASSERT_TRUE(QFile::link(outside + u"/planted.ttf"_s, folder() + u"/F/F-400.ttf"_s));
    const auto google = fonts();
    run(*google, family(u"F"_s, {u"400"_s}));
    ASSERT_TRUE(google->error().has_value());
    EXPECT_TRUE(QDir(outside).isEmpty());
    // The link itself also stays; it is not replaced by the downloaded font.
    EXPECT_TRUE(QFileInfo(folder() + u"/F/F-400.ttf"_s).isSymLink());
}

} // namespace
} // namespace tarnwick
