/*
 * Judges one layout file against a guide in two stages. The blocking stage takes a sample of the
 * file and passes it to the colour, font, text and logo judges, which append to one list of items,
 * while the layout reading and, for files that can be analysed as pictures, the logo search run on
 * threads of their own. The second stage is a coroutine that waits for the first, adds the
 * review's measured items and, if there is a picture to show, the model's look, then fills the
 * report.
 */
#include "checks/brand/LayoutCheck.h"

#include "checks/brand/LogoStep.h"
#include "checks/brand/VectorVerdicts.h"
#include "checks/preflight/ComplianceEngine.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <future>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// Swatches under this share of the layout are specks, not colour use.
constexpr double kLeastSwatchShare = 0.04;
// Longer legal texts are shortened to this many characters and "…".
constexpr qsizetype kLegalShown = 40;
constexpr qsizetype kLegalKept = 38;

Preflight::Item brandItem(const QString& code, const QString& name, const QString& value, Status status,
                          const QString& fix = {}, const QString& note = {})
{
    return finding(Preflight::Section::brand, code, name, value, status, {}, fix, note);
}

bool isPicture(const Sample& sample)
{
    return sample.kind == u"image"_s || sample.kind == u"video"_s;
}

// Called once sampling has failed, to say why. The causes are tried in order: missing, then empty,
// then a kind or content that could not be read. The first two are failures with a remedy; the
// last is a warning with the supported kinds as its note.
Preflight::Item unreadable(const QUrl& file)
{
    const QFileInfo info(file.toLocalFile());
    if (!info.exists())
        return brandItem(u"BRAND_UNREADABLE"_s, u"File"_s, localized(u"file not found"_s), Status::fail,
                         localized(u"Check the file is still there"_s));
    if (info.size() == 0)
        return brandItem(u"BRAND_UNREADABLE"_s, u"File"_s, localized(u"file is empty (0 bytes)"_s), Status::fail,
                         localized(u"Export the file again"_s));
    return brandItem(u"BRAND_UNREADABLE"_s, u"File"_s, u"cannot be analysed"_s, Status::warn, {},
                     u"Supported: images (incl. CMYK PSD/TIFF), video, PDF, AI, PPTX, DOCX, XLSX"_s);
}

// Near grey in Lab, whatever the lightness: a = 5, b = -5 is neutral, a = 6, b = 0 is not. A hex
// that gives no Lab value counts as not neutral and goes on to be matched.
bool isNeutralSwatch(const QString& hex)
{
    const std::optional<BrandGuide::Lab> lab = BrandGuide::lab(hex);
    return lab && std::abs(lab->a) < 6 && std::abs(lab->b) < 6;
}

// Adds at most one item, and off-brand values outrank everything else. `off` and `logo` are filled
// from the vector uses alone; the swatches can only add to `used`, so a swatch far from the
// palette adds nothing.
void colourItems(const Sample& sample, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    if (guide.colors.isEmpty())
        return;
    if (isPicture(sample)) {
        items.append(brandItem(u"BRAND_COLORS"_s, u"Colours"_s, u"not checked in raster images"_s, Status::info));
        return;
    }
    VectorVerdicts verdicts;
    if (sample.vector && sample.vector->hasUses())
        verdicts = vectorVerdicts(*sample.vector, guide);
    for (const Swatch& swatch : sample.colors) {
        // A share of 3 % is skipped, exactly 4 % is judged. Neutrals are passed over because white
        // paper or black text could otherwise count as use of a near-neutral brand colour.
        if (swatch.share < kLeastSwatchShare || isNeutralSwatch(swatch.hex))
            continue;
        const std::optional<std::pair<BrandGuide::Color, double>> nearest = guide.nearestColor(swatch.hex);
        // A distance equal to the tolerance still matches. The guide's own hex is kept, not the
        // swatch's, so several swatches close to one brand colour list it once.
        if (nearest && nearest->second <= guide.colorTolerance && !verdicts.used.contains(nearest->first.hex))
            verdicts.used.append(nearest->first.hex);
    }
    // Returns early, so that a failure is not followed by a pass for the colours that do match.
    if (!verdicts.off.isEmpty()) {
        items.append(brandItem(u"BRAND_COLOR_OFF"_s, u"Colours"_s, verdicts.off.join(u"; "_s), Status::fail,
                               u"Use the exact brand values from the guide"_s));
        return;
    }
    QList<QString> parts;
    if (!verdicts.used.isEmpty())
        parts.append(u"on palette: "_s + verdicts.used.join(u' '));
    if (!verdicts.logo.isEmpty())
        parts.append(u"logo colours from the guide: "_s + verdicts.logo.join(u", "_s));
    if (parts.isEmpty())
        items.append(brandItem(u"BRAND_COLORS"_s, u"Colours"_s, u"no brand colours used"_s, Status::warn,
                               u"The layout uses none of the brand colours"_s));
    else
        items.append(brandItem(u"BRAND_COLORS"_s, u"Colours"_s, parts.join(u" · "_s), Status::pass));
}

