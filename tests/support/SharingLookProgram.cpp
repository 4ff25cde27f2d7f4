// The Úschovna send and the share shelf, to be looked at under Xvfb.
// "sheet" shows the sheet over the window, "page" the tool tab's page; add
// "progress" for a send held after its first chunk or "link" for one that
// ended with its link (else the form). "shelf" shows the share shelf under
// its destination switch; add "running", "queue" or "history" (else idle).
// Add "dark" (or "light") and a path ending in ".png" to save a picture of
// the window and quit. The Úschovna service is a stand-in on 127.0.0.1.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "remote/uschovna/Reduvada.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"
#include "state/tools/ToolTabs.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/shelf/ShareDestinationSwitch.h"
#include "ui/shelf/ShareShelf.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabView.h"
#include "ui/uschovna/ReduvadaSheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Answers the service's requests as the real one does for a send that
// succeeds; with `hold`, the upload stops answering after its first chunk.
class Service : public QTcpServer {
public:
    // listen() is given no port, so the system picks a free one and base() has to read it back.
    // Several connections can be pending at one signal, hence the loop that empties the queue.
    explicit Service(bool hold) : hold_(hold)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(*socket); });
        });
    }
    QUrl base() const { return QUrl(u"http://127.0.0.1:%1"_s.arg(serverPort())); }

private:
    // Runs on each readyRead, which may bring only part of a request. The bytes gather in
    // requests_ under their socket, and the method returns without an answer until the header and
    // the whole body are there.
    void answer(QTcpSocket& socket)
    {
        QByteArray& seen = requests_[&socket];
        seen += socket.readAll();
        const qsizetype end = seen.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = seen.left(end).toLower();
        const qsizetype length = head.indexOf("content-length:");
        // The 15 is the length of "content-length:", and the header was lower-cased so that any
        // spelling is found. From "content-length: 42" the slice up to the line's end is " 42",
        // which trims to 42. A request without the field counts as having no body.
        const qint64 body = length < 0 ? 0 : head.mid(length + 15, head.indexOf('\r', length) - length - 15).trimmed().toLongLong();
        // The 4 covers the blank line's "\r\n\r\n": with the header ending at 120 and a body of
        // 42, the request is complete at 166 bytes.
        if (seen.size() < end + 4 + body)
            return;
        // Takes the text between the first two spaces of the request line: in "POST /x HTTP/1.1"
        // they are at 4 and 7, so two bytes from 5 give "/x". It is a copy, which matters because
        // the next statement removes the entry that `seen` refers to.
        const QByteArray path = seen.mid(seen.indexOf(' ') + 1, seen.indexOf(' ', seen.indexOf(' ') + 1) - seen.indexOf(' ') - 1);
        requests_.remove(&socket);
        QByteArray reply = R"({"status":1})";
        if (path.contains("zalozeni_zasilky"))
            reply = R"({"status":1,"code":"K7Q2M9X4"})";
        else if (path.contains("ajax_upload")) {
            // The counter moves only when holding. The first upload finds 0 and is answered; the
            // second finds 1 and returns, leaving its socket open and the sender waiting.
            if (hold_ && uploads_++ > 0)
                return;
            reply = hold_ ? R"({"res":1,"usize":5242880,"tmp":"t"})" : R"({"res":2})";
        }
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                     + QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
        // Closes only after the bytes still waiting in the socket have been written, so the reply
        // is not cut short.
        socket.disconnectFromHost();
    }

    bool hold_;
    int uploads_ = 0;
    // Bytes received so far for each socket whose request is not complete yet.
    QHash<QTcpSocket*, QByteArray> requests_;
};

} // namespace

