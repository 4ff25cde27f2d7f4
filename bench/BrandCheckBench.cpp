// The brand check of a 24-megapixel picture (a 6000 × 4000 JPEG of flat
// brand colours, the logo and a line of text) against a full guide without
// the model's look, beside decoding the same file with QImageReader and
// turning every pixel into Lab with one LittleCMS transform (16-bit Lab,
// the library's fast precalculated path; its float path alone takes
// several times the whole check). Everything
// the check does past the decode (the sample, the reading, the logo, the
// review's measures) works on pictures made small, so it should take at
// most twice the bare decode and conversion.
#include "BesideBaseline.h"
#include "BrandBenchStore.h"

#include "checks/brand/LayoutCheck.h"
#include "platform/store/Defaults.h"
#include "search/visual/LayoutReaders.h"
#include "support/RunTask.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <lcms2.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

QString layout()
{
    return brandBenchFolder().path() + u"/Poster.jpg"_s;
}

QImage logo()
{
    QImage mark(400, 240, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(u"#D0021B"_s));
    painter.drawRoundedRect(QRectF(10, 10, 220, 220), 30, 30);
    painter.setBrush(QColor(u"#0050A0"_s));
    painter.drawRect(QRectF(250, 90, 140, 60));
    painter.end();
    return mark;
}

struct Fixture : BrandBenchStore {
    BrandGuide guide{u"G"_s, u"Acme"_s};
};

Fixture& fixture()
{
    static Fixture made;
    return made;
}

void prepare()
{
    QImage poster(6000, 4000, QImage::Format_RGB32);
    poster.fill(Qt::white);
    QPainter painter(&poster);
    painter.fillRect(0, 0, 6000, 1400, QColor(u"#D0021B"_s));
    painter.fillRect(0, 3200, 6000, 800, QColor(u"#0050A0"_s));
    painter.drawImage(QRect(4800, 1600, 800, 480), logo());
    painter.setPen(Qt::black);
    painter.setFont(QFont(u"DejaVu Sans"_s, 160));
    painter.drawText(QPointF(400, 2600), u"Summer sale — © Acme Ltd"_s);
    painter.end();
    poster.save(layout(), "JPEG", 90);

    logo().save(brandBenchFolder().path() + u"/acme-logo.png"_s);
    Fixture& made = fixture();
    BrandGuide::Color red;
    red.hex = u"#D0021B"_s;
    red.name = u"Acme Red"_s;
    red.role = u"primary"_s;
    red.minShare = 0.3;
    red.cmyk = QList<qint64>{0, 100, 90, 10};
    BrandGuide::Color blue;
    blue.hex = u"#0050A0"_s;
    blue.name = u"Acme Blue"_s;
    blue.role = u"secondary"_s;
    blue.maxShare = 0.25;
    made.guide.colors = {red, blue};
    made.guide.fonts = {u"Inter"_s};
    made.guide.forbiddenFonts = {u"Comic Sans"_s};
    made.guide.legalText = {u"© Acme Ltd"_s};
    made.guide.forbiddenText = {u"cheapest"_s};
    made.guide.typography = QList<BrandGuide::Typeface>{{u"Inter"_s, u"headline"_s, 1, std::nullopt}};
    made.guide.layout.emplace().edgeRatio = 0.05;
    made.guide.minLogoWidthPx = 200;
    made.store.addLogo(brandBenchFolder().path() + u"/acme-logo.png"_s, made.guide);
}

void brandCheck(benchmark::State& state)
{
    Fixture& made = fixture();
    const BrandCheck::VisualReaders readers = VisualAnalysis::layoutReaders();
    for (auto _ : state) {
        const Preflight::Report report =
            test::runTask(BrandCheck::check(QUrl::fromLocalFile(layout()), made.guide, made.store, readers));
        if (report.items.isEmpty())
            state.SkipWithError("the check found nothing");
        benchmark::DoNotOptimize(report);
    }
}

void decodeToLab(benchmark::State& state)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(cmsD50_xyY());
    cmsCIExyY d65;
    cmsWhitePointFromTemp(&d65, 6504);
    cmsCloseProfile(lab);
    lab = cmsCreateLab4Profile(&d65);
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_BGRA_8, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
    for (auto _ : state) {
        QImageReader reader(layout());
        reader.setAllocationLimit(0);
        const QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
        std::vector<quint16> values(size_t(picture.width()) * size_t(picture.height()) * 3);
        cmsDoTransformLineStride(transform, picture.constBits(), values.data(), cmsUInt32Number(picture.width()),
                                 cmsUInt32Number(picture.height()), cmsUInt32Number(picture.bytesPerLine()),
                                 cmsUInt32Number(picture.width() * 3 * sizeof(quint16)), 0, 0);
        benchmark::DoNotOptimize(values.data());
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
}

BENCHMARK(decodeToLab)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(brandCheck)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, prepare, "brandCheck/iterations:1/repeats:5",
                             "decodeToLab/iterations:1/repeats:5", 2);
    return 0;
}