// Two family keys name one family when one begins with the other; an empty
// key (a font named "—") names none, or it would excuse every font.
bool sameFamily(const QString& first, const QString& second)
{
    const QString a = BrandGuide::familyKey(first);
    const QString b = BrandGuide::familyKey(second);
    return !a.isEmpty() && !b.isEmpty() && (a.startsWith(b) || b.startsWith(a));
}

// One font outside the guide's families turns the whole item into a failure that names the strays
// alone; a pass names the fonts found. A sample without fonts is no fault, just information.
void fontItems(const Sample& sample, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    if (sample.fonts.isEmpty()) {
        items.append(brandItem(u"BRAND_FONTS"_s, u"Fonts"_s,
                               isPicture(sample) ? u"not checkable in raster files"_s : u"no fonts declared"_s,
                               Status::info));
        return;
    }
    QStringList shown;
    QStringList off;
    for (const QString& font : sample.fonts) {
        shown.append(fontDisplayName(font));
        const bool onBrand =
            std::ranges::any_of(guide.fonts, [&](const QString& allowed) { return sameFamily(font, allowed); });
        if (!onBrand)
            off.append(fontDisplayName(font));
    }
    if (off.isEmpty()) {
        // Names are shortened for display, so "Name-Bold" and "Name-Italic" both become "Name" and
        // would be listed twice.
        shown.removeDuplicates();
        items.append(brandItem(u"BRAND_FONTS"_s, u"Fonts"_s, shown.join(u", "_s), Status::pass));
        return;
    }
    off.removeDuplicates();
    // Sorted so that the finding reads the same whatever order the file declares its fonts in.
    off.sort();
    items.append(brandItem(u"BRAND_FONT_OFF"_s, u"Fonts"_s,
                           off.join(u", "_s) + u" used instead of "_s + guide.fonts.join(u'/'), Status::fail,
                           u"Replace with the brand typeface"_s));
}

// Keys must be equal here, whereas the allowed fonts match on a shared beginning: forbidding one
// family does not forbid another whose longer name starts alike. An empty key is passed over,
// since it would equal the empty key of a nameless font.
void forbiddenFontItems(const Sample& sample, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    for (const QString& forbidden : guide.forbiddenFonts) {
        const QString key = BrandGuide::familyKey(forbidden);
        const bool used = !key.isEmpty() && std::ranges::any_of(sample.fonts, [&](const QString& font) {
            return BrandGuide::familyKey(font) == key;
        });
        if (used)
            items.append(brandItem(u"BRAND_FONT_FORBIDDEN"_s, u"Fonts"_s, forbidden + u" is forbidden by the guide"_s,
                                   Status::fail));
    }
}

void textItems(const Sample& sample, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    // The file's text is normalised once, and each phrase in the same way, so that case,
    // punctuation and line breaks do not decide a match.
    const QString haystack = normalizedText(sample.text);
    for (const QString& legal : guide.legalText) {
        if (legal.trimmed().isEmpty())
            continue;
        // For display only; the search below takes the full text. A text of 41 characters shows
        // its first 38 and the ellipsis, 39 in all, while one of 40 is shown whole.
        const QString shown = legal.size() > kLegalShown ? legal.left(kLegalKept) + u'…' : legal;
        const QString value = u"“"_s + shown + u"”"_s;
        if (haystack.contains(normalizedText(legal)))
            items.append(brandItem(u"BRAND_LEGAL_OK"_s, u"Legal text"_s, value, Status::pass));
        else
            items.append(brandItem(u"BRAND_LEGAL_MISSING"_s, u"Legal text"_s, value, Status::fail,
                                   isPicture(sample)
                                       ? u"Not found by OCR — add the mandatory text or check it is legible"_s
                                       : u"Add the mandatory text"_s));
    }
    for (const QString& phrase : guide.forbiddenText) {
        const QString needle = normalizedText(phrase);
        // A phrase of punctuation alone normalises to nothing, and every text contains the empty
        // string, so it must be passed over.
        if (!needle.isEmpty() && haystack.contains(needle))
            items.append(brandItem(u"BRAND_TEXT_FORBIDDEN"_s, u"Text"_s, u"contains “"_s + phrase + u"”"_s,
                                   Status::fail, u"Remove — forbidden by the guide"_s));
    }
}

// Tells whether the guide holds a rule that needs the layout itself: type, logo or grid rules, or
// colour shares. If not, no reading is started, the layout stays empty, and with it both the
// measured review and the model's look drop out.
bool wantsReading(const BrandGuide& guide)
{
    return guide.typography || guide.layout || std::ranges::any_of(guide.colors, [](const BrandGuide::Color& color) {
               return color.role == u"secondary"_s || color.minShare;
           });
}

} // namespace

