/*
 * Reads a target size out of a typed command in English, Russian or Czech and decides whether the
 * command wants a resize. A box of two numbers is tried first, then a list of patterns for one
 * side, and the first that yields a number wins. The decision builds on that size: without one the
 * answer is no, and the wording settles the rest. The patterns are built once, on first use, and
 * expect lower-cased text.
 */
#include "agent/resize/ResizeRequests.h"

#include "platform/text/CharacterRuns.h"
#include "platform/text/IcuRegex.h"

#include <QList>

namespace tarnwick::Agent {
namespace {

// The runs of decimal digits in the text, in order.
QStringList digitRuns(const QString& text)
{
    return characterRuns(text, [](char32_t character) { return QChar::isDigit(character); });
}

std::optional<qint64> decimal(const QString& run)
{
    // A run too long for 64 bits gives none, not the 0 that toLongLong returns on failure.
    bool read = false;
    const qint64 value = run.toLongLong(&read);
    if (!read)
        return std::nullopt;
    return value;
}

std::optional<ResizeSpec> box(const QString& command)
{
    // The word boundaries keep a longer number from being cut: "123456x100" is no box, since its
    // first number has six digits.
    static const IcuRegex pattern(QStringLiteral("\\b(\\d{2,5})\\s*[x×х*]\\s*(\\d{2,5})\\b"));
    const std::optional<IcuRegex::Match> match = pattern.firstMatch(command);
    if (!match)
        return std::nullopt;
    QList<qint64> numbers;
    for (const QString& run : digitRuns(match->groups[0])) {
        if (const std::optional<qint64> number = decimal(run))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return ResizeSpec{numbers[0], numbers[1], 0};
}

} // namespace

std::optional<qint64> firstNumber(const IcuRegex& pattern, const QString& text)
{
    const std::optional<IcuRegex::Match> match = pattern.firstMatch(text);
    if (!match)
        return std::nullopt;
    for (const QString& run : digitRuns(match->groups[0])) {
        // Single digits are passed over: "scale 3 photos to 800" gives 800.
        if (run.size() >= 2)
            return decimal(run);
    }
    return std::nullopt;
}

std::optional<ResizeSpec> resizeSpec(const QString& command)
{
    // The box must come first: in "1920x1080 px" the pixel pattern below would take 1080 as the
    // long side.
    if (const std::optional<ResizeSpec> sized = box(command))
        return sized;
    enum class Side { width, height, longSide };
    static const QString units = QStringLiteral("\\s*(px|пикс\\w*|pixels?|pix|точ\\w*)?\\s*");
    static const QString settings = QStringLiteral("\\s*(в|до|на|=|:|of|to)?\\s*(\\d{2,5})");
    // Order matters, since one command can fit several patterns. "width 800 px" fits both the
    // width and the plain pixel pattern, and gives a width only because the width patterns stand
    // earlier.
    static const struct {
        Side side;
        IcuRegex pattern;
    } readers[] = {
        {Side::width, IcuRegex("(\\d{2,5})" + units + "(по\\s+ширине|в\\s+ширину|шириной|wide|width|na\\s+šířku)")},
        {Side::width, IcuRegex("(ширин\\w*|width|šířk\\w*)" + settings)},
        {Side::height, IcuRegex("(\\d{2,5})" + units + "(по\\s+высоте|в\\s+высоту|высотой|tall|high|height|na\\s+výšku)")},
        {Side::height, IcuRegex("(высот\\w*|height|výšk\\w*)" + settings)},
        {Side::longSide,
         IcuRegex("(\\d{2,5})" + units
                  + "(по\\s+(длинн|больш)\\w*\\s+сторон\\w*|on\\s+the\\s+long(est)?\\s+side|long(est)?\\s+side"
                    "|na\\s+delší\\s+stran\\w*)")},
        {Side::longSide, IcuRegex(QStringLiteral("(длинн|больш)\\w*\\s+сторон\\w*\\s*(в|до|на|=|:)?\\s*(\\d{2,5})"))},
        {Side::longSide, IcuRegex(QStringLiteral("(\\d{2,5})\\s*(px|пикс\\w*|pixels?|pixelů)\\b"))},
        {Side::longSide,
         IcuRegex(QStringLiteral("(ресайз|resiz|rescale|отресайз|масштабир|scale)\\w*\\s+(\\S+\\s+){0,4}(до|to|на|na)"
                                 "\\s*(\\d{2,5})\\b"))},
    };
    for (const auto& reader : readers) {
        const std::optional<qint64> number = firstNumber(reader.pattern, command);
        if (!number)
            continue;
        switch (reader.side) {
        // The fields are width, height and long side in that order, with 0 for those the command
        // leaves open.
        case Side::width: return ResizeSpec{*number, 0, 0};
        case Side::height: return ResizeSpec{0, *number, 0};
        case Side::longSide: return ResizeSpec{0, 0, *number};
        }
    }
    return std::nullopt;
}

bool asksToResize(const QString& command)
{
    static const IcuRegex resizeVerb(QStringLiteral(
        "ресайз|отресайз|resiz|rescale|масштабир|(измени|поменяй|смени|приведи|подгони|уменьши|увеличь|сделай|"
        "переведи|change|set|make|scale|zmenš|změň|uprav|zvětš)\\w*\\s+(\\S+\\s+){0,4}(размер|разрешени|ширин|"
        "высот|size|width|height|velikost|rozlišení|šířk|výšk|\\d)"));
    static const IcuRegex comparison(QStringLiteral(
        "(больше|меньше|шире|уже|выше|ниже|не\\s+менее|не\\s+более|larger|smaller|wider|narrower|taller|"
        "more\\s+than|less\\s+than|at\\s+least|over|under|větší|menší|širší)\\s+(чем\\s+|than\\s+|než\\s+)?\\d"));
    static const IcuRegex lookingVerb(
        QStringLiteral("^\\s*(найди|покажи|выдели|отметь|find|show|select|list|najdi|ukaž|označ|vyber)"));
    if (!resizeSpec(command))
        return false;
    // The verb is tested before the comparison, so "make photos wider than 1000 px" is a resize
    // although it compares, while "photos wider than 1000 px" is not.
    if (resizeVerb.matches(command))
        return true;
    if (comparison.matches(command))
        return false;
    // A size with neither verb nor comparison counts as a resize, so "2000 px" is one and "find
    // 2000 px photos" is not. The pattern is tied to the start, so a looking word further on does
    // not matter.
    return !lookingVerb.matches(command);
}

} // namespace tarnwick::Agent
