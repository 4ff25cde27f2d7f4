/*
 * Loads small HTML files into a page pane with the real web engine and checks what each kind of
 * link, download and script may do there. The fixture writes the pages, a loopback server stands
 * for the web and a recorder collects what is opened outside the pane. A test usually opens a
 * page, clicks a link by its id and waits for the effect, which arrives later through the event
 * loop. Things that must not happen are checked as requests, files or packets that never came.
 */
#include "ui/panes/PanePageView.h"

#include "core/panes/PaneModel.h"
#include "support/EventLoop.h"
#include "support/LoopbackHttpServer.h"
#include "support/WorkspaceRecorder.h"
#include "ui/PaneFixture.h"
#include "ui/panes/web/PageWebPage.h"
#include "ui/strips/StripButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUdpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

class PanePageViewWebTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        // The server's address is written into the pages, so a link to the web leads to a server
        // whose requests the tests can list.
        recorder = std::make_unique<WorkspaceRecorder>();
        const QByteArray web = server.base().toString().toUtf8();
        temp.file("doc/other.html", "<html><body>other</body></html>");
        temp.file("doc/index.html",
                  "<html><body><a id='local' href='other.html'>local</a>"
                  "<a id='web' href='" + web + "/web'>web</a>"
                  "<a id='window' target='_blank' href='other.html'>window</a>"
                  "<a id='report' href='report-data.pdf' download='report.pdf'>report</a>"
                  "<a id='escape' href='escape-data.bin' download='../x'>escape</a>"
                  "</body></html>");
        temp.file("doc/redirect.html",
                  "<html><body><script>location.href = '" + web + "/redirected';</script></body></html>");
    }

    // Shows the named file of the doc folder in a new pane and waits for its load to end. Pass
    // false for loads when the page leaves its own load unfinished: the wait still happens, but
    // its result is not checked. The window is the pane's parent, and the close action only
    // counts, so closing does not remove the pane.
    PanePageView& open(const QString& name, bool loads = true)
    {
        view = new PanePageView(state(), PanePage{url(QStringLiteral("doc/") + name), QStringLiteral("Brief")},
                                [this] { ++closed; }, &window);
        view->setGeometry(0, 0, 800, 500);
        showWindow(800, 500);
        const bool done = loaded();
        if (loads) {
            EXPECT_TRUE(done);
        }
        return *view;
    }

    // The engine's view, which the module made for the page.
    QWebEngineView& web() const { return *qobject_cast<QWebEngineView*>(&view->webView()); }

    // Waits for the page's load to end; false when it failed or never ended.
    bool loaded()
    {
        // The spy sees only signals sent after it is made, so this has to run before the event
        // loop can deliver the end of the load.
        QSignalSpy finished(web().page(), &QWebEnginePage::loadFinished);
        if (!finished.wait(int(test::kEventWait.count())))
            return false;
        return finished.first().first().toBool();
    }

    // The script runs in the engine after this returns, so callers wait for the click's effect.
    // The id goes into the script unescaped and must hold no quote.
    void click(const char* id)
    {
        web().page()->runJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(QString::fromUtf8(id)));
    }

    QString shownPath() const { return web().page()->url().toLocalFile(); }

    static QString downloads() { return PanePageView::downloadFolder(); }

    LoopbackHttpServer server;
    std::unique_ptr<WorkspaceRecorder> recorder;
    QPointer<PanePageView> view;
    int closed = 0;
};

TEST_F(PanePageViewWebTest, ALocalLinkStaysInThePane)
{
    PanePageView& page = open("index.html");
    // The title is the one given with the PanePage; the document itself has none.
    EXPECT_EQ(page.title(), QStringLiteral("Brief"));
    EXPECT_EQ(page.fileName(), QStringLiteral("index.html"));
    click("local");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(shownPath(), temp / "doc/other.html");
}

TEST_F(PanePageViewWebTest, AWebLinkOpensOutsideAndThePageStays)
{
    open("index.html");
    click("web");
    EXPECT_EQ(recorder->opened(1), QStringList{server.base().toString() + "/web"});
    EXPECT_EQ(shownPath(), temp / "doc/index.html");
    // The address was handed on without the pane fetching it first.
    EXPECT_TRUE(server.requests("/web").isEmpty());
}

