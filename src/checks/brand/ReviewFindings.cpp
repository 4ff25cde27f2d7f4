/*
 * Translates the model's JSON answer into report items, using the brand guide to decide what is
 * worth reporting. Each part of the answer is examined in a fixed order and appends to one shared
 * list, and the closing summary is added only after the list has been searched for warnings and
 * failures. Effects, dark backgrounds and text boxes are reported only where a guide rule mentions
 * them, while poor contrast, crowding and unclear hierarchy are reported regardless. Text from the
 * model is cut to a fixed length before it enters an item.
 */
#include "checks/brand/ReviewFindings.h"

#include "checks/brand/TextFunctions.h"
#include "checks/preflight/ComplianceEngine.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

using Preflight::Status;

// A good point this short says nothing ("ok", "nice").
constexpr qsizetype kShortestGoodPoint = 6;

const QString kSeen = u"Seen by the model — check it"_s;

Preflight::Item seen(const QString& code, const QString& name, const QString& value, Status status,
                     const QString& expected = {})
{
    return finding(Preflight::Section::brand, code, name, value, status, expected, {}, kSeen);
}

// A text of the model's, cut so that a long answer cannot fill the report
// (and never between the halves of a surrogate pair).
QString modelText(const QString& text)
{
    if (text.size() <= kModelTextLength)
        return text;
    qsizetype length = kModelTextLength;
    // If the last unit kept is the first half of a pair, its second half lies beyond the cut, so
    // the text ends one unit earlier, at 399 instead of 400.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString logoName(const BrandGuide& guide)
{
    if (guide.layout && guide.layout->logoName)
        return *guide.layout->logoName;
    return u"Logo"_s;
}

// Only a JSON true counts; the string "true" and the number 1 read as false.
bool isTrue(const QJsonValue& value)
{
    return value.isBool() && value.toBool();
}

// The guide's places in lower case with "center" respelled as "centre", for comparison with the
// model's answer. An empty list means that the guide sets no places, and the position is then not
// judged.
QList<QString> allowedPositions(const BrandGuide& guide)
{
    QList<QString> allowed;
    if (guide.layout && guide.layout->logoPositions) {
        for (const QString& position : *guide.layout->logoPositions)
            allowed.append(position.toLower().replace(u"center"_s, u"centre"_s));
    }
    return allowed;
}

// Whether the guide says anything of a logo: a name, a file, or a rule.
bool guideHasLogo(const BrandGuide& guide)
{
    if ((guide.layout && guide.layout->logoName) || !guide.logoFiles.isEmpty())
        return true;
    const QString name = logoName(guide).toLower();
    return std::ranges::any_of(guide.rules.value_or(QList<BrandGuide::Rule>()), [&](const BrandGuide::Rule& rule) {
        const QString text = rule.text.toLower();
        return text.contains(u"logo"_s) || text.contains(name);
    });
}

// Either reports a logo that is not to be seen and stops, or tests position, space, background and
// count independently, so that one logo can give several warnings.
void logoFindings(const QJsonObject& logo, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    const QString name = logoName(guide);
    const bool visible = isTrue(logo.value(u"visible"));
    const QJsonValue countValue = logo.value(u"count");
    // A fractional count is cut to its whole part.
    const double count = countValue.isDouble() ? std::trunc(countValue.toDouble()) : (visible ? 1 : 0);
    const QString position =
        logo.value(u"position").isString() ? modelText(logo.value(u"position").toString()) : u"none"_s;

    // A position that is missing or no string has become "none" above and ends here too, as the
    // checks below need a place to speak of. Without any logo in the guide its absence is no
    // finding.
    if (!visible || position == u"none"_s) {
        if (guideHasLogo(guide))
            items.append(seen(u"BRAND_REVIEW_LOGO"_s, u"Qwen · logo"_s, u"no "_s + name + u" visible"_s, Status::warn));
        return;
    }
    // The list may already hold items, so the size is remembered to tell later whether this logo
    // added any.
    const qsizetype before = items.size();
    const QList<QString> allowed = allowedPositions(guide);
    // Containment is tested both ways, so a less exact answer still fits: "left" agrees with an
    // allowed "top left", and "top left" with an allowed "left".
    const bool placed = std::ranges::any_of(allowed, [&](const QString& place) {
        return place.contains(position) || position.contains(place);
    });
    if (!allowed.isEmpty() && !placed)
        items.append(seen(u"BRAND_REVIEW_LOGO_POSITION"_s, u"Qwen · logo"_s, name + u" at "_s + position, Status::warn,
                          allowed.join(u", "_s)));
    if (logo.value(u"clear_space") == u"tight"_s) {
        // Crowding is reported whether or not the guide gives a figure; only the expected text
        // differs.
        const bool stated = guide.layout && guide.layout->logoClearSpace;
        items.append(seen(u"BRAND_REVIEW_LOGO_SPACE"_s, u"Qwen · logo"_s, name + u" looks crowded"_s, Status::warn,
                          stated ? clearSpaceText(*guide.layout->logoClearSpace) : u"the guide's clear space"_s));
    }
    // A dark background is a finding only when a guide rule speaks of one, and that rule's text is
    // then shown as the expectation.
    if (isTrue(logo.value(u"on_dark_background"))) {
        if (const std::optional<QString> rule =
                guideRule({u"black background"_s, u"dark background"_s, u"dark backgrounds"_s}, guide))
            items.append(seen(u"BRAND_REVIEW_LOGO_DARK"_s, u"Qwen · logo"_s, name + u" on a dark background"_s,
                              Status::warn, *rule));
    }
    // Only a guide limit of exactly one is checked. A missing count was taken as 1 for a visible
    // logo, so it cannot raise this warning.
    if (count >= 2 && guide.layout && guide.layout->maxLogosPerView == 1)
        items.append(seen(u"BRAND_REVIEW_LOGO_COUNT"_s, u"Qwen · logo"_s,
                          QString::number(count, 'f', 0) + u" logos in one view"_s, Status::warn, u"one per view"_s));
    // The pass appears only when none of the checks above added an item, so it never stands beside
    // a logo warning.
    if (items.size() == before)
        items.append(seen(u"BRAND_REVIEW_LOGO"_s, u"Qwen · logo"_s, name + u' ' + position + u", space around it"_s,
                          Status::pass));
}

void effectFindings(const QJsonObject& effects, const BrandGuide& guide, QList<Preflight::Item>& items)
{
    struct Effect {
        const char16_t* key;
        const char16_t* code;
        const char16_t* value;
        QList<QString> keywords;
    };
    // Each row ties a key of the answer to the item's code, its printed value and the words that a
    // guide rule must contain. A rule that says only "no effects" covers drop shadows but not
    // gradients.
    const QList<Effect> all{
        {u"gradients", u"BRAND_REVIEW_GRADIENT", u"gradients", {u"gradient"_s}},
        {u"metallic_or_texture", u"BRAND_REVIEW_METALLIC", u"metallic or textured effects",
         {u"metallic"_s, u"texture"_s}},
        {u"drop_shadows", u"BRAND_REVIEW_SHADOW", u"drop shadows", {u"shadow"_s, u"effect"_s}},
    };
    for (const Effect& effect : all) {
        if (!isTrue(effects.value(QStringView(effect.key))))
            continue;
        // The eye's impression counts only where the guide rules on it.
        if (const std::optional<QString> rule = guideRule(effect.keywords, guide))
            items.append(seen(QString::fromUtf16(effect.code), u"Qwen · effects"_s, QString::fromUtf16(effect.value),
                              Status::warn, *rule));
    }
}

// Takes the strings of the array in order; a value that is no array gives an empty list.
QStringList goodPoints(const QJsonValue& value)
{
    QStringList points;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isString())
            continue;
        const QString point = modelText(entry.toString());
        // Counted in UTF-16 units after the cut: "great" with five is dropped, "strong" with six
        // is kept.
        if (point.size() >= kShortestGoodPoint)
            points.append(point);
    }
    // Done after the cut, so long points that differ only beyond it count as one. The first of
    // each stays in its place.
    points.removeDuplicates();
    return points;
}

} // namespace

