#include "core/files/FileFormatting.h"

#include "platform/text/Localization.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <charconv>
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

// One digit after the point, rounded as printf's "%.1f" does, whatever the
// process's C locale.
QString oneDecimal(double value)
{
    std::array<char, 32> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::fixed, 1);
    return QString::fromLatin1(digits.data(), end.ptr - digits.data());
}

} // namespace

QString formatBytes(qint64 bytes)
{
    const auto unit = std::find_if(kUnits.cbegin(), kUnits.cend(),
                                   [&](const Unit& candidate) { return candidate.size <= bytes; });
    if (unit == kUnits.cend())
        return QString::number(bytes) + u' ' + localized(QStringLiteral("B"));

    QString text = oneDecimal(double(bytes) / double(unit->size));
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