TEST_F(PanePageViewWebTest, ANewWindowOpensOutsideEvenForALocalFile)
{
    open("index.html");
    click("window");
    // A local file is recorded as a plain path, while a web link is recorded as its URL.
    EXPECT_EQ(recorder->opened(1), QStringList{temp / "doc/other.html"});
    EXPECT_EQ(shownPath(), temp / "doc/index.html");
}

TEST_F(PanePageViewWebTest, AScriptRedirectToTheWebIsNotLoadedInThePane)
{
    // The page's own load ends as the script leaves it, which is refused.
    open("redirect.html", false);
    EXPECT_EQ(recorder->opened(1), QStringList{server.base().toString() + "/redirected"});
    // A request that should not come can only be ruled out after some time, so the server gets 300
    // ms to receive one.
    QTest::qWait(300);
    EXPECT_TRUE(server.requests("/redirected").isEmpty());
    EXPECT_EQ(shownPath(), temp / "doc/redirect.html");
}

TEST_F(PanePageViewWebTest, ADownloadTakesTheNextFreeNameAndIsAnnounced)
{
    QDir().mkpath(downloads());
    // Opening for writing creates the empty file. With "report.pdf" and "report 2.pdf" both taken,
    // the download has to become "report 3.pdf". The base name comes from the link's download
    // attribute, not from report-data.pdf.
    QFile(downloads() + "/report.pdf").open(QIODevice::WriteOnly);
    QFile(downloads() + "/report 2.pdf").open(QIODevice::WriteOnly);
    temp.file("doc/report-data.pdf", "%PDF-1.4 report");
    open("index.html");
    click("report");
    // The file can exist before all its bytes are written, so the wait compares the content too.
    ASSERT_TRUE(test::spinUntil([] {
        QFile saved(downloads() + "/report 3.pdf");
        return saved.open(QIODevice::ReadOnly) && saved.readAll() == "%PDF-1.4 report";
    }));
    // The notice is awaited separately, as it need not be there the moment the file is complete.
    ASSERT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    const AppNotice notice = *state().notice();
    EXPECT_EQ(notice.title, QStringLiteral("Saved"));
    EXPECT_EQ(notice.text, QStringLiteral("report 3.pdf — in Downloads"));
    ASSERT_TRUE(notice.action.has_value());
    EXPECT_EQ(notice.action->title, QStringLiteral("Show"));
    EXPECT_FALSE(notice.failed);
}

TEST_F(PanePageViewWebTest, ADownloadNamedToLeaveTheFolderStaysInIt)
{
    QDir().mkpath(downloads());
    temp.file("doc/escape-data.bin", "payload");
    open("index.html");
    click("escape");
    ASSERT_TRUE(test::spinUntil([&] { return state().notice().has_value(); }));
    const AppNotice notice = *state().notice();
    EXPECT_EQ(notice.title, QStringLiteral("Saved")) << notice.text.toStdString();
    // The saved name itself is left open. What counts is that one file is in the folder, with the
    // payload, and that no "x" appeared in the folder above. The count of one relies on the folder
    // starting empty.
    const QStringList saved = QDir(downloads()).entryList(QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(saved.first().contains(u'/'));
    QFile file(downloads() + u'/' + saved.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "payload");
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(downloads()).absolutePath() + "/x"));
}

TEST_F(PanePageViewWebTest, EscapeAndCloseRunTheCloseAction)
{
    PanePageView& page = open("index.html");
    page.closeButton().click();
    EXPECT_EQ(closed, 1);
    // Key events go by focus, which needs an active window, so the window is activated before the
    // pane takes the focus.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    page.setFocus();
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_EQ(closed, 2);
    // The extension is matched whatever its case: "PDF" still gives the rich text symbol.
    EXPECT_EQ(PanePageView::symbolFor(QUrl::fromLocalFile("/a/Brief.PDF")), QStringLiteral("doc.richtext"));
    EXPECT_EQ(PanePageView::symbolFor(QUrl::fromLocalFile("/a/brief.html")), QStringLiteral("doc.text.image"));
}

