// Importing a guide from a 30-page brand book without a model, beside
// reading the same book's pages alone. The import adds the colour sections,
// the swatch names of every page, the embedded fonts and the legal lines
// to the page texts, so it should take at most twice the pages.
#include "BesideBaseline.h"

#include "checks/brand/BookPages.h"
#include "checks/brand/GuideImport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

constexpr int kPages = 30;

QString book()
{
    static QTemporaryDir folder;
    return folder.path() + u"/Acme Brand Book.pdf"_s;
}

// A brand book whose every page carries text: palettes under primary and
// secondary headings, typography and logo pages, and a legal footer.
void writeBook()
{
    QPdfWriter writer(book());
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(u"DejaVu Sans"_s, 9));
    for (int page = 1; page <= kPages; ++page) {
        if (page > 1)
            writer.newPage();
        const QString heading = page % 3 == 1   ? u"Primary colours of the palette"_s
                                : page % 3 == 2 ? u"Secondary colours and tints"_s
                                                : u"Typography: headlines in Acme Grotesk Bold"_s;
        painter.drawText(QPointF(40, 40), heading);
        for (int line = 0; line < 24; ++line) {
            const int shade = (page * 24 + line) % 256;
            painter.drawText(QPointF(40, 70 + 25 * line),
                             u"Tone %1.%2 #%3%4A0 C%5 M40 Y0 K10 for large areas"_s
                                 .arg(page)
                                 .arg(line)
                                 .arg(shade, 2, 16, QChar(u'0'))
                                 .arg(255 - shade, 2, 16, QChar(u'0'))
                                 .arg(line * 4));
        }
        painter.drawText(QPointF(40, 800), u"© 2026 Acme Ltd. All rights reserved. Acme® is a trademark."_s);
    }
}

void bookPages(benchmark::State& state)
{
    const CancelFlag going;
    for (auto _ : state) {
        const QList<BrandAnalyzer::Page> pages =
            BrandAnalyzer::pages({QUrl::fromLocalFile(book())}, going, [](const QImage&) { return QStringList(); });
        if (pages.size() != kPages)
            state.SkipWithError("the pages were not read");
        benchmark::DoNotOptimize(pages);
    }
}

void guideImport(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<BrandGuide> guide = BrandImport::guide(
            QUrl::fromLocalFile(book()), [](const QImage&, int) { return QList<BrandImport::PictureColour>(); },
            [](const QImage&) { return QStringList(); });
        if (!guide || guide->colors.isEmpty() || guide->notes.isEmpty())
            state.SkipWithError("the book gave no colours or legal lines");
        benchmark::DoNotOptimize(guide);
    }
}

BENCHMARK(bookPages)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(guideImport)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    bench::runBesideBaseline(&argc, argv, writeBook, "guideImport/iterations:3/repeats:5",
                             "bookPages/iterations:3/repeats:5", 2);
    return 0;
}
