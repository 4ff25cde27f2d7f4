// The connect-to-server sheet, to be looked at under Xvfb: "dialog" shows
// the dialog over favourites with one picked, "browse" the dialog listing
// two announced servers, "page" the tool tab's page (add the width in
// points, such as "page 469"). Add "error" for a refused try's line, "dark"
// (or "light") for the appearance and a path ending in ".png" to save a picture of the window and quit.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/store/Defaults.h"
#include "remote/mounts/NetworkMount.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/FakeServiceBrowser.h"
#include "ui/connect/ConnectServerModel.h"
#include "ui/connect/ConnectToServerSheet.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The words are looked up by content, so they may come in whatever order; only the program's
    // own name is dropped.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool dark = arguments.contains(u"dark"_s);
    const bool page = arguments.contains(u"page"_s);
    const bool browse = arguments.contains(u"browse"_s);
    int width = 800;
    QString picture;
    for (const QString& argument : arguments) {
        // toInt gives 0 for a word that is no number, so "page 469" sets the width from its second
        // word alone. The last positive number wins, and only the page uses it.
        if (argument.toInt() > 0)
            width = argument.toInt();
        if (argument.endsWith(u".png"_s))
            picture = argument;
    }
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    // The favourites and the recent server are stored before the state and the sheet are built, so
    // both find them from the start.
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    defaults.set(NetworkMount::kFavouritesKey,
                 QVariantList{u"smb://studio-nas.local/Projects"_s, u"sftp://ann@render.example.com:2222/srv/jobs"_s,
                              u"https://dav.example.org/team"_s});
    defaults.set(NetworkMount::kRecentsKey, QVariantList{u"ftp://archive.example.net"_s});
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(temporary.path()));

    // Declared after the state, so the window and the views it owns are destroyed while the state
    // still exists.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    ConnectToServerSheet* sheet = nullptr;
    test::FakeServiceBrowser* browser = nullptr;
    if (page) {
        window.setWindowTitle(u"Connect to server page"_s);
        // The tab has to be opened first: the view below is built on whatever tab is active in the
        // left pane.
        state.toolTabs().openToolTab(ToolTab::Kind::connectServer, QList<QUrl>{}, PaneSide::left);
        auto* view = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        column->addWidget(view);
        window.resize(width, 980);
        sheet = qobject_cast<ConnectToServerSheet*>(view->body());
    } else {
        window.setWindowTitle(u"Connect to Server"_s);
        auto fake = std::make_unique<test::FakeServiceBrowser>();
        // Taken before the move, which leaves the unique_ptr empty. The sheet owns the browser
        // from then on, and this pointer is only for sending announcements. With "page" it stays
        // null, which is why that case is tested before "browse" below.
        browser = fake.get();
        sheet = new ConnectToServerSheet(state, nullptr, {nullptr, {}, std::move(fake)});
        column->addWidget(sheet);
    }
    window.show();

    QTimer::singleShot(500, [&] {
        ConnectServerModel& model = sheet->model();
        if (page) {
            model.setScheme(u"sftp"_s);
            model.setHostText(u"render.example.com/srv/jobs"_s);
            model.setUserText(u"ann"_s);
        } else if (browse) {
            model.toggleBrowsing();
            for (const auto& [name, type, host] :
                 {std::tuple{"Studio NAS", "_smb._tcp", "studio-nas.local"},
                  std::tuple{"Old Capsule", "_afpovertcp._tcp", "capsule.local"}}) {
                const AnnouncedService service{QString::fromUtf8(name), QString::fromLatin1(type), u"local"_s, 2, 0};
                // Announcing a server has to lead to a request to resolve it, since the answer
                // below carries the number of the latest request. Events are processed in between
                // so that queued work can run; with no request recorded, last() would have nothing
                // to return.
                Q_EMIT browser->found(service);
                QCoreApplication::processEvents();
                Q_EMIT browser->resolved(browser->resolutions.last().first, service, QString::fromLatin1(host));
            }
        } else {
            model.setSelected(u"smb://studio-nas.local/Projects"_s);
        }
        // A try without a server shows the error line.
        if (arguments.contains(u"error"_s)) {
            // Runs after the scene is set up, so it overrides the host or address filled in there.
            // The page loses its host and the dialog keeps only a scheme, so either try names no
            // server.
            if (page) {
                model.setHostText(QString());
                model.connectFromForm();
            } else {
                model.setAddress(u"smb://"_s);
                model.connectFromAddress();
            }
        }
    });
    if (!picture.isEmpty()) {
        // Leaves 1.5 seconds after the scene's changes at 500 ms. Without a picture path the
        // window stays open until it is closed.
        QTimer::singleShot(2000, [&] {
            window.grab().save(picture);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
