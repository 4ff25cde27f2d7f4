/*
 * Finds a logo on the first pages of a PDF, stores it as PNG and picks the picture that stands for
 * a guide. logoImage drives the search: a page is drawn small, its picture areas are erased, and
 * logoBox looks for a mark, whose box is grown and drawn again at the resolution logoDpi gives. A
 * second thread reads the page texts, which settle the order through logoPageOrder, while the
 * calling thread already searches and keeps its results. Boxes travel as fractions of the page, so
 * one found on the small raster fits the sharper drawing.
 */
#include "checks/brand/GuideLogo.h"

#include "checks/brand/BrandStore.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "media/documents/pdf/PDFImageAreas.h"
#include "platform/text/Localization.h"

#include <poppler-qt6.h>

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// How far a pixel must lie from the background (the sum of its three
// channels' differences), and how colourful a page or a pixel must be
// (largest channel less smallest), to count as ink.
constexpr int kInkDistance = 91;
constexpr int kColourfulSpread = 61;
constexpr double kMostInk = 0.45;
// A mark is at most this elongated, at least this share of each side and
// within these shares of the raster, and fills this much of its box.
constexpr double kMostAspect = 6;
constexpr double kLeastSide = 0.08;
constexpr double kLeastArea = 0.004;
constexpr double kMostArea = 0.4;
constexpr double kLeastFill = 0.12;
constexpr double kGrowth = 0.06;

// Zero for any grey: (200, 30, 40) gives 170, while black, white and (120, 120, 120) give 0, so
// black text on white paper is not colourful however far it lies from the background.
int spread(int red, int green, int blue)
{
    return std::max({red, green, blue}) - std::min({red, green, blue});
}

// Each cell of the mask set when any cell within `reach` of it along the
// rows is set; along the columns when `columns`. Prefix counts keep it one
// pass whatever the reach.
std::vector<char> dilated(const std::vector<char>& mask, int width, int height, int reach, bool columns)
{
    std::vector<char> result(mask.size(), 0);
    const int lines = columns ? width : height, length = columns ? height : width;
    // The first entry stays 0 and the others are rewritten for each line, so one buffer serves
    // them all.
    std::vector<int> prefix(size_t(length) + 1);
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int step) {
            return columns ? size_t(step) * width + line : size_t(line) * width + step;
        };
        for (int step = 0; step < length; ++step)
            prefix[size_t(step) + 1] = prefix[size_t(step)] + mask[at(step)];
        for (int step = 0; step < length; ++step) {
            // The window is half open and cut at the line's ends: with reach 2, step 0 looks at
            // cells 0 to 2 and step 5 at cells 3 to 7.
            const int from = std::max(0, step - reach), to = std::min(length, step + reach + 1);
            result[at(step)] = prefix[size_t(to)] - prefix[size_t(from)] > 0;
        }
    }
    return result;
}

// The bounds are inclusive and cover ink pixels only, not the cells that joining added.
struct Component {
    qint64 ink = 0;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

// The part must hold at least one ink pixel, or its bounds are still inside out. On a 200 by 100
// raster a 40 by 20 box covers 0.04 of the area and needs 96 ink pixels to pass; a 100 by 10 box
// fails, being 10 to 1.
bool isCandidate(const Component& part, int width, int height)
{
    const double boxWidth = part.maxX - part.minX + 1, boxHeight = part.maxY - part.minY + 1;
    const double area = boxWidth * boxHeight / (double(width) * height);
    return boxWidth / width >= kLeastSide && boxHeight / height >= kLeastSide && area >= kLeastArea
           && area <= kMostArea && part.ink / (boxWidth * boxHeight) >= kLeastFill
           && std::max(boxWidth, boxHeight) / std::min(boxWidth, boxHeight) <= kMostAspect;
}

std::unique_ptr<DocumentConvert::PdfSource> openPdf(const QUrl& file)
{
    try {
        return std::make_unique<DocumentConvert::PdfSource>(file);
    } catch (const DocumentConvert::ConvertError&) {
        return nullptr;
    }
}

} // namespace

// Words match anywhere in the text, so "Logotype" counts. Texts "Intro", "Our logo", "Colours",
// "Logotype" give 1, 3, 0, 2; each index appears exactly once, so no page is dropped from the
// search.
QList<int> logoPageOrder(const QStringList& pageTexts)
{
    static const QStringList words{u"logo"_s,      u"loga"_s,     u"logem"_s,      u"логотип"_s, u"emblem"_s,
                                   u"brandmark"_s, u"wordmark"_s, u"identifier"_s, u"эмблем"_s};
    QList<int> logoPages, others;
    for (int index = 0; index < pageTexts.size(); ++index) {
        const QString lowered = pageTexts[index].toLower();
        const bool speaksOfLogo = std::ranges::any_of(words, [&](const QString& word) { return lowered.contains(word); });
        (speaksOfLogo ? logoPages : others).append(index);
    }
    return logoPages + others;
}

