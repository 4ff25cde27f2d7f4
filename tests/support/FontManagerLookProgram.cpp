// The font manager over a library of DejaVu faces, to be looked at under
// Xvfb: it writes PNG pictures of the list with a family unfolded and its
// information column, of the glyph rows, of the grid, of the comparison
// stacked and laid over, and of the light preview into the folder named
// first, in the appearance named second ("dark" or "light"), at the
// default window size.
#include "core/theme/AppearanceMode.h"
#include "core/theme/Typography.h"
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
#include <QTemporaryDir>

using namespace tarnwick;

namespace {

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
    QTemporaryDir temporary;
    qputenv("XDG_DATA_HOME", temporary.filePath(QStringLiteral("data")).toUtf8());
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    Typography::start();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString look = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("light");
    Theme::applyAppearance(look == u"dark" ? AppearanceMode::dark : AppearanceMode::light);

    const QString fonts = temporary.filePath(QStringLiteral("Fonts"));
    QDir().mkpath(fonts);
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSerif.ttf",
                             "DejaVuSerif-Italic.ttf", "DejaVuSansMono.ttf"})
        QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QString::fromLatin1(name),
                    fonts + u'/' + QString::fromLatin1(name));
    FontLibrary library(FontLibrary::Places{temporary.filePath(QStringLiteral("fonts.json")), {}, {}},
                        FontRegistration::standard(), Clock::system());
    library.addFolder(QUrl::fromLocalFile(fonts));

    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState app(Clock::system(), defaults);
    FontManagerWindow window(app, library);
    window.setWindowTitle(QStringLiteral("Font Manager"));
    window.resize(1280, 800);
    window.show();
    settle(1500);
    const auto shot = [&](const QString& name) {
        settle(400);
        window.grab().save(out + u'/' + name + u'-' + look + QStringLiteral(".png"));
    };
    FontManagerState& state = window.state();
    state.selectFamily(library.families().value(0));
    library.setActive(true, QList<FontFace>{library.families().value(0).faces.value(0)});
    shot(QStringLiteral("list"));
    state.setShowGlyphs(true);
    shot(QStringLiteral("list-glyphs"));
    state.setShowGlyphs(false);
    state.setMode(FontManagerState::Mode::grid);
    shot(QStringLiteral("grid"));
    for (const FontFace& face : library.faces())
        if (face.postScript == u"DejaVuSerif" || face.postScript == u"DejaVuSans-Bold" ||
            face.postScript == u"DejaVuSansMono")
            library.toggleFavoriteFace(face);
    state.setMode(FontManagerState::Mode::compare);
    state.setCompareSize(96);
    shot(QStringLiteral("compare-stacked"));
    state.setCompareOverlay(true);
    shot(QStringLiteral("compare-overlay"));
    state.setLightPreview(true);
    shot(QStringLiteral("compare-light"));
    state.setMode(FontManagerState::Mode::list);
    shot(QStringLiteral("list-light"));
    state.setMode(FontManagerState::Mode::grid);
    shot(QStringLiteral("grid-light"));
    return 0;
}