// "Terms & Conditions!" becomes "terms conditions": the run " & " turns into one space, and the
// space left by the "!" is trimmed.
QString normalizedText(const QString& text)
{
    static const IcuRegex separators(uR"([^\p{L}\p{N}]+)"_s);
    return separators.replaceAll(text.toLower(), u" "_s).trimmed();
}

QString fontDisplayName(const QString& font)
{
    QString name = font;
    // The "+" must stand at index 6, right after a six-character tag: "ABCDEF+Sample-Bold" becomes
    // "Sample-Bold" and then "Sample". A "+" anywhere else stays part of the name.
    if (name.indexOf(u'+') == 6)
        name = name.mid(7);
    const qsizetype dash = name.indexOf(u'-');
    return dash >= 0 ? name.left(dash) : name;
}

Measured measure(const QUrl& file, const BrandGuide& guide, const BrandStore& store, const VisualReaders& readers)
{
    Measured measured;
    // The reading needs only the file: it runs on a thread of its own while
    // the sample is taken (never in the pool this work may fill). What runs
    // beside the sample of an unreadable file is dropped once done (the
    // futures of std::async wait as they go).
    std::future<std::optional<Layout>> reading;
    if (wantsReading(guide))
        reading = std::async(std::launch::async, [&file] { return readLayout(file); });
    // A picture's sample holds the picture itself and nothing else, so its
    // logos are looked for beside the sample too; a sample that turns out
    // otherwise has them looked for in its own pictures.
    const QList<QUrl> logoFiles = store.logoURLs(guide);
    Sample itself;
    itself.kind = u"image"_s;
    itself.images = {Picture{file, {}, {}}};
    // Declared after `logoFiles` and `itself`, which its thread uses by reference: locals are
    // destroyed in reverse order, so on an early return this future waits for the thread while
    // both still exist.
    std::future<QList<Preflight::Item>> logos;
    if (!logoFiles.isEmpty() && isVisualFile(file) && readers.canAnalyze(file))
        logos = std::async(std::launch::async, [&logoFiles, &itself, &guide] {
            return logoFindings(logoFiles, itself, guide.minLogoWidthPx);
        });
    const std::optional<Sample> sampled = sample(file, readers);
    if (!sampled) {
        measured.items.append(unreadable(file));
        return measured;
    }
    colourItems(*sampled, guide, measured.items);
    // The future is valid only if a reading was started; get() then blocks until it is done. It
    // must be taken before the font step, which depends on whether page 1 has runs.
    if (reading.valid())
        measured.layout = reading.get();
    // The review's type checks measure a page's runs against the typography.
    const bool typeReviewed = guide.typography && measured.layout && !measured.layout->runs.isEmpty();
    if (!guide.fonts.isEmpty() && !typeReviewed)
        fontItems(*sampled, guide, measured.items);
    forbiddenFontItems(*sampled, guide, measured.items);
    textItems(*sampled, guide, measured.items);
    // The early search counts only if the sample holds exactly the one picture assumed for it;
    // otherwise the search runs on the sample's own pictures. Either way the logo items are added
    // here, after the texts, so the order of items does not depend on which search was used.
    if (logos.valid() && sampled->images == itself.images)
        measured.items += logos.get();
    else
        measured.items += logoFindings(logoFiles, *sampled, guide.minLogoWidthPx);
    if (measured.layout)
        measured.reviewed = measuredReview(*measured.layout, guide);
    return measured;
}

// File, guide, readers and `ask` are taken by value, so they live in the coroutine's frame across
// both waits; the store is a reference, which is why it must outlive the call.
QCoro::Task<Preflight::Report> check(QUrl file, BrandGuide guide, const BrandStore& store, VisualReaders readers,
                                     ReviewAsk ask)
{
    // Held in a named variable of the frame, so the lambda and what it refers to stay alive until
    // the pool has finished.
    const auto measuring = [&file, &guide, &store, &readers] { return measure(file, guide, store, readers); };
    Measured measured = co_await onWorkPool(measuring);
    measured.items += measured.reviewed;
    // Only the model's answer is awaited here; everything measured, the
    // CMYK profile read for print colours included, ran on the work pool.
    if (ask && measured.layout && !measured.layout->image.isNull()) {
        // The model is told the review's measurements alone, not the colour, font, text and logo
        // items found from the sample.
        QCoro::Task<QList<Preflight::Item>> look = modelLook(measured.layout->image, file.fileName(), guide,
                                                             measuredLines(measured.reviewed), ask);
        measured.items += co_await look;
    }
    Preflight::Report report;
    report.url = file;
    report.kind = Preflight::Kind::image;
    report.profileName = guide.name;
    report.items = measured.items;
    co_return report;
}

} // namespace tarnwick::BrandCheck