std::optional<QRectF> logoBox(const Raster& raster)
{
    const int width = raster.width, height = raster.height;
    // Later reads rely on this: four bytes for each pixel, and sides long enough for the samples
    // taken one pixel in from the corners.
    if (width < 16 || height < 16 || raster.bytes.size() < qsizetype(width) * height * 4)
        return std::nullopt;
    int background[3] = {0, 0, 0};
    for (const auto& [x, y] : {std::pair{1, 1}, {width - 2, 1}, {1, height - 2}, {width - 2, height - 2}}) {
        for (int channel = 0; channel < 3; ++channel)
            background[channel] += raster.pixel(x, y)[channel];
    }
    for (int& channel : background)
        channel /= 4;
    // On a coloured ground a white or black mark has no spread of its own, so there distance alone
    // makes ink.
    const bool colouredPage = spread(background[0], background[1], background[2]) >= kColourfulSpread;

    std::vector<char> ink(size_t(width) * height, 0);
    qint64 inkCount = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uchar* pixel = raster.pixel(x, y);
            if (pixel[3] < 250)
                continue;
            const int distance = std::abs(pixel[0] - background[0]) + std::abs(pixel[1] - background[1])
                                 + std::abs(pixel[2] - background[2]);
            // On white, (220, 30, 40) lies 475 away with a spread of 190 and is ink; black lies
            // 765 away with a spread of 0 and is not.
            if (distance >= kInkDistance && (colouredPage || spread(pixel[0], pixel[1], pixel[2]) >= kColourfulSpread)) {
                ink[size_t(y) * width + x] = 1;
                ++inkCount;
            }
        }
    }
    if (inkCount == 0 || double(inkCount) / (double(width) * height) > kMostInk)
        return std::nullopt;

    // Both sides of a gap grow by this much, so at width 200 the reach is 4 and pieces up to 8
    // empty cells apart join. The width sets the reach down the columns too.
    const int reach = width < 100 ? 2 : width / 50;
    const std::vector<char> joined = dilated(dilated(ink, width, height, reach, false), width, height, reach, true);

    // The groups are walked with a stack of their own: a page-wide mark
    // would take recursion tens of thousands of calls deep.
    std::vector<char> seen(joined.size(), 0);
    std::vector<int> stack;
    std::optional<Component> best;
    for (int seed = 0; seed < width * height; ++seed) {
        if (!joined[size_t(seed)] || seen[size_t(seed)])
            continue;
        // The bounds start inside out, so the first ink pixel sets all four.
        Component part{0, width, height, -1, -1};
        // Cells are marked when pushed, not when popped, so none enters the stack twice.
        seen[size_t(seed)] = 1;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % width, y = at / width;
            // Joining only decides which pieces belong together; counting the original ink keeps
            // the box tight and the fill true.
            if (ink[size_t(at)]) {
                ++part.ink;
                part.minX = std::min(part.minX, x);
                part.minY = std::min(part.minY, y);
                part.maxX = std::max(part.maxX, x);
                part.maxY = std::max(part.maxY, y);
            }
            const auto visit = [&](int next) {
                if (joined[size_t(next)] && !seen[size_t(next)]) {
                    seen[size_t(next)] = 1;
                    stack.push_back(next);
                }
            };
            // Without the column checks, a step left from column 0 would land on the last cell of
            // the row above.
            if (x > 0)
                visit(at - 1);
            if (x + 1 < width)
                visit(at + 1);
            if (y > 0)
                visit(at - width);
            if (y + 1 < height)
                visit(at + width);
        }
        // The shape test comes before the comparison, so a large refused panel can't hide a
        // smaller mark. On equal ink the group met first, row by row from the top, stays.
        if (part.ink > 0 && isCandidate(part, width, height) && (!best || part.ink > best->ink))
            best = part;
    }
    if (!best)
        return std::nullopt;
    // Inclusive bounds need the extra 1: columns 50 to 89 of 200 give a left edge of 0.25 and a
    // width of 0.2.
    return QRectF(double(best->minX) / width, double(best->minY) / height,
                  double(best->maxX - best->minX + 1) / width, double(best->maxY - best->minY + 1) / height);
}

// The margin is one fraction for both axes: a box 0.5 by 0.2 grows by 0.03 on each side, which on
// a 600 by 800 point page is 18 points across and 24 down.
QRectF grownLogoBox(const QRectF& box)
{
    const double margin = kGrowth * std::max(box.width(), box.height());
    return box.adjusted(-margin, -margin, margin, margin).intersected(QRectF(0, 0, 1, 1));
}

