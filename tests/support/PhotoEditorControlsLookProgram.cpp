// The photo editor's small controls in one window, to be looked at under
// Xvfb: a section with two sliders (one off neutral), the tone curve, the
// histogram of the picture with its black and white points, and the crop
// frame over a picture with transparent corners and two marks.
// Run with "dark" for the dark appearance; with a file name after it, the
// window is saved there as a PNG and the program ends.
#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "media/photo/PhotoRenderer.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/photoeditor/AnnotationDrawing.h"
#include "ui/photoeditor/CropOverlay.h"
#include "ui/photoeditor/CurveEditor.h"
#include "ui/photoeditor/EditSection.h"
#include "ui/photoeditor/EditSlider.h"
#include "ui/photoeditor/HistogramView.h"
#include "ui/photoeditor/TransparencyGrid.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;

namespace {

// Paints a gradient inside a rounded rectangle, so the four corners outside the 60 px radius keep
// alpha 0 and let what lies below show through. The 400 × 260 size matches `Canvas::shown()`, so
// the picture is drawn there one to one.
QImage picture()
{
    QImage image(400, 260, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without this fill the corners would show whatever
    // was in memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 400, 260);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(230, 180, 110));
    painter.setBrush(sky);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 400, 260), 60, 60);
    return image;
}

// The picture over its checkerboard with two marks, the crop frame on top.
class Canvas : public QWidget {
public:
    // Both callbacks keep a reference to the caller's `crop`, so it has to stay alive for as long
    // as the overlay can call them.
    explicit Canvas(PhotoRect& crop)
    {
        // The size is fixed before the overlay takes `rect()`: 400 + 2 × 20 by 300 = 260 + 2 × 20.
        // The overlay covers the margins too, and `setFrame` tells it where the picture lies
        // inside.
        setFixedSize(440, 300);
        auto* overlay = new CropOverlay({[&crop] { return crop; }, [&crop](PhotoRect now) { crop = now; }}, this);
        overlay->setGeometry(rect());
        overlay->setFrame(shown());
        overlay->raise();
    }
    QRectF shown() const { return {20, 20, 400, 260}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Painted from the bottom up: the board first, so it shows only through the transparent
        // corners, then the picture, then the marks.
        painter.drawPixmap(shown().topLeft(), TransparencyGrid::board(shown().size().toSize(), devicePixelRatioF()));
        painter.drawImage(shown().topLeft(), picture_);
        Annotation arrow;
        arrow.tool = DrawTool::arrow;
        arrow.points = {{60, 200}, {170, 120}};
        arrow.colorHex = 0xDE4A37;
        arrow.width = 6;
        drawAnnotation(arrow, painter, 1, shown().topLeft());
        Annotation label;
        label.tool = DrawTool::text;
        label.points = {{200, 110}};
        label.colorHex = 0xFFFFFF;
        label.width = 5;
        label.text = QStringLiteral("Harbour");
        drawAnnotation(label, painter, 1, shown().topLeft());
    }

private:
    QImage picture_ = picture();
};

} // namespace

// Any first argument other than "dark", or none, gives the light appearance. The appearance is
// applied before the window's palette is filled, because the palette stores the colour that
// `resolve()` gives at that moment.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnwick"));
    Glyphs::registerDrawnStyles();
    Typography::start();
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Photo editor controls"));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Theme::base().resolve());
    window.setPalette(palette);
    auto* page = new QHBoxLayout(&window);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(24);

    // These locals are the controls' model: each getter and setter below captures them by
    // reference. They stay valid because the event loop runs inside this function.
    double exposure = 0.35;
    double contrast = 0;
    bool lightOn = true;
    std::vector<double> curve{0, 0.2, 0.5, 0.85, 1};
    PhotoRect crop{0.15, 0.12, 0.6, 0.7};

    auto* column = new QWidget;
    column->setFixedWidth(280);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(18);
    auto* sliders = new QWidget;
    auto* sliderStack = new QVBoxLayout(sliders);
    sliderStack->setContentsMargins(0, 0, 0, 0);
    sliderStack->setSpacing(10);
    // Neutral is 0 for both sliders. Exposure starts at 0.35, which the format writes as "+0.35
    // EV"; contrast starts at neutral, "+0.00".
    sliderStack->addWidget(new EditSlider(QStringLiteral("Exposure"),
                                          {[&] { return exposure; }, [&](double v) { exposure = v; }}, -3, 3,
                                          QStringLiteral("%+.2f EV"), 0));
    sliderStack->addWidget(new EditSlider(QStringLiteral("Contrast"),
                                          {[&] { return contrast; }, [&](double v) { contrast = v; }}, -1, 1,
                                          QStringLiteral("%+.2f"), 0));
    stack->addWidget(new EditSection(QStringLiteral("Light"),
                                     EditSection::Binding{[&] { return lightOn; }, [&](bool v) { lightOn = v; }},
                                     [] {}, sliders));
    stack->addWidget(new CurveEditor({[&] { return curve; }, [&](std::vector<double> v) { curve = std::move(v); }}));
    auto* histogram = new HistogramView;
    // Counted once from a fresh copy of the picture, so the sliders and the curve do not feed into
    // it.
    histogram->setValues(PhotoRenderer::histogram(picture()), 0.08, 0.92);
    stack->addWidget(histogram);
    // Takes up the spare height, so the controls stay packed at the top.
    stack->addStretch(1);
    page->addWidget(column, 0, Qt::AlignTop);
    page->addWidget(new Canvas(crop), 0, Qt::AlignTop);

    window.resize(820, 470);
    window.show();
    // The file name is the second argument, so the appearance must be given before it. The timer
    // fires only once the event loop runs, which gives the window 300 ms to be laid out and
    // painted. The path is captured by value, since it does not outlive this block otherwise.
    // Without a file name the program runs until the window is closed.
    if (argc > 2) {
        QTimer::singleShot(300, &window, [&window, path = QString::fromLocal8Bit(argv[2])] {
            window.grab().save(path);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
