#include "checks/brand/LayoutRulesReader.h"
#include "checks/brand/AnswerValues.h"
#include "checks/brand/NumberEvidence.h"
#include "checks/preflight/PreflightNumbers.h"
#include "platform/text/Trimming.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

struct Position {
    QString name;
    QStringList words;
};

const QList<Position>& positions()
{
    static const QList<Position> table{
        {u"top-left"_s,
         {u"top left"_s, u"top-left"_s, u"upper left"_s, u"vlevo nahoře"_s, u"levém horním"_s, u"levý horní"_s,
          u"слева сверху"_s, u"левом верхнем"_s, u"левый верхний"_s}},
        {u"top-right"_s,
         {u"top right"_s, u"top-right"_s, u"upper right"_s, u"vpravo nahoře"_s, u"pravém horním"_s, u"pravý horní"_s,
          u"справа сверху"_s, u"правом верхнем"_s, u"правый верхний"_s}},
        {u"bottom-left"_s,
         {u"bottom left"_s, u"bottom-left"_s, u"lower left"_s, u"vlevo dole"_s, u"levém dolním"_s, u"levý dolní"_s,
          u"слева снизу"_s, u"левом нижнем"_s, u"левый нижний"_s}},
        {u"bottom-right"_s,
         {u"bottom right"_s, u"bottom-right"_s, u"lower right"_s, u"vpravo dole"_s, u"pravém dolním"_s,
          u"pravý dolní"_s, u"справа снизу"_s, u"правом нижнем"_s, u"правый нижний"_s}},
        {u"centre"_s,
         {u"centre"_s, u"center"_s, u"central"_s, u"uprostřed"_s, u"na střed"_s, u"středu"_s, u"по центру"_s,
          u"в центре"_s}},
    };
    return table;
}

// The position the answer's text names first.
const Position* namedPosition(const QString& position)
{
    QString named = position.toLower();
    named.replace(u"center"_s, u"centre"_s);
    named.replace(u' ', u'-');
    const Position* first = nullptr;
    qsizetype firstAt = named.size();
    for (const Position& candidate : positions()) {
        const qsizetype at = named.indexOf(candidate.name);
        if (at >= 0 && at < firstAt) {
            first = &candidate;
            firstAt = at;
        }
    }
    return first;
}

// A confirmed number's whole part inside [low, high].
std::optional<qint64> confirmedCount(const QJsonValue& value, const QString& text, qint64 low, qint64 high)
{
    const std::optional<double> number = confirmedNumber(value, text);
    if (!number || *number < double(low) || *number > double(high))
        return std::nullopt;
    return Preflight::wholeNumber(*number);
}

void readLogoName(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    const QString name = trimmedOfBlanks(stringValue(answer[u"logo_name"]).value_or(QString())).toString();
    if (name.size() >= 2 && text.contains(name, Qt::CaseInsensitive))
        rules.logoName = name;
}

void readClearSpace(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    const QJsonObject space = answer[u"clear_space"].toObject();
    const std::optional<double> value = confirmedNumber(space[u"value"], text);
    const std::optional<QString> unit = stringValue(space[u"unit"]);
    if (!value || !unit)
        return;
    if (*unit == u"percent_of_logo_width"_s)
        rules.logoClearSpace = *value / 100;
    if (*unit == u"grid_squares"_s && !rules.edgeGridSquares)
        rules.edgeGridSquares = *value;
    QList<QString> notes = rules.notes.value_or(QList<QString>());
    notes.append(u"Clear space: "_s + numberText(*value) + u' ' + QString(*unit).replace(u'_', u' '));
    rules.notes = notes;
}

void readMinimumSize(const QJsonObject& answer, const QString& text, BrandGuide& guide,
                     BrandGuide::LayoutRules& rules)
{
    const QJsonObject size = answer[u"min_size"].toObject();
    if (const std::optional<double> px = confirmedNumber(size[u"px"], text)) {
        if (const std::optional<qint64> whole = Preflight::wholeNumber(*px)) {
            rules.logoMinPx = *whole;
            if (!guide.minLogoWidthPx)
                guide.minLogoWidthPx = *whole;
        }
    }
    if (const std::optional<double> mm = confirmedNumber(size[u"mm"], text))
        rules.logoMinMM = *mm;
}

void readPositions(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    QStringList found;
    for (const QString& position : stringList(answer[u"positions"])) {
        if (const std::optional<QString> name = logoPosition(position, text))
            found.append(*name);
    }
    found.removeDuplicates();
    if (!found.isEmpty())
        rules.logoPositions = found;
}

void readGrid(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    const QJsonObject grid = answer[u"print_grid"].toObject();
    if (const std::optional<qint64> columns = confirmedCount(grid[u"columns"], text, 2, 60))
        rules.gridColumns = *columns;
    if (const std::optional<qint64> rows = confirmedCount(grid[u"rows"], text, 2, 80))
        rules.gridRows = *rows;
}

void readEdgeDistance(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    const QJsonObject edge = answer[u"edge_distance"].toObject();
    const std::optional<double> value = confirmedNumber(edge[u"value"], text);
    const std::optional<QString> unit = stringValue(edge[u"unit"]);
    if (value && unit == u"grid_squares"_s)
        rules.edgeGridSquares = *value;
    if (value && unit == u"percent_of_width"_s)
        rules.edgeRatio = *value / 100;
    // Squares over known columns say the same more exactly than a percentage.
    if (rules.edgeGridSquares && rules.gridColumns && *rules.gridColumns > 0)
        rules.edgeRatio = *rules.edgeGridSquares / double(*rules.gridColumns);
}

void readDigitalColumns(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    QList<qint64> kept;
    for (const double number : numberList(answer[u"digital_columns"])) {
        const std::optional<qint64> columns = Preflight::wholeNumber(number);
        if (columns && *columns > 0 && textMentions(double(*columns), text))
            kept.append(*columns);
    }
    if (!kept.isEmpty())
        rules.digitalColumns = kept;
}

void readCornerRadius(const QJsonObject& answer, const QString& text, BrandGuide::LayoutRules& rules)
{
    const QJsonObject radius = answer[u"corner_radius_px"].toObject();
    const std::optional<double> low = confirmedNumber(radius[u"min"], text);
    const std::optional<double> high = confirmedNumber(radius[u"max"], text);
    if (low && high && *low <= *high)
        rules.cornerRadiusPx = QList<double>{*low, *high};
}

} // namespace

std::optional<QString> logoPosition(const QString& position, const QString& text)
{
    const Position* named = namedPosition(position);
    if (!named)
        return std::nullopt;
    const QString lowered = text.toLower();
    for (const QString& word : named->words) {
        if (lowered.contains(word))
            return named->name;
    }
    return std::nullopt;
}

BrandGuide applyLayout(const QJsonObject& answer, const QString& text, BrandGuide guide)
{
    BrandGuide::LayoutRules rules = guide.layout.value_or(BrandGuide::LayoutRules());
    readLogoName(answer, text, rules);
    readClearSpace(answer, text, rules);
    readMinimumSize(answer, text, guide, rules);
    readPositions(answer, text, rules);
    if (const std::optional<qint64> logos = integerValue(answer[u"max_logos_per_view"]); logos && *logos > 0)
        rules.maxLogosPerView = *logos;
    readGrid(answer, text, rules);
    readEdgeDistance(answer, text, rules);
    readDigitalColumns(answer, text, rules);
    readCornerRadius(answer, text, rules);
    if (rules.logoClearSpace)
        guide.clearSpaceRatio = rules.logoClearSpace;
    guide.layout = rules;
    return guide;
}

} // namespace tarnwick::BrandAnalyzer