// A longer side of 144 points is 2 inches and gives 240 dpi; one of 57.6 points would ask for 600
// and is held at 300.
double logoDpi(const QRectF& box, QSizeF points)
{
    const double longer = std::max(box.width() * points.width(), box.height() * points.height());
    // Written as a negation so that a NaN side is caught along with zero, before the division.
    if (!(longer > 0))
        return kMostLogoDpi;
    return std::clamp(kLogoSide / (longer / 72), kLeastLogoDpi, kMostLogoDpi);
}

std::optional<QImage> logoImage(const QUrl& pdf, int pages, const CancelFlag& stop)
{
    const std::unique_ptr<DocumentConvert::PdfSource> source = openPdf(pdf);
    if (!source)
        return std::nullopt;
    Poppler::Document& document = source->document();
    const int count = std::max(0, std::min(document.numPages(), pages));
    // The pages' text, which orders the search, is read beside the drawing
    // from a document of its own (one Poppler document serves one thread),
    // as reading it takes half as long as drawing the pages.
    std::future<QStringList> reading = std::async(std::launch::async, [pdf, count, &stop] {
        // The task borrows `stop`, so it must end before this function does: get() below waits for
        // it, and so does the future's destructor if something throws first.
        QStringList texts;
        if (const std::unique_ptr<DocumentConvert::PdfSource> own = openPdf(pdf)) {
            for (int index = 0; index < count && !stop.isCancelled(); ++index) {
                const std::unique_ptr<Poppler::Page> page = own->document().page(index);
                // A page that can't be loaded still adds an empty text, as positions in the list
                // are page indexes.
                texts.append(page ? page->text(QRectF()) : QString());
            }
        }
        return texts;
    });
    // The document is read for its picture areas once, not once a page.
    const QList<QList<QRectF>> imageAreas = PDFImageAreas::firstPagesAreas(pdf, count);
    const auto search = [&](int index) -> std::optional<QRectF> {
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        const std::optional<QImage> drawn =
            page ? PDFImageAreas::render(*page, kSearchDpi, kMostPagePixels) : std::nullopt;
        if (!drawn)
            return std::nullopt;
        return logoBox(rgbaPixels(eraseImageAreas(*drawn, imageAreas.value(index)), kSearchSide));
    };
    // Meanwhile the pages are searched in page order, which is the order
    // when no page speaks of the logo; a mark found ends that, as only
    // logo pages could still come before it.
    std::vector<std::optional<std::optional<QRectF>>> searched(static_cast<size_t>(count));
    for (int index = 0; index < count && !stop.isCancelled(); ++index) {
        // A poll that doesn't wait: once the texts are in, the real order is known and going on in
        // page order could draw pages for nothing.
        if (reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            break;
        searched[size_t(index)] = search(index);
        if (*searched[size_t(index)])
            break;
    }
    QStringList texts = reading.get();
    // The list is short when the second document didn't open or the reading was cancelled; padding
    // keeps each page in the order below.
    while (texts.size() < count)
        texts.append(QString());
    // With four pages of which only page 2 speaks of the logo, a mark already found on page 0
    // waits: the order is 2, 0, 1, 3, and page 0's box is used only if page 2 yields no logo.
    for (const int index : logoPageOrder(texts)) {
        if (stop.isCancelled())
            return std::nullopt;
        // The outer optional is empty for a page not searched yet, the inner one for a page
        // searched without a mark, so no page is searched twice.
        std::optional<std::optional<QRectF>>& box = searched[size_t(index)];
        if (!box)
            box = search(index);
        if (!*box)
            continue;
        const QRectF grown = grownLogoBox(**box);
        const std::unique_ptr<Poppler::Page> page = document.page(index);
        if (std::optional<QImage> logo = page ? PDFImageAreas::renderPart(*page, logoDpi(grown, page->pageSizeF()),
                                                                          kMostPagePixels, grown)
                                              : std::nullopt)
            return logo;
    }
    return std::nullopt;
}

std::optional<QByteArray> pngData(const QImage& picture)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return std::nullopt;
    return data;
}

void saveGuideLogo(const QImage& picture, BrandGuide& guide, const BrandStore& store)
{
    const std::optional<QByteArray> png = pngData(picture);
    if (!png)
        throw BrandStore::Failure(localized(u"The logo of the brand guide “%1” can't be saved: the picture can't be written as PNG."_s)
                                      .arg(BrandStore::title(guide)));
    const QString name = QString::fromLatin1(kGuideLogoName);
    store.saveFile(guide, name, *png);
    guide.cardLogo = name;
}

std::optional<QUrl> guideLogoURL(const BrandGuide& guide, const BrandStore& store)
{
    if (!guide.logoFiles.isEmpty()) {
        // Listed files that resolve to no URL fall through to the card logo.
        const QList<QUrl> files = store.logoURLs(guide);
        if (!files.isEmpty())
            return files.front();
    }
    if (guide.cardLogo)
        return store.fileURL(guide, *guide.cardLogo);
    return std::nullopt;
}

} // namespace tarnwick::BrandCheck
