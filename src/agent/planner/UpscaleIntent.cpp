/*
 * Tells whether a command asks for pictures to be enlarged, and with which factor and mode.
 * wantsUpscale() gives the yes or no, and upscaleSpec() does not repeat that test, so it returns a
 * spec for any command. What the words leave open is read from the stored settings.
 */
#include "agent/planner/UpscaleIntent.h"

#include "agent/resize/ResizeRequests.h"
#include "media/upscale/UpscaleSettings.h"
#include "platform/store/Defaults.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Mode = Upscaler::Mode;

struct ModeWords {
    Mode mode;
    QStringList words;
};

} // namespace

bool wantsUpscale(const QString& command)
{
    static const IcuRegex upscaleWord(
        uR"(апскейл|апскел|upscal|enlarge|super[- ]?resolution|суперразреш|zvětš|zvets|zvětšit|zvýš\w* rozlišení)"_s);
    static const IcuRegex enlargeVerb(
        uR"((увелич|повыс|улучш)\w*\s+(\S+\s+){0,3}?(разрешени|качеств|картин|фото|изображ|снимк|в\s*(2|4|два|четыре)\s*раз|вдвое|вчетверо|[x×х]\s*[24]))"_s);
    if (upscaleWord.matches(command))
        return true;
    // Placed after the direct words, so "upscale" wins even beside a pixel size, while a verb such
    // as "увеличь" gives way to a resize.
    if (asksToResize(command))
        return false;
    return enlargeVerb.matches(command);
}

UpscaleSpec upscaleSpec(const QString& command, const Defaults& defaults)
{
    static const IcuRegex timesFour(
        uR"(в\s*(4|четыре)\s*раз|вчетверо|[x×х]\s*4\b|\b4\s*[x×х]\b|four times|quadruple|čtyřikrát|4\s*krát)"_s);
    static const IcuRegex timesTwo(
        uR"(в\s*(2|два)\s*раз|вдвое|[x×х]\s*2\b|\b2\s*[x×х]\b|twice|double|dvakrát|2\s*krát)"_s);
    // Photo comes last: "фото логотипа" is graphics.
    static const std::array<ModeWords, 4> modeWords{{
        {Mode::graphics, {u"график"_s, u"логотип"_s, u"лого "_s, u"иллюстрац"_s, u"рисун"_s, u"плакат"_s, u"визуал"_s, u"graphic"_s,
                          u"logo"_s, u"illustration"_s, u"grafik"_s, u"ilustrac"_s, u"anime"_s, u"аниме"_s}},
        {Mode::fast, {u"быстр"_s, u"fast"_s, u"quick"_s, u"rychl"_s}},
        {Mode::accurate, {u"точн"_s, u"без выдум"_s, u"ничего не придум"_s, u"accurate"_s, u"faithful"_s, u"přesn"_s}},
        {Mode::photo, {u"фото"_s, u"photo"_s, u"fotk"_s, u"snímk"_s}},
    }};

    UpscaleSpec spec;
    // Four is tested first, so a command naming both factors gives 4. Another factor, such as 3x,
    // matches neither pattern and takes the stored setting.
    if (timesFour.matches(command))
        spec.factor = 4;
    else if (timesTwo.matches(command))
        spec.factor = 2;
    else
        spec.factor = UpscaleSettings::factor(defaults);

    spec.mode = UpscaleSettings::mode(defaults);
    // The first row with a match wins: "быстро увеличь логотип" contains both "быстр" and
    // "логотип" and gives graphics, because that row stands above fast.
    for (const ModeWords& row : modeWords) {
        const bool named = std::any_of(row.words.begin(), row.words.end(),
                                        [&](const QString& word) { return command.contains(word); });
        if (named) {
            spec.mode = row.mode;
            break;
        }
    }
    return spec;
}

} // namespace tarnwick::Agent
