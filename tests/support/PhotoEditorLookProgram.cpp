// The photo editor over a 2000 × 1500 JPEG, to be looked at under Xvfb: as
// the window's sheet, or in a real tool tab of a pane, on one panel, at a
// width, with two marks drawn, the crop frame set and, on request, before
// mode on; on the Layers panel a text, a rectangle with an outline and a
// masked ellipse over it, one selected. Arguments: light|dark, sheet|tab,
// markup|adjust|crop|layers, the window's width, then optionally "before",
// "select=N" (the layer selected, 0 lowest; none: the last), "height=N" (a
// tab's window), "lasso" (a lasso drawn round the pier), "subject" (the
// sun found as the subject) and "end" (the panel scrolled to its end), and
// last the PNG to save the window to (the program then ends).
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "core/theme/Typography.h"
#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoLayerActions.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/panes/PaneView.h"
#include "ui/photoeditor/PhotoEditorView.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using namespace tarnwick;

namespace {

// The stops at 0.55 and 0.56 make a sharp horizon between y 825 and 840. The later steps rely on
// two places in this picture: the sun, centred at (1400, 700) with radius 120, and the pier, 80
// wide from (300, 600) with its roof tip at (340, 520).
void paintHarbour(const QString& path)
{
    QImage image(2000, 1500, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1500);
    sky.setColorAt(0, QColor(60, 110, 180));
    sky.setColorAt(0.55, QColor(235, 190, 130));
    sky.setColorAt(0.56, QColor(40, 70, 100));
    sky.setColorAt(1, QColor(20, 40, 60));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(250, 230, 170));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(1400, 700), 120, 120);
    painter.setBrush(QColor(30, 30, 35));
    painter.drawRect(300, 600, 80, 300);
    painter.drawPolygon(QPolygonF({QPointF(280, 600), QPointF(400, 600), QPointF(340, 520)}));
    // Ends painting before the image is read for saving.
    painter.end();
    image.save(path, "JPEG", 90);
}