QList<Preflight::Item> reviewFindings(const QJsonObject& answer, const BrandGuide& guide)
{
    QList<Preflight::Item> items;
    if (answer.value(u"logo").isObject())
        logoFindings(answer.value(u"logo").toObject(), guide, items);
    // A missing member or one that is no string compares unequal, so it reports nothing. The
    // warning does not depend on a guide rule; without one the expectation stays empty.
    if (answer.value(u"text_contrast") == u"poor"_s)
        items.append(seen(u"BRAND_REVIEW_CONTRAST"_s, u"Qwen · contrast"_s,
                          u"some text is hard to read on its background"_s, Status::warn,
                          guideRule({u"contrast"_s, u"accessib"_s}, guide).value_or(QString())));
    if (answer.value(u"effects").isObject())
        effectFindings(answer.value(u"effects").toObject(), guide, items);
    if (answer.value(u"content_boxes") == u"other"_s) {
        if (const std::optional<QString> rule = guideRule({u"content box"_s, u"graphic box"_s}, guide))
            items.append(seen(u"BRAND_REVIEW_BOXES"_s, u"Qwen · boxes"_s, u"text boxes in other colours"_s,
                              Status::warn, *rule));
    }
    // Reported as information, so it does not count as a problem below and the summary can still
    // follow it.
    if (answer.value(u"hierarchy") == u"unclear"_s)
        items.append(seen(u"BRAND_REVIEW_HIERARCHY"_s, u"Qwen · hierarchy"_s, u"no clear reading order"_s,
                          Status::info));

    const QStringList good = goodPoints(answer.value(u"good"));
    const bool problems = std::ranges::any_of(items, [](const Preflight::Item& item) {
        return item.status == Status::warn || item.status == Status::fail;
    });
    // The first good point becomes the value and the rest the note: "clear grid", "calm colours"
    // and "good margins" give "clear grid" with "calm colours · good margins".
    if (!problems)
        items.append(finding(Preflight::Section::brand, u"BRAND_REVIEW"_s, u"Qwen review"_s,
                             good.isEmpty() ? u"no visible problems"_s : good.first(), Status::pass, {}, {},
                             good.mid(1).join(u" · "_s)));
    return items;
}

// The order of the rules decides, not that of the keywords: the first rule containing any keyword
// wins and is returned in its own spelling. Keywords match inside words, so "accessib" finds both
// "accessible" and "accessibility", but they must be given in lower case.
std::optional<QString> guideRule(const QList<QString>& keywords, const BrandGuide& guide)
{
    for (const BrandGuide::Rule& rule : guide.rules.value_or(QList<BrandGuide::Rule>())) {
        const QString text = rule.text.toLower();
        if (std::ranges::any_of(keywords, [&](const QString& keyword) { return text.contains(keyword); }))
            return rule.text;
    }
    return std::nullopt;
}

QString clearSpaceText(double ratio)
{
    return u"clear space "_s + wholePercent(ratio) + u"% of the logo width"_s;
}

} // namespace tarnwick::BrandCheck
