/*
 * Turns the model's reply into notes, writes notes back as JSON, and compares a translation with
 * its source. parseNotes is lenient about what surrounds the JSON but strict about its form: one
 * value of the wrong type rejects the whole reply, and cleaning starts only once all five keys
 * have passed. keepingSpeakers pairs action items by position, which is meaningful only when both
 * lists hold the same items in the same order; sameShape can confirm the counts, not the order.
 */
#include "capture/transcripts/CallNotesReply.h"

#include "llm/schemas/LenientReply.h"
#include "platform/text/Trimming.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick::CallNotes {
namespace {

std::optional<QStringList> stringList(const QJsonValue& value)
{
    // A missing key arrives as an undefined value and fails here like a wrong type. An empty array
    // passes and gives an empty list.
    if (!value.isArray())
        return std::nullopt;
    QStringList items;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        items.append(item.toString());
    }
    return items;
}

std::optional<std::vector<ActionItem>> actionItems(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    std::vector<ActionItem> items;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject object = item.toObject();
        const QJsonValue who = object.value(u"who"_s);
        const QJsonValue what = object.value(u"what"_s);
        const QJsonValue when = object.value(u"when"_s);
        // toObject gives an empty object for anything else, so the lookups above are harmless and
        // the item is judged here. "when" must be present as text even without a deadline: ""
        // passes, null does not.
        if (!item.isObject() || !who.isString() || !what.isString() || !when.isString())
            return std::nullopt;
        items.push_back({who.toString(), what.toString(), when.toString()});
    }
    return items;
}

// Trimmed, without empty items, and each item once whatever its case; the
// first of repeats stays where it was.
QStringList cleaned(const QStringList& items)
{
    QStringList kept;
    QSet<QString> seen;
    for (const QString& item : items) {
        const QString trimmed = item.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Lower case serves only the comparison: "Ship it" followed by " ship IT " keeps "Ship
        // it".
        const QString key = trimmed.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(trimmed);
    }
    return kept;
}

std::vector<ActionItem> cleaned(const std::vector<ActionItem>& items)
{
    std::vector<ActionItem> kept;
    for (ActionItem item : items) {
        // Only the test uses the trimmed task; "who" and "what" are kept exactly as the model
        // wrote them.
        if (trimmedOfSpacesAndTabs(item.what).isEmpty())
            continue;
        item.when = item.when.trimmed();
        // With the task "Send the report by Friday" and the deadline "friday", the deadline is
        // cleared, so it is not said twice.
        if (!item.when.isEmpty() && item.what.toLower().contains(item.when.toLower()))
            item.when.clear();
        kept.push_back(std::move(item));
    }
    return kept;
}

bool namesSpeaker(const QString& who)
{
    const QString key = trimmedOfSpacesAndTabs(who).toLower();
    // A comma or space must follow the word, so "Me, Anna" counts while "Melanie", which also
    // begins with "me", does not.
    return key == u"me" || key == u"them" || key.startsWith(u"me,") || key.startsWith(u"me ")
        || key.startsWith(u"them,") || key.startsWith(u"them ");
}

} // namespace

bool Notes::isEmpty() const
{
    return summary.isEmpty() && keyPoints.isEmpty() && decisions.isEmpty() && actionItems.empty()
        && openQuestions.isEmpty();
}

std::optional<Notes> parseNotes(const QString& reply)
{
    const std::optional<QJsonDocument> document = LenientReply::json(reply);
    if (!document || !document->isObject())
        return std::nullopt;
    const QJsonObject object = document->object();
    const QJsonValue summary = object.value(u"summary"_s);
    const std::optional<QStringList> keyPoints = stringList(object.value(u"key_points"_s));
    const std::optional<QStringList> decisions = stringList(object.value(u"decisions"_s));
    const std::optional<std::vector<ActionItem>> items = actionItems(object.value(u"action_items"_s));
    const std::optional<QStringList> openQuestions = stringList(object.value(u"open_questions"_s));
    // Must come before the return below, which dereferences all four optionals.
    if (!summary.isString() || !keyPoints || !decisions || !items || !openQuestions)
        return std::nullopt;
    return Notes{summary.toString().trimmed(), cleaned(*keyPoints), cleaned(*decisions), cleaned(*items),
                 cleaned(*openQuestions)};
}

QString notesJSON(const Notes& notes)
{
    QJsonArray items;
    for (const ActionItem& item : notes.actionItems)
        items.append(QJsonObject{{u"who"_s, item.who}, {u"what"_s, item.what}, {u"when"_s, item.when}});
    // QJsonObject keeps its keys sorted, and Qt writes "/" as it is.
    const QJsonObject object{{u"summary"_s, notes.summary},
                             {u"key_points"_s, QJsonArray::fromStringList(notes.keyPoints)},
                             {u"decisions"_s, QJsonArray::fromStringList(notes.decisions)},
                             {u"action_items"_s, items},
                             {u"open_questions"_s, QJsonArray::fromStringList(notes.openQuestions)}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool sameShape(const Notes& source, const Notes& translated)
{
    // The summary's wording changes in translation, so only its presence is compared. Item texts
    // are not looked at either.
    return source.keyPoints.size() == translated.keyPoints.size()
        && source.decisions.size() == translated.decisions.size()
        && source.actionItems.size() == translated.actionItems.size()
        && source.openQuestions.size() == translated.openQuestions.size()
        && source.summary.isEmpty() == translated.summary.isEmpty();
}

Notes keepingSpeakers(const std::vector<ActionItem>& source, Notes translated)
{
    // The shorter length bounds the loop, so lists of different sizes are not read past their end;
    // surplus translated items stay as they are. Where the source names someone else, the
    // translated "who" stands.
    const size_t both = std::min(source.size(), translated.actionItems.size());
    for (size_t at = 0; at < both; ++at) {
        if (namesSpeaker(source[at].who))
            translated.actionItems[at].who = source[at].who;
    }
    return translated;
}

} // namespace tarnwick::CallNotes
