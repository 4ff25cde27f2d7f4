/*
 * Answers size and naming questions about an upscale without opening a picture: whether sources
 * exceed the limits, how a number is shown, and what the result will be called. The functions keep
 * no state and work from URLs, measured sizes and the factor. outputNamePreview joins the stem
 * from outputStem to the extension of the format that outputFormat picks.
 */
#include "media/upscale/UpscaleRules.h"

#include "core/files/FolderPaths.h"
#include "media/upscaler/UpscalerOutput.h"
#include "platform/text/Localization.h"

#include <QLocale>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::UpscaleRules {
namespace {

constexpr qint64 kMostOutputPixels = 150'000'000;
constexpr qint64 kMostSourceBytes = 75'000'000;

// An overflow gives the largest 64-bit value, which is over both limits and stays there when
// multiplied again by a factor above 1.
qint64 saturatedProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return std::numeric_limits<qint64>::max();
    return product;
}

} // namespace

bool isTooLarge(qint64 width, qint64 height, int factor)
{
    // A 4000 × 3000 picture at factor 4 makes 192,000,000 pixels and is too large, though its
    // 48,000,000 source bytes would pass; at factor 2 it makes 48,000,000 pixels and fits.
    const qint64 pixels = saturatedProduct(saturatedProduct(width, factor), saturatedProduct(height, factor));
    return pixels > kMostOutputPixels || saturatedProduct(saturatedProduct(width, height), 4) > kMostSourceBytes;
}

bool isTooLarge(const QList<QUrl>& sources, const QHash<QUrl, QSize>& sizes, int factor)
{
    for (const QUrl& source : sources) {
        const auto size = sizes.constFind(source);
        if (size != sizes.constEnd() && isTooLarge(size->width(), size->height(), factor))
            return true;
    }
    return false;
}

QString groupedNumber(qint64 number)
{
    QLocale locale;
    // A locale may be set to leave separators out. Clearing that option, on this copy only, gives
    // the replacement below something to find.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(number);
    text.replace(locale.groupSeparator(), QString(QChar(0x202F)));
    return text;
}

QString outputStem(const QUrl& source, int factor)
{
    return nameWithoutExtension(source) + u'@' + QString::number(factor) + u'x';
}

QString outputNamePreview(const QList<QUrl>& sources, const QHash<QUrl, QSize>& sizes, int factor)
{
    if (sources.isEmpty())
        return {};
    const QUrl& first = sources.first();
    const auto size = sizes.constFind(first);
    // Unmeasured, the size test is left out: any size below WebP's limit.
    const ImageFormat format = size != sizes.constEnd()
        ? Upscaler::outputFormat(first, qint64(size->width()) * factor, qint64(size->height()) * factor)
        : Upscaler::outputFormat(first, 0, 0);
    const QStringList extensions = format.extensions();
    QString name = outputStem(first, factor) + u'.' + (extensions.isEmpty() ? u"png"_s : extensions.first());
    if (sources.size() > 1)
        name += localized(u" and %1 more"_s).arg(sources.size() - 1);
    return name;
}

} // namespace tarnwick::UpscaleRules
