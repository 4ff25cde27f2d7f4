/*
 * Reviews a layout that has already been read, in two parts. The measured part runs type, colour
 * share and margin checks and needs no model. The look part sends the model a JPEG of the layout
 * with a prompt made of the guide's rules and the measured results as lines, and turns its JSON
 * answer into items. The measuring must therefore come first, and its items stand whatever the
 * model does.
 */
#include "checks/brand/LayoutReview.h"

#include "checks/brand/ColourShares.h"
#include "checks/brand/GuideRulesText.h"
#include "checks/brand/LayoutReviewRequest.h"
#include "checks/brand/MarginCheck.h"
#include "checks/brand/ReviewFindings.h"
#include "checks/brand/TypeChecks.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// The longer side of the picture the model sees.
constexpr int kLookSide = 1024;
constexpr int kJpegQuality = 85;

// Passes and plain information are no problems, so on further pages they are not carried over.
bool isProblem(const Preflight::Item& item)
{
    return item.status == Status::warn || item.status == Status::fail;
}

// A further page adds only its problems, each once: a repeat of an earlier
// problem is left out, a new one outweighs the passes of its check.
void mergePage(const QList<Preflight::Item>& page, int number, QList<Preflight::Item>& items)
{
    for (Preflight::Item found : page) {
        if (!isProblem(found))
            continue;
        const bool repeated = std::ranges::any_of(items, [&](const Preflight::Item& item) {
            return isProblem(item) && item.code == found.code && item.value == found.value;
        });
        if (repeated)
            continue;
        items.removeIf([&](const Preflight::Item& item) {
            return item.status == Status::pass && item.code == found.code;
        });
        found.value += u" (page "_s + QString::number(number) + u')';
        items.append(found);
    }
}

// Has the status info, so a silent model neither fails the layout nor counts as a problem.
Preflight::Item noAnswer()
{
    Preflight::Item item;
    item.section = Preflight::Section::brand;
    item.code = u"BRAND_REVIEW"_s;
    item.name = u"Qwen review"_s;
    item.value = u"no answer from the model"_s;
    item.status = Status::info;
    return item;
}

// The picture as the model sees it: at most 1024 pixels long, see-through
// areas on white as paper shows them (JPEG keeps no alpha and would put
// them on black), as JPEG in Base64. Empty when it cannot be encoded.
QString lookJpeg(const QImage& image)
{
    const int longer = std::max(image.width(), image.height());
    QImage picture = image;
    // Pictures are only ever made smaller: 2048 × 1000 is halved to 1024 × 500, while one of 800
    // pixels is sent at its own size.
    if (longer > kLookSide) {
        const QImage smaller = scaled(image, double(kLookSide) / longer);
        if (!smaller.isNull())
            picture = smaller;
    }
    if (picture.isNull())
        return {};
    QImage opaque(picture.size(), QImage::Format_RGB888);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    // The painter must let go of the picture before it is encoded.
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(kJpegQuality);
    if (!writer.write(opaque))
        return {};
    return QString::fromLatin1(bytes.toBase64());
}

// The size limit is applied to the UTF-8 bytes before parsing, so an oversized answer costs no
// parse. Broken JSON and a top-level array also give none.
std::optional<QJsonObject> answerObject(const QString& answer)
{
    const QByteArray bytes = answer.toUtf8();
    if (bytes.size() > kMostAnswerBytes)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

// Gives, for example, "Margin: 12 px (guide: 20 px) — problem"; the bracket is left out when the
// item has no expected value.
QString measuredLine(const Preflight::Item& item)
{
    QString line = item.name + u": "_s + item.value;
    if (!item.expected.isEmpty())
        line += u" (guide: "_s + item.expected + u')';
    return line + u" — "_s + (item.status == Status::pass ? u"ok"_s : u"problem"_s);
}

QString reviewPrompt(const BrandGuide& guide, const QList<QString>& measured, const QString& fileName)
{
    QList<QString> lines;
    for (const QString& line : measured)
        lines.append(u"- "_s + line);
    // With no measurements the section still gets a line, so the model is told that nothing was
    // measured rather than shown an empty heading.
    const QString block = lines.isEmpty() ? u"- nothing measurable"_s : lines.join(u'\n');
    return rulesText(guide) + u"\n\nMeasured by the program:\n"_s + block + u"\n\nLayout file: "_s + fileName;
}

// The parameters are values because the coroutine outlives the call that starts it, and they must
// last until the answer arrives.
QCoro::Task<QList<Preflight::Item>> modelLook(QImage image, QString fileName, BrandGuide guide,
                                              QList<QString> measured, ReviewAsk ask)
{
    const QString jpeg = lookJpeg(image);
    // Without a picture the model is not asked, so there is no item about a missing answer either.
    if (jpeg.isEmpty())
        co_return {};
    const QString prompt = reviewPrompt(guide, measured, fileName);
    const QString system = QString::fromUtf8(ReviewRequest::kSystem);
    QString answer;
    try {
        // Both the call and the wait stand inside the try, since `ask` may throw at once or while
        // its task runs.
        QCoro::Task<QString> asking = ask(system, prompt, jpeg);
        answer = co_await asking;
    } catch (const std::exception&) {
        // Not running, no model, too slow, cancelled: the measured items
        // stand, with a word that the model said nothing.
        co_return QList<Preflight::Item>{noAnswer()};
    }
    const std::optional<QJsonObject> object = answerObject(answer);
    // An answer that came but cannot be used is reported like no answer at all.
    if (!object)
        co_return QList<Preflight::Item>{noAnswer()};
    co_return reviewFindings(*object, guide);
}

// Page 1 gives the full list of type items, passes included; later pages are merged into it before
// the colour and margin items are added, so merging sees type items alone.
QList<Preflight::Item> measuredReview(const Layout& layout, const BrandGuide& guide)
{
    QList<Preflight::Item> items = typeChecks(layout.runs, guide);
    // `pages` starts after page 1, so its first list is numbered 2.
    for (qsizetype index = 0; index < layout.pages.size(); ++index)
        mergePage(typeChecks(layout.pages[index], guide), int(index) + 2, items);
    if (!layout.image.isNull())
        items += colorShareChecks(layout.image, guide);
    // A PDF brings runs and a picture file brings boxes, never both; the width and height are in
    // the unit of that source, points or thumbnail pixels.
    items += marginCheck(layout.runs, layout.boxes, guide, layout.width, layout.height);
    return items;
}

QList<QString> measuredLines(const QList<Preflight::Item>& items)
{
    QList<QString> lines;
    for (const Preflight::Item& item : items)
        lines.append(measuredLine(item));
    return lines;
}

// The same two parts for a caller that already holds a layout. The lines for the model are taken
// from the items before its own findings are appended, and without `ask` or a picture the measured
// items are the whole result.
QCoro::Task<QList<Preflight::Item>> reviewLayout(QUrl url, Layout layout, BrandGuide guide, ReviewAsk ask)
{
    QList<Preflight::Item> items = measuredReview(layout, guide);
    if (ask && !layout.image.isNull()) {
        QCoro::Task<QList<Preflight::Item>> look =
            modelLook(layout.image, url.fileName(), guide, measuredLines(items), ask);
        items += co_await look;
    }
    co_return items;
}

} // namespace tarnwick::BrandCheck