TEST_F(PanePageViewWebTest, APageSendsNoWebRtcPacketsAndHasNoWayToMakeThem)
{
    // Plays the STUN server: port 0 lets the system pick a free port, and a connection gathering
    // candidates would send its request to this socket.
    QUdpSocket stun;
    ASSERT_TRUE(stun.bind(QHostAddress::LocalHost, 0));
    // Hides the fixture's HTTP server of the same name for the rest of the test.
    const QByteArray server = "stun:127.0.0.1:" + QByteArray::number(stun.localPort());
    // Gives "none" where the window has no connection constructor and "made" where a connection
    // was started. The connection is kept in window.kept so that it is not collected before it
    // could send anything.
    const QByteArray call = "function call(where) {"
                            "  const Connection = where.RTCPeerConnection || where.webkitRTCPeerConnection;"
                            "  if (!Connection) return 'none';"
                            "  const peer = new Connection({iceServers: [{urls: '" + server + "'}]});"
                            "  peer.createDataChannel('leak');"
                            "  peer.createOffer().then(offer => peer.setLocalDescription(offer));"
                            "  (window.kept = window.kept || []).push(peer);"
                            "  return 'made';"
                            "}";
    // The frame leaves its answer in its parent's fromFrame. The parent reads it in its load
    // event, which comes only after the frame has loaded.
    temp.file("doc/frame.html", "<html><body><script>" + call + "parent.fromFrame = call(window);</script></body></html>");
    // Tried by the page, by a frame of the folder, and through the window of
    // an empty frame the page makes itself.
    temp.file("doc/call.html",
              "<html><body><iframe src='frame.html'></iframe><script>" + call +
              "window.addEventListener('load', () => {"
              "  const blank = document.createElement('iframe');"
              "  document.body.appendChild(blank);"
              "  let fromBlank;"
              "  try { fromBlank = call(blank.contentWindow); } catch (error) { fromBlank = 'refused'; }"
              "  document.title = ['page', call(window), 'file', window.fromFrame, 'blank', fromBlank].join(' ');"
              "});"
              "</script></body></html>");
    open("call.html");
    QWebEnginePage& page = *web().page();
    // The title carries the three answers out of the page, as in "page none file none blank made".
    // Each answer is one word, so splitting at spaces gives six parts with the answers at 1, 3 and
    // 5.
    ASSERT_TRUE(test::spinUntil([&] { return page.title().startsWith(u"page "); }));
    const QStringList tried = page.title().split(u' ');
    ASSERT_EQ(tried.size(), 6);
    EXPECT_EQ(tried[1].toStdString(), "none");
    EXPECT_EQ(tried[3].toStdString(), "none");
    // An empty frame made by a script is given no script of the engine's
    // own: what keeps its connection quiet is the engine's UDP policy.
    EXPECT_NE(tried[5].toStdString(), "refused");

    // Candidates are gathered at once; a STUN request would be here well
    // within the wait.
    EXPECT_FALSE(QTest::qWaitFor([&] { return stun.hasPendingDatagrams(); }, 3000))
        << stun.pendingDatagramSize() << " bytes came";
}

// The folder test works on resolved paths and whole folder names: "doc/../secret.txt" is really in
// /home/me, and "docs" only begins like "doc". A web URL is outside whatever its path.
TEST(PageWebPage, OnlyFilesInsideTheFolderCount)
{
    const QString folder = QStringLiteral("/home/me/doc");
    EXPECT_TRUE(PageWebPage::insideFolder(folder, QUrl::fromLocalFile("/home/me/doc/a.html")));
    EXPECT_TRUE(PageWebPage::insideFolder(folder, QUrl::fromLocalFile("/home/me/doc/pics/a.png")));
    EXPECT_FALSE(PageWebPage::insideFolder(folder, QUrl::fromLocalFile("/home/me/doc/../secret.txt")));
    EXPECT_FALSE(PageWebPage::insideFolder(folder, QUrl::fromLocalFile("/home/me/docs/a.html")));
    EXPECT_FALSE(PageWebPage::insideFolder(folder, QUrl::fromLocalFile("/etc/passwd")));
    EXPECT_FALSE(PageWebPage::insideFolder(folder, QUrl("http://127.0.0.1/doc/a.html")));
}

} // namespace
} // namespace tarnwick::test