// Searches the widget tree below `root` at the moment of use, because in tab mode the pane makes
// the editor itself, some time after the start. Null while there is none; callers must check.
PhotoEditorView* editorIn(QWidget& root)
{
    const QList<PhotoEditorView*> found = root.findChildren<PhotoEditorView*>();
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    Typography::start();
    const QStringList args = application.arguments();
    const bool dark = args.value(1) == u"dark";
    const bool sheet = args.value(2) != u"tab";
    const QString panel = args.value(3, QStringLiteral("markup"));
    // Text that is not a number becomes 0, which sheet mode raises to `kSheetWidth`.
    const int width = args.value(4, QStringLiteral("1400")).toInt();
    const bool before = args.contains(QStringLiteral("before"));
    // Left empty when no "select=" is given, which keeps that case apart from layer 0.
    std::optional<int> selected;
    int height = 860;
    for (const QString& arg : args) {
        // Both prefixes are seven characters long, so "select=2" leaves "2" and "height=900"
        // leaves "900".
        if (arg.startsWith(u"select="))
            selected = arg.mid(7).toInt();
        if (arg.startsWith(u"height="))
            height = arg.mid(7).toInt();
    }
    const bool lasso = args.contains(QStringLiteral("lasso"));
    const bool subject = args.contains(QStringLiteral("subject"));
    const bool end = args.contains(QStringLiteral("end"));
    // More than five entries means the program name, the four fixed arguments and at least one
    // more. The file name is therefore taken only after a width, as in "light tab layers 1400
    // out.png".
    const QString output = args.size() > 5 && args.last().endsWith(u".png") ? args.last() : QString();
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    // Holds the picture and the defaults file, and deletes them when it is destroyed, so it must
    // live until the event loop has ended.
    QTemporaryDir temporary;
    const QString folder = temporary.filePath(QStringLiteral("Harbour"));
    QDir().mkpath(folder);
    const QString picture = folder + QStringLiteral("/harbour at dawn, from the north pier.jpg");
    paintHarbour(picture);
    Defaults defaults(temporary.filePath(QStringLiteral("defaults.json")));
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(QUrl::fromLocalFile(folder));

    // Declared after `state`, so the window and its views are destroyed before the state they were
    // given.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Photo editor"));
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(0, 0, 0, 0);
    if (sheet) {
        row->addWidget(new PhotoEditorView(state, QUrl::fromLocalFile(picture), nullptr), 0, Qt::AlignCenter);
        window.resize(std::max(width, PhotoEditorView::kSheetWidth), PhotoEditorView::kSheetHeight);
    } else {
        row->addWidget(new PaneView(state, PaneSide::left));
        window.resize(width, height);
        // The steps are spaced by timers from the start: the tool tab at 800 ms, the edits at
        // 1800, the scroll at 3500 and the PNG at 5000. Each relies on the one before, so keep
        // their order when changing a delay.
        QTimer::singleShot(800, [&] {
            state.toolTabs().openToolTab(ToolTab::Kind::editImage, QList<QUrl>{QUrl::fromLocalFile(picture)},
                                         PaneSide::left);
        });
    }
    window.show();

    // Once open: two marks, the crop frame, the panel and before mode.
    QTimer::singleShot(1800, [&] {
        PhotoEditorView* view = editorIn(window);
        if (!view)
            return;
        PhotoEditorController& editor = view->controller();
        // A local copy: the marks, crop and exposure reach the editor together through `setEdit`.
        PhotoEdit edit = editor.edit();
        edit.annotations.push_back(
            Annotation{QUuid::createUuid(), DrawTool::arrow, {{700, 1100}, {1250, 760}}, 0xDE4A37, 14, {}});
        edit.annotations.push_back(
            Annotation{QUuid::createUuid(), DrawTool::text, {{1080, 1180}}, 0xFFFFFF, 16, QStringLiteral("Low tide")});
        // Fractions of the picture: on 2000 × 1500 the frame starts at (200, 120) and measures
        // 1600 × 1260. The lasso and the subject below are placed from that corner.
        edit.crop = PhotoRect{0.1, 0.08, 0.8, 0.84};
        edit.exposure = 0.35;
        editor.setEdit(edit);
        // An unknown panel name falls back to markup.
        editor.setPanel(panel == u"adjust"  ? PhotoPanel::adjust
                        : panel == u"crop"  ? PhotoPanel::crop
                        : panel == u"layers" ? PhotoPanel::layers
                                             : PhotoPanel::markup);
        // The indexes 0, 1 and 2 below are the text, the rectangle and the ellipse in the order
        // they are added, so a layer put in between shifts those after it.
        if (panel == u"layers") {
            PhotoLayerActions::addTextLayer(editor);
            PhotoLayerActions::applyTextStyle(editor, 0, [](PhotoLayer::TextStyle& style) {
                style.text = QStringLiteral("Harbour at dawn, from the north pier");
            });
            PhotoLayerActions::addShapeLayer(editor, false);
            PhotoLayerActions::applyShapeStyle(editor, 1, [](PhotoLayer::ShapeStyle& style) {
                style.strokeHex = 0xFFFFFF;
                style.corner = 30;
            });
            PhotoLayerActions::addShapeLayer(editor, true);
            PhotoLayerActions::changeLayer(editor, 2, [](PhotoLayer& layer) {
                layer.center = {1450, 420};
                layer.maskID = QUuid::createUuid();
                layer.opacity = 0.7;
            });
            // With three layers, "select=3" or higher is ignored and the selection stays as adding
            // the layers left it.
            if (selected && *selected < int(editor.edit().layers.size()))
                editor.setSelectedLayer(editor.edit().layers[std::size_t(*selected)].id);
            if (lasso) {
                // Points count from the crop's corner: the roof tip at (340, 520) becomes (140,
                // 400), inside this loop.
                editor.setLayerTool(PhotoLayerTool::lasso);
                editor.setSelection(PhotoSelection{PhotoSelection::Lasso{
                    {{60, 380}, {190, 330}, {240, 520}, {210, 720}, {90, 760}, {40, 560}}}});
            }
            if (subject) {
                // Read after the crop is set, so the mask has the cropped size. White marks the
                // subject on black, and the sun's centre moves to (1200, 580).
                const QSize canvas = editor.outputSize();
                QImage sun(canvas, QImage::Format_Grayscale8);
                sun.fill(Qt::black);
                QPainter painter(&sun);
                painter.setBrush(Qt::white);
                painter.drawEllipse(QPointF(1400 - 200, 700 - 120), 120, 120);
                painter.end();
                const QUuid id = QUuid::createUuid();
                // The mask is stored first, so that the id is already known when the selection
                // names it. When "lasso" is given as well, this selection is set last.
                editor.assets().insert(id, sun);
                editor.setSelection(PhotoSelection{PhotoSelection::Mask{id}});
            }
        }
        editor.setBefore(before);
    });
    if (end) {
        // Waits until the panel chosen at 1800 ms has been laid out, since the scroll bar's
        // maximum depends on its content.
        QTimer::singleShot(3500, [&window] {
            if (PhotoEditorView* view = editorIn(window))
                view->scroller().verticalScrollBar()->setValue(view->scroller().verticalScrollBar()->maximum());
        });
    }
    if (!output.isEmpty()) {
        QTimer::singleShot(5000, [&window, output] {
            window.grab().save(output);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
