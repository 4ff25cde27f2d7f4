#include "core/files/FileFormatting.h"

#include "platform/text/FixedDecimals.h"
#include "platform/text/Localization.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <optional>

namespace tarnwick {
namespace {

struct Unit {
    qint64 size;
    const char* name;
};

constexpr std::array<Unit, 4> kUnits{{
    {1'000'000'000'000, "TB"},
    {1'000'000'000, "GB"},
    {1'000'000, "MB"},
    {1'000, "KB"},
}};

} // namespace

QString formatBytes(qint64 bytes)
{
    const auto unit = std::find_if(kUnits.cbegin(), kUnits.cend(),
                                   [&](const Unit& candidate) { return candidate.size <= bytes; });
    if (unit == kUnits.cend())
        return QString::number(bytes) + u' ' + localized(QStringLiteral("B"));

    QString text = fixedDecimals(double(bytes) / double(unit->size), 1);
    if (text.endsWith(QLatin1StringView(".0")))
        text.chop(2);
    if (const QString point = decimalPoint(); point != u".")
        text.replace(u'.', point);
    return text + u' ' + localized(QLatin1StringView(unit->name));
}

QString decimalPoint()
{
    const QString point = QCoreApplication::translate(kTranslationContext, "decimal point");
    return point.size() == 1 ? point : QStringLiteral(".");
}

QString FileDateFormatter::string(const QDateTime& date) const
{
    // Asked for every row drawn: the format is made once per locale.
    struct Made {
        QLocale locale;
        QString format;
    };
    thread_local std::optional<Made> made;
    const QLocale locale;
    if (!made || made->locale != locale) {
        QString format;
        if (locale.language() == QLocale::C) {
            // The C locale has no region: ISO 8601, as `ls` writes it there.
            format = QStringLiteral("yyyy-MM-dd HH:mm");
        } else {
            // The region's short date with the whole year, and its short time.
            format = locale.dateFormat(QLocale::ShortFormat);
            if (!format.contains(QStringLiteral("yyyy")))
                format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
            format += u' ' + locale.timeFormat(QLocale::ShortFormat);
        }
        made = Made{locale, format};
    }
    return made->locale.toString(date.toLocalTime(), made->format);
}

} // namespace tarnwick
