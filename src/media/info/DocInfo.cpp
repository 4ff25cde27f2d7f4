/*
 * Turns a document's page size, held in points, into a short and a detailed display text. Both go
 * through one conversion to millimetres that also rejects missing or unusable sizes, so they agree
 * on when there is no size. The short text then tries the paper table, the detailed one the aspect
 * table.
 */
#include "media/info/DocInfo.h"

#include "platform/text/Localization.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace tarnwick {
namespace {

constexpr double kMillimetresPerPoint = 25.4 / 72;

// An upright size in whole millimetres, width being the shorter side; paperName swaps the two to
// test a turned page.
struct Paper {
    const char* name;
    double width;
    double height;
};

constexpr std::array<Paper, 9> kPapers{{
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"A6", 105, 148},
    {"B4", 250, 353},
    {"B5", 176, 250},
    {"Letter", 216, 279},
    {"Legal", 216, 356},
    {"Tabloid", 279, 432},
}};

struct Aspect {
    const char* name;
    double ratio;
};

// The closest ratios, 1.5 and 1.6, lie 0.1 apart, so with the 0.02 margin at most one entry
// matches and the order does not matter.
constexpr std::array<Aspect, 5> kAspects{{
    {"16:9", 16.0 / 9},
    {"16:10", 1.6},
    {"4:3", 4.0 / 3},
    {"3:2", 1.5},
    {"1:1", 1.0},
}};

// The page in millimetres; none without a size above zero.
std::optional<std::pair<double, double>> millimetres(const DocInfo& info)
{
    if (!info.widthPoints || !info.heightPoints)
        return std::nullopt;
    const double width = *info.widthPoints * kMillimetresPerPoint;
    const double height = *info.heightPoints * kMillimetresPerPoint;
    // The comparisons are negated so that NaN fails them too; infinity would pass and needs its
    // own check.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    return std::pair{width, height};
}

QString pair(double first, double second, int decimals)
{
    return QString::number(first, 'f', decimals) + QStringLiteral(" × ") + QString::number(second, 'f', decimals);
}

} // namespace

std::optional<QString> DocInfo::paperName(double widthMM, double heightMM, double tolerance)
{
    // A page of 842 × 595 points is about 297.0 × 209.9 mm: at a tolerance of 2 it misses A4
    // upright but fits it turned.
    for (const Paper& paper : kPapers) {
        const QString name = localized(QString::fromLatin1(paper.name));
        if (std::abs(widthMM - paper.width) <= tolerance && std::abs(heightMM - paper.height) <= tolerance)
            return name;
        if (std::abs(widthMM - paper.height) <= tolerance && std::abs(heightMM - paper.width) <= tolerance)
            return name + QStringLiteral(" ↔");
    }
    return std::nullopt;
}

std::optional<QString> DocInfo::aspectName(double width, double height)
{
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    const double ratio = width / height;
    for (const Aspect& aspect : kAspects) {
        if (std::abs(ratio - aspect.ratio) < 0.02)
            return QString::fromLatin1(aspect.name);
    }
    return std::nullopt;
}

QString DocInfo::sizeText() const
{
    const std::optional<std::pair<double, double>> size = millimetres(*this);
    if (!size)
        return QStringLiteral("—");
    if (const std::optional<QString> paper = paperName(size->first, size->second, 2))
        return *paper;
    return localized(QStringLiteral("%1 mm")).arg(pair(std::round(size->first), std::round(size->second), 0));
}

QString DocInfo::sizeDetail() const
{
    const std::optional<std::pair<double, double>> size = millimetres(*this);
    if (!size)
        return {};
    // A size came back from millimetres, so both point fields are set and can be dereferenced
    // here.
    QStringList parts{
        localized(QStringLiteral("%1 mm")).arg(pair(size->first, size->second, 0)),
        localized(QStringLiteral("%1 in")).arg(pair(*widthPoints / 72, *heightPoints / 72, 2)),
        localized(QStringLiteral("%1 pt")).arg(pair(*widthPoints, *heightPoints, 0)),
    };
    // The ratio is width over height, so an upright A4 page, about 0.71, adds no aspect.
    if (const std::optional<QString> aspect = aspectName(*widthPoints, *heightPoints))
        parts.append(*aspect);
    return parts.join(QStringLiteral(" · "));
}

} // namespace tarnwick
