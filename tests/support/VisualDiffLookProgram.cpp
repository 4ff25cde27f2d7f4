// The visual diff tool as a sheet or in a tool tab, grabbed to a picture
// once it has settled.
//
//     tarnwick-visual-diff-look light|dark WHAT OUT.png [tab]
//
// WHAT: "none" (no pair), "working" (two long videos mid-run), "error" (a
// picture and a text file), "pictures", "pdf", "video"; then, after an
// optional "=MODE" (sideBySide, swipe, overlay, heat), the picture modes.
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "support/PdfPages.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabView.h"
#include "ui/visualdiff/VisualDiffSheetView.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

// Draws an 800 × 600 poster. With `second` set, the lower block moves 30 pixels right (x 440 to
// 470) and turns from green to red, and the headline changes from "Spring Sale" to "Summer Sale".
// The background and the upper block stay the same, so the two posters differ only in the lower
// half.
QUrl picture(const QString& path, bool second)
{
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(245, 242, 236));
    QPainter painter(&image);
    painter.fillRect(80, 80, 260, 180, QColor(40, 90, 160));
    painter.fillRect(second ? 470 : 440, 340, 220, 160, second ? QColor(200, 60, 40) : QColor(60, 140, 80));
    painter.setFont(QFont(u"DejaVu Sans"_s, 40, QFont::Bold));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(90, 380), second ? u"Summer Sale"_s : u"Spring Sale"_s);
    painter.end();
    image.save(path, "PNG");
    return QUrl::fromLocalFile(path);
}

// Makes a clip of one flat colour at 5 frames a second with a white box on it from second 3 to
// second 6. `execute` blocks until ffmpeg has ended, so nothing is compared while a file is still
// being written.
QUrl video(const QString& path, double seconds, const QString& colour)
{
    QProcess::execute(u"ffmpeg"_s, {"-v", "error", "-y", "-f", "lavfi", "-i",
                                    u"color=c=%1:s=320x180:r=5:d=%2"_s.arg(colour).arg(seconds), "-vf",
                                    "drawbox=x=40:y=40:w=80:h=60:color=white:t=fill:enable='between(t,3,6)'",
                                    "-c:v", "libx264", "-pix_fmt", "yuv420p", path});
    return QUrl::fromLocalFile(path);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Status 2 means too few arguments, 3 that the tool could not be opened.
    if (argc < 4)
        return 2;
    const bool dark = QByteArray(argv[1]) == "dark";
    // "pictures=swipe" gives "pictures" here and "swipe" as the mode. Without a "=" the mode is
    // empty and the sheet keeps the one it starts with.
    const QString what = QString::fromUtf8(argv[2]).section(u'=', 0, 0);
    const QString mode = QString::fromUtf8(argv[2]).section(u'=', 1, 1);
    const QString out = QString::fromUtf8(argv[3]);
    const bool inTab = argc > 4 && QByteArray(argv[4]) == "tab";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    // Stays empty for "none", and for a word no branch below knows.
    std::optional<std::pair<QUrl, QUrl>> pair;
    if (what == u"working") {
        // 600 s at 5 frames a second is 3000 frames a clip, enough work to be caught in the
        // middle.
        pair = {video(temporary.filePath(u"before.mp4"_s), 600, u"navy"_s),
                video(temporary.filePath(u"after.mp4"_s), 600, u"teal"_s)};
    } else if (what == u"error") {
        // The name ends in ".png" but the content is text, so the name alone does not give the
        // problem away.
        QFile notes(temporary.filePath(u"notes.png"_s));
        notes.open(QIODevice::WriteOnly);
        notes.write("not a picture");
        notes.close();
        pair = {picture(temporary.filePath(u"poster.png"_s), false), QUrl::fromLocalFile(notes.fileName())};
    } else if (what == u"pictures") {
        pair = {picture(temporary.filePath(u"poster-spring.png"_s), false),
                picture(temporary.filePath(u"poster-summer.png"_s), true)};
    } else if (what == u"pdf") {
        tarnwick::test::writePdf(temporary.filePath(u"report-v1.pdf"_s), tarnwick::test::numberedPages(3, u"Draft"_s));
        tarnwick::test::writePdf(temporary.filePath(u"report-v2.pdf"_s), tarnwick::test::numberedPages(5));
        pair = {QUrl::fromLocalFile(temporary.filePath(u"report-v1.pdf"_s)),
                QUrl::fromLocalFile(temporary.filePath(u"report-v2.pdf"_s))};
    } else if (what == u"video") {
        // Same colour and same box, so these two differ only in length, 10 s against 12 s.
        pair = {video(temporary.filePath(u"take-1.mp4"_s), 10, u"navy"_s),
                video(temporary.filePath(u"take-2.mp4"_s), 12, u"navy"_s)};
    }
    state.setComparePair(pair);

    // Declared after `state`, so the window and the widgets in its layout are destroyed while the
    // state they were built on still exists.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    VisualDiffSheetView* sheet = nullptr;
    if (inTab) {
        state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(temporary.path()));
        state.setActiveSide(PaneSide::left);
        if (!state.toolTabs().openToolTab(ToolTab::Kind::visualDiff))
            return 3;
        // Looked up only after the tool has opened, and through the side that is active by then,
        // so the page is built on the tool's tab.
        TabModel& tab = *state.pane(state.activeSide()).activeTab();
        auto* page = new ToolTabView(state, tab);
        column->addWidget(page);
        window.resize(720, 640);
        window.show();
        sheet = qobject_cast<VisualDiffSheetView*>(page->body());
    } else {
        sheet = new VisualDiffSheetView(state, nullptr);
        column->addWidget(sheet);
        window.show();
    }
    if (!sheet)
        return 3;
    const bool settled = what != u"working";
    QTimer ticker;
    int waited = 0;
    // Looks every 100 ms whether the scene is ready: the work over, or for "working" the progress
    // past 0.2. After 30 s (300 ticks) the picture is taken anyway, so a stuck run still ends.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        waited += 100;
        const bool done = settled ? !sheet->state().working : sheet->state().progress > 0.2;
        if (!done && waited < 30'000)
            return;
        if (!mode.isEmpty()) {
            const QStringList modes{u"sideBySide"_s, u"swipe"_s, u"overlay"_s, u"heat"_s};
            // The name's place in the list is cast to the enum, so the list must keep the order of
            // `VisualDiffSheet::Mode`. "overlay" gives 2; an unknown name gives -1, which is
            // raised to 0, the first mode.
            sheet->state().mode = VisualDiffSheet::Mode(std::max<qsizetype>(0, modes.indexOf(mode)));
            sheet->state().touch();
        }
        // Stopped first, or each further tick would queue another grab.
        ticker.stop();
        QTimer::singleShot(what == u"video" ? 1500 : 300, [&] {
            window.grab().save(out, "PNG");
            QApplication::quit();
        });
    });
    ticker.start(100);
    return QApplication::exec();
}
