// The brand preview page on its own, to be looked at under Xvfb. Run with
// "dark" (or "light"), the layout ("side" or "stacked") and the PNG file
// the page is drawn into.
#include "core/theme/AppearanceMode.h"
#include "ui/brand/BrandPreviewPage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/theme/ApplyAppearance.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

BrandGuide::Color colour(const QString& hex, const QString& name, std::optional<QString> role)
{
    BrandGuide::Color made;
    made.hex = hex;
    made.name = name;
    made.role = std::move(role);
    return made;
}

// Only the colour, the point and the match have to be given. The calls below pass a match, a
// nearest colour or neither, but not both. Without a point the spot has no place on the page.
BrandPreview::Spot spot(const QString& hex, std::optional<QPointF> point, std::optional<BrandGuide::Color> match,
                        std::optional<BrandGuide::Color> nearest = {}, bool neutral = false,
                        std::optional<QString> source = {})
{
    BrandPreview::Spot made;
    made.hex = hex;
    made.point = point;
    made.match = std::move(match);
    made.nearest = std::move(nearest);
    made.neutral = neutral;
    made.source = std::move(source);
    return made;
}

// A poster page at 100 dpi: a navy band, a sun disc, grey text blocks and
// an orange sticker.
QImage poster()
{
    // This is A4 at 100 dots per inch: 210 mm / 25.4 × 100 is about 827, and 297 mm gives about
    // 1169. The spots in main() are fractions of this size, so moving a shape means moving its
    // spot as well.
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(0, 0, 827, 300, QColor(0x0A, 0x3D, 0x62));
    painter.setBrush(QColor(0xF6, 0xB9, 0x3B));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(600, 520), 170, 170);
    // Eight bars, 34 pixels apart, whose widths repeat as 520, 430 and 340 so that they look like
    // ragged lines of text. The last one starts at 780 + 7 × 34 = 1018 and ends above the violet
    // block at 1040.
    for (int line = 0; line < 8; ++line)
        painter.fillRect(80, 780 + line * 34, 520 - (line % 3) * 90, 14, QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(0xFF, 0x80, 0x00));
    painter.drawRoundedRect(QRectF(90, 420, 220, 140), 18, 18);
    painter.fillRect(620, 1040, 150, 60, QColor(0x8E, 0x24, 0xAA));
    return page;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Each argument may be left out: the page is then light, side by side, and written to
    // preview.png. A word other than "dark" or "stacked" counts as left out.
    const bool dark = argc > 1 && QByteArray(argv[1]) == "dark";
    const bool stacked = argc > 2 && QByteArray(argv[2]) == "stacked";
    const QString output = argc > 3 ? QString::fromLocal8Bit(argv[3]) : u"preview.png"_s;
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);

    // Points are fractions of the page. (0.5, 0.12) is about pixel (413, 140), inside the navy
    // band, which is 300 pixels high.
    BrandPreview::Spot pantone = spot(u"#0A3D62"_s, QPointF(0.5, 0.12), colour(u"#0A3D62"_s, u"Harbour Navy"_s, u"primary"_s));
    pantone.match->pantone = u"PANTONE 541 C"_s;
    // The spots cover the different cases: a match with a Pantone name, a match with a source
    // colour, a neutral grey, a near miss, a colour with no relation to the guide, and one without
    // a point.
    const BrandPreview::Result result{
        poster(),
        {pantone,
         spot(u"#F6B93B"_s, QPointF(0.72, 0.44), colour(u"#F6B93B"_s, u"Sun"_s, u"secondary"_s), {}, false,
              u"C0 M30 Y85 K0"_s),
         spot(u"#808080"_s, QPointF(0.3, 0.7), {}, colour(u"#0A3D62"_s, u"Harbour Navy"_s, u"primary"_s), true),
         spot(u"#FF8000"_s, QPointF(0.24, 0.42), {}, colour(u"#F6B93B"_s, u"Sun"_s, u"secondary"_s)),
         spot(u"#8E24AA"_s, QPointF(0.84, 0.92), {}),
         spot(u"#2E7D32"_s, std::nullopt, {})}};

    QWidget host;
    host.setAutoFillBackground(true);
    // Set on the host before the page is built as its child, so the value is there from the page's
    // construction on.
    ViewEnvironment::set<FormCompactKey>(host, stacked);
    // The loader ignores its arguments and returns the prepared result, held by copy, so the PDF
    // named here is not read by it. The page is declared after its parent and so destroyed first,
    // which keeps the host from deleting an object on the stack.
    BrandPreviewPage page(QUrl::fromLocalFile(u"/home/studio/Spring campaign/Harbour poster A4.pdf"_s),
                          BrandGuide(u"G"_s, u"Harbour"_s), [] {},
                          [result](const QUrl&, const BrandGuide&, const CancelFlag&) { return result; }, &host);
    // The host has no layout, so the page has to be given its size by hand.
    host.resize(stacked ? 460 : 1280, stacked ? 1400 : 780);
    page.resize(host.size());
    host.show();
    // If the page is still loading after five seconds the program ends with 1 and writes no
    // picture.
    if (!QTest::qWaitFor([&] { return !page.loading(); }, 5000))
        return 1;
    // The end of loading doesn't mean the result is painted, so events run a little longer before
    // the grab.
    QTest::qWait(200);
    host.grab().save(output);
    return 0;
}
