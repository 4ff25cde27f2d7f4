// The font manager over a library of DejaVu faces, to be looked at under
// Xvfb: it writes PNG pictures of the list with a family unfolded and its
// information column, of the glyph rows, of the grid, of the comparison
// stacked and laid over, of the light preview and of the Google Fonts
// section (its catalogue from a fresh cache, two families on disk, the
// others waiting on a server that never answers) into the folder named
// first, in the appearance named second ("dark" or "light"), at the
// default window size.
#include "core/theme/AppearanceMode.h"
#include "core/theme/Typography.h"
#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/chrome/WindowBars.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/FontManagerWindow.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace tarnwick;

namespace {

// Runs the event loop for at least the given time, so timers, paints and network events get
// through although main never calls exec(). A pass returns at once when nothing is pending, so the
// loop polls rather than sleeps.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char* argv[])
{
    // Declared first and so destroyed last: the fonts, the catalogue and both JSON files lie in it
    // and must outlast the objects that use them.
    QTemporaryDir temporary;
    qputenv("XDG_DATA_HOME", temporary.filePath(QStringLiteral("data")).toUtf8());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    Typography::start();
    // Without arguments the pictures go to the current folder in the light look. Any second word
    // but "dark" also gives light, yet the word itself ends up in the file names.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString look = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    Theme::applyAppearance(look == u"dark" ? AppearanceMode::dark : AppearanceMode::light);

    const QString fonts = temporary.filePath(QStringLiteral("Fonts"));
    QDir().mkpath(fonts);
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSerif.ttf",
                             "DejaVuSerif-Italic.ttf", "DejaVuSansMono.ttf"})
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromLatin1(name),
                    fonts + u'/' + QString::fromLatin1(name));
    // The catalogue as a fresh cache, and the styles already downloaded.
    const QString googleFolder = temporary.filePath(QStringLiteral("google-fonts"));
    QDir().mkpath(googleFolder);
    QFile cache(googleFolder + QStringLiteral("/catalog.json"));
    if (cache.open(QIODevice::WriteOnly))
        cache.write(R"({"familyMetadataList":[
            {"family":"DejaVu Sans","category":"Sans Serif","designers":["Štěpán Roh","Bitstream"],"fonts":{"400":{},"700":{}}},
            {"family":"DejaVu Serif","category":"Serif","designers":["Bitstream"],"fonts":{"400":{},"400i":{},"700":{},"700i":{}}},
            {"family":"Inter","category":"Sans Serif","designers":["Rasmus Andersson"],"fonts":{"100":{},"400":{},"900":{}}},
            {"family":"Lora","category":"Serif","designers":["Cyreal"],"fonts":{"400":{},"400i":{}}},
            {"family":"Roboto Slab","category":"Serif","fonts":{"300":{},"400":{},"700":{}}}]})");
    // Closing flushes the buffered text to disk, so the file is complete before `google` is built
    // over this folder.
    cache.close();
    // Copies a face to the place its family and style name: "DejaVu Sans" with "700" becomes
    // DejaVu Sans/DejaVuSans-700.ttf. The family is copied first because remove() changes the
    // string it is called on.
    const auto placeStyle = [&](const QString& family, const QString& key, const char* dejavu) {
        QDir().mkpath(googleFolder + u'/' + family);
        const QString file = QString(family).remove(u' ') + u'-' + key + QStringLiteral(".ttf");
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromLatin1(dejavu),
                    googleFolder + u'/' + family + u'/' + file);
    };
    placeStyle(QStringLiteral("DejaVu Sans"), QStringLiteral("400"), "DejaVuSans.ttf");
    placeStyle(QStringLiteral("DejaVu Sans"), QStringLiteral("700"), "DejaVuSans-Bold.ttf");
    // Only one of the four styles the catalogue gives this family, while DejaVu Sans has both of
    // its two, so the folder holds a complete and an incomplete family.
    placeStyle(QStringLiteral("DejaVu Serif"), QStringLiteral("400"), "DejaVuSerif.ttf");
    // A server that takes every request and never answers: downloads stay running.
    QTcpServer silent;
    // No port is named, so the system picks a free one; serverPort() below is valid only after
    // this call.
    silent.listen(QHostAddress::LocalHost);
    QList<QTcpSocket*> held;
    // Taking a connection without reading or closing it leaves the client waiting. The sockets
    // belong to the server and go with it.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.append(silent.nextPendingConnection()); });

    FontLibrary library(FontLibrary::Places{temporary.filePath(QStringLiteral("fonts.json")), {googleFolder}, {}},
                        FontRegistration::standard(), Clock::system());
    library.addFolder(QUrl::fromLocalFile(fonts));

    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    const QString host = QStringLiteral("127.0.0.1:") + QString::number(silent.serverPort());
    defaults.set(QStringLiteral("googleFontsHost"), host);
    defaults.set(QStringLiteral("googleFontsCSSHost"), host);
    defaults.set(QStringLiteral("googleFontsFileHosts"), QVariantList{host});
    GoogleFonts google(googleFolder, defaults);
    AppState app(Clock::system(), defaults);
    FontManagerWindow window(app, library, google);
    window.setWindowTitle(QStringLiteral("Font Manager"));
    window.resize(1280, 800);
    window.show();
    settle(1500);
    // Lets the last change settle, then draws the window itself into a picture instead of copying
    // the screen. With "dark" as the look, "grid" becomes grid-dark.png in the output folder.
    const auto shot = [&](const QString& name) {
        settle(400);
        window.grab().save(out + u'/' + name + u'-' + look + QStringLiteral(".png"));
    };
    // One state object serves all the pictures, so a setting holds until it is changed again, and
    // the order of the steps decides what a picture shows.
    FontManagerState& state = window.state();
    state.selectFamily(library.families().value(0));
    library.setActive(true, QList<FontFace>{library.families().value(0).faces.value(0)});
    shot(QStringLiteral("list"));
    state.setShowGlyphs(true);
    shot(QStringLiteral("list-glyphs"));
    state.setShowGlyphs(false);
    state.setMode(FontManagerState::Mode::grid);
    shot(QStringLiteral("grid"));
    // Toggling serves to mark here because the library's paths lie in the new temporary folder,
    // with no favourites left from an earlier run.
    for (const FontFace& face : library.faces())
        if (face.postScript == u"DejaVuSerif" || face.postScript == u"DejaVuSans-Bold" ||
            face.postScript == u"DejaVuSansMono")
            library.toggleFavoriteFace(face);
    state.setMode(FontManagerState::Mode::compare);
    state.setCompareSize(96);
    shot(QStringLiteral("compare-stacked"));
    state.setCompareOverlay(true);
    shot(QStringLiteral("compare-overlay"));
    // Stays on for three pictures; the first of them also still has the overlay and the size 96
    // set above.
    state.setLightPreview(true);
    shot(QStringLiteral("compare-light"));
    state.setMode(FontManagerState::Mode::list);
    shot(QStringLiteral("list-light"));
    state.setMode(FontManagerState::Mode::grid);
    shot(QStringLiteral("grid-light"));

    state.setLightPreview(false);
    state.setMode(FontManagerState::Mode::list);
    state.select(FontLibrarySection::of(FontLibrarySection::Kind::google));
    state.setExpanded({QStringLiteral("DejaVu Serif")});
    shot(QStringLiteral("google"));
    // Three of the five catalogue entries carry this category: DejaVu Serif, Lora and Roboto Slab.
    state.setGoogleCategory(QStringLiteral("Serif"));
    state.setLightPreview(true);
    shot(QStringLiteral("google-serif-light"));

    // A download that fails shows its reason in the header.
    state.setLightPreview(false);
    state.setGoogleCategory(QString());
    // Nothing normally listens on port 1, so the connection is refused at once instead of hanging
    // on the silent server. This changes after `google` was built, so the download has to read the
    // setting when it starts.
    defaults.set(QStringLiteral("googleFontsCSSHost"), QStringLiteral("127.0.0.1:1"));
    GoogleFamily refused;
    refused.family = QStringLiteral("Zilla Slab");
    refused.variants = {QStringLiteral("400")};
    google.download(refused);
    shot(QStringLiteral("google-error"));
    return 0;
}