// Builds the state over temporary files, then the chosen view, and leaves what needs a running
// event loop to timers. Their lambdas capture locals by reference, which holds because exec()
// returns before those locals go. The words may come in any order; of several picture paths the
// last one wins.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const auto has = [&](const char* word) { return arguments.contains(QString::fromLatin1(word)); };
    QString picture;
    for (const QString& argument : arguments)
        if (argument.endsWith(u".png"_s))
            picture = argument;
    Theme::applyAppearance(has("dark") ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    Service service(has("progress"));
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    // The local service's address goes into the defaults before AppState is built over them.
    defaults.set(QString(Reduvada::kServiceAddressKey), service.base().toString());
    defaults.set(ReduvadaSheet::kSenderKey, u"ann@studio.example"_s);
    QDir(temporary.path()).mkpath(u"Delivery/Renders"_s);
    for (const auto& [name, size] : {std::pair{"Delivery/report.pdf", 1'500'000}, std::pair{"Delivery/Renders/shot-010.exr", 24'000'000},
                                     std::pair{"Delivery/cut-v3.mov", 60'000'000}}) {
        QFile file(temporary.filePath(QString::fromLatin1(name)));
        // Growing an empty file fills it with zeros, so the 85.5 MB in these three files never
        // pass through this program's memory.
        if (file.open(QIODevice::WriteOnly))
            file.resize(size);
    }
    AppState state(Clock::system(), defaults);
    TabModel& tab = *state.pane(PaneSide::left).activeTab();
    tab.navigate(QUrl::fromLocalFile(temporary.filePath(u"Delivery"_s)));
    const QList<QUrl> files{fileURL(temporary.filePath(u"Delivery/cut-v3.mov"_s)),
                            fileURL(temporary.filePath(u"Delivery/Renders"_s))};

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    ViewEnvironment::set<SheetDismissKey>(window, [] {});
    ReduvadaSheet* sheet = nullptr;
    if (has("shelf")) {
        window.setWindowTitle(u"Share shelf"_s);
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(new ShareDestinationSwitch(state), 0, Qt::AlignRight);
        column->addWidget(new ShareShelf(state));
        column->addStretch(1);
        window.resize(280, 420);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The numbers agree with the status text: 0.24 of 50,000,000 is 12,000,000, the "12 MB of
        // 50 MB". "queue" also comes through here, then replaces the status and clears the
        // fraction while the total stays.
        if (has("running") || has("queue")) {
            state.sharing().setShareRunDestination(ShareDestination::reduvada);
            state.sharing().setIsSharing(true);
            state.sharing().setShareStatus(u"Úschovna · 12 MB of 50 MB"_s);
            state.sharing().setShareTotal(50'000'000);
            state.sharing().setShareFraction(0.24);
        }
        if (has("queue")) {
            state.sharing().setShareStatus(u"Copying renders.zip…"_s);
            state.sharing().setShareFraction(std::nullopt);
            state.sharing().setShareQueue({{fileURL(temporary.filePath(u"Delivery/cut-v3.mov"_s))},
                                 {fileURL(temporary.filePath(u"Delivery/report.pdf"_s))}});
        }
        if (has("history")) {
            // The ages differ on purpose of display: 20 seconds, three hours and one day before
            // now.
            state.sharing().setShareHistory({
                {QUuid::createUuid(), u"cut-v3.mov"_s, u"https://www.uschovna.cz/zasilka/K7Q2M9X4"_s, now.addSecs(-20),
                 u"Úschovna"_s, {}},
                {QUuid::createUuid(), u"report.final.pdf"_s, u"https://drive.google.com/file/d/1a2b3c/view"_s,
                 now.addSecs(-3600 * 3), u"Drive"_s, {}},
                {QUuid::createUuid(), u"fonts"_s, u"https://example.com/s/fonts"_s, now.addDays(-1), u"elsewhere"_s, {}},
            });
            // The ids are random, so the first entry's id is read back from the state.
            state.sharing().markShareCopied(state.sharing().shareHistory().first().id);
        }
    } else if (has("page")) {
        window.setWindowTitle(u"Úschovna page"_s);
        state.toolTabs().openToolTab(ToolTab::Kind::reduvada, files, PaneSide::left);
        // Built after openToolTab() because it takes whichever tab is active at that moment; `tab`
        // above still refers to the one showing the folder.
        auto* view = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        column->addWidget(view);
        window.resize(760, 900);
        sheet = view->findChild<ReduvadaSheet*>();
    } else {
        window.setWindowTitle(u"Send via Úschovna"_s);
    }
    window.show();

    QTimer::singleShot(700, [&] {
        if (has("sheet")) {
            // Chosen once the folder is listed, as the user would.
            tab.setSelection({files.begin(), files.end()});
            sheet = new ReduvadaSheet(state, nullptr);
            column->addWidget(sheet);
            sheet->show();
        }
        // Stays null for the shelf, and when no view was asked for, so there is no form to fill
        // in.
        if (!sheet)
            return;
        sheet->setTo(u"bob@client.example, eva@client.example"_s);
        sheet->setMessage(u"Final cut and the renders — thanks!"_s);
        // Once the files are surveyed.
        if (has("progress") || has("link"))
            QTimer::singleShot(600, [&] { sheet->send(); });
    });
    if (!picture.isEmpty()) {
        QTimer::singleShot(3500, [&] {
            window.grab().save(picture);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
