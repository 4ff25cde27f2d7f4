/*
 * Turns a model's JSON answer, or steps already made, into a plan, a question or a refusal.
 * parsePlan reads each entry of "steps" through parseStep, while checkedPlan starts from finished
 * steps; both then go through checked and planFromSteps, where the command-based rules apply.
 * Order matters: the refusal to empty the trash comes first, then questions, then the rule check,
 * and a plan read from the command alone is tried when no step is left. An empty command switches
 * off the command-based rules in checked and planFromSteps.
 */
#include "agent/planner/PlanParsing.h"

#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/CleanupQuestion.h"
#include "agent/planner/DirectStep.h"
#include "agent/planner/RuleCheck.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/EmptyTrashRefusal.h"
#include "agent/services/FolderNames.h"
#include "agent/services/IntentPolicy.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace tarnwick::Agent {

namespace {

// Counted after blank names are dropped, so blanks do not use up the limit.
constexpr qsizetype kNameLimit = 30;

// A missing key or a value that is not an array gives an empty list, and entries of other types
// are skipped, so callers need no checks of their own.
QStringList strings(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray()) {
        if (item.isString())
            texts.append(item.toString());
    }
    return texts;
}

QStringList names(const QJsonObject& object)
{
    QStringList kept;
    for (const QString& name : strings(object.value(QStringLiteral("names")))) {
        const QString trimmed = trimmedOfSpacesAndTabs(name);
        if (!trimmed.isEmpty())
            kept.append(trimmed);
        if (kept.size() == kNameLimit)
            break;
    }
    return kept;
}

// Unlike names(), this has no limit, since cutting the list would let files the user excluded back
// in. Placeholders go too: a model's "none" here means no exclusion, not a file of that name.
QStringList exceptNames(const QJsonObject& object)
{
    QStringList kept;
    for (const QString& name : strings(object.value(QStringLiteral("except_names")))) {
        const QString trimmed = trimmedOfSpacesAndTabs(name);
        if (!trimmed.isEmpty() && !isPlaceholderWord(trimmed))
            kept.append(trimmed);
    }
    return kept;
}

// Unknown kinds are dropped one by one, so a list of nothing but unknown kinds ends up the same as
// no list.
QList<Kind> kinds(const QJsonValue& value)
{
    QList<Kind> kept;
    for (const QString& name : strings(value)) {
        if (const std::optional<Kind> kind = Kind::fromRawValue(name))
            kept.append(*kind);
    }
    return kept;
}

QStringList folders(const QStringList& proposed)
{
    QStringList kept = VoiceCommand::safeFolderNames(proposed);
    kept.removeIf(isPlaceholderWord);
    return kept;
}

// A missing key, a value that is not text and an unknown word all give none; the caller picks the
// default.
template <typename Enum>
std::optional<Enum> enumField(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? Enum::fromRawValue(value.toString()) : std::nullopt;
}

// Only a JSON true counts; the text "true" or the number 1 reads as false.
bool boolField(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

// Brings the source in line with the tool, whatever the model wrote. Creating folders cannot start
// from matched files but keeps any other source; open, compare and downloadVideo take none; for
// the remaining tools none becomes match, so that they have files to work on.
void correctSource(Step& step)
{
    switch (step.tool) {
    case Tool::createFolders:
        if (step.source == Source::match)
            step.source = Source::none;
        break;
    case Tool::open:
    case Tool::compare:
    case Tool::downloadVideo:
        step.source = Source::none;
        break;
    default:
        if (step.source == Source::none)
            step.source = Source::match;
        break;
    }
}

// The model's first "ask" step, when its reply says something; the walk
// stops at that first one either way.
std::optional<QString> modelQuestion(const QJsonArray& items)
{
    for (const QJsonValue& item : items) {
        const QJsonObject object = item.toObject();
        if (object.value(QStringLiteral("tool")) != QJsonValue(QStringLiteral("ask")))
            continue;
        const QString reply = object.value(QStringLiteral("reply")).toString().trimmed();
        if (reply.isEmpty() || isPlaceholderWord(reply))
            return std::nullopt;
        return reply;
    }
    return std::nullopt;
}

// The plan the command alone asks for, when the rule check keeps its step.
std::optional<Plan> directPlan(const QString& command)
{
    const std::optional<Step> step = directStep(command);
    if (!step)
        return std::nullopt;
    Plan checked = correctedPlan(Plan{{*step}, {}}, command);
    if (checked.steps.isEmpty())
        return std::nullopt;
    return checked;
}

// Replies inside the steps come before the answer's own top-level reply, and the first that is not
// blank is used; the stock sentence is the last resort.
QString unsupportedSentence(const QJsonObject& answer, const QJsonArray& items, const QString& command)
{
    QStringList replies;
    for (const QJsonValue& item : items) {
        const QJsonValue reply = item.toObject().value(QStringLiteral("reply"));
        if (reply.isString())
            replies.append(reply.toString().trimmed());
    }
    replies.append(answer.value(QStringLiteral("reply")).toString().trimmed());
    for (const QString& reply : replies) {
        if (!reply.isEmpty())
            return reply;
    }
    return cannotDoReply(command);
}

// "steps" counts only as a whole array of objects, as the schema asks.
QJsonArray stepItems(const QJsonObject& answer)
{
    // One entry that is not an object empties the whole list: [{…}, "x"] yields no steps rather
    // than one, so half of a malformed plan is not carried out.
    const QJsonArray items = answer.value(QStringLiteral("steps")).toArray();
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            return {};
    }
    return items;
}

Parsed planFromSteps(QList<Step> steps, const QString& command, const QString& intent)
{
    const bool hasCommand = !command.isEmpty();
    // The minimum is needed because first() may not be asked for more elements than the list has.
    // Steps beyond the limit are cut before the rule check sees them.
    steps = steps.first(std::min(steps.size(), kStepLimit));
    QString reply;
    if (hasCommand) {
        // Trashing on an unclear intent is turned into a question for the whole plan, before
        // correction, so the other steps do not run ahead of the answer either.
        const bool trashes = std::any_of(steps.cbegin(), steps.cend(),
                                         [](const Step& step) { return step.tool == Tool::trash; });
        if (trashes) {
            const IntentPolicy::Verdict verdict = IntentPolicy::verdict(intent);
            if (verdict.kind == IntentPolicy::Verdict::Kind::ambiguous)
                return Question{IntentPolicy::confirmationQuestion(verdict.evidence, command)};
        }
        Plan checked = correctedPlan(Plan{steps, {}}, command);
        steps = checked.steps;
        reply = checked.reply;
    }
    // Runs after the correction, so it judges the tags the steps end up with; a tag step without a
    // tag has nothing to apply.
    steps.removeIf([](const Step& step) {
        return (step.tool == Tool::tag || step.tool == Tool::untag) && step.tag.isEmpty();
    });
    // The correction or the tag filter may have removed every step; the command's own words then
    // get a chance, and that plan brings its own reply.
    if (hasCommand && steps.isEmpty()) {
        if (std::optional<Plan> direct = directPlan(command))
            return *direct;
    }
    if (steps.isEmpty())
        return Unsupported{cannotDoReply(command)};
    return Plan{steps, reply};
}

// The steps read from an answer with the planner's rules applied; the
// sentence when nothing is left to do.
Parsed checked(QList<Step> steps, const QString& command, const QString& unsupported)
{
    // Ask steps are dropped because they are not work to carry out; from parsePlan, one gets this
    // far only when modelQuestion found no usable reply. The cleanup question comes before any
    // steps are considered. The `unsupported` sentence is used only when no steps were left to
    // start with; steps lost later, in planFromSteps, end in the stock sentence instead.
    const bool hasCommand = !command.isEmpty();
    const QString intent = intentText(command);
    steps.removeIf([](const Step& step) { return step.tool == Tool::ask; });
    if (hasCommand) {
        if (std::optional<QString> question = cleanupQuestion(intent, command))
            return Question{*question};
    }
    if (!steps.isEmpty())
        return planFromSteps(steps, command, intent);
    if (hasCommand) {
        if (std::optional<Plan> direct = directPlan(command))
            return *direct;
    }
    return Unsupported{unsupported};
}

} // namespace

// Words a model writes to fill a field it has no value for. The whole value is compared in any
// letter case, without trimming: "None" is a placeholder, "none of these" is not. Empty text is
// not one, so callers test for it separately.
bool isPlaceholderWord(const QString& value)
{
    static const QSet<QString> words{
        QStringLiteral("any"), QStringLiteral("none"), QStringLiteral("current"),
        QStringLiteral("null"), QStringLiteral("nil"), QStringLiteral("n/a"),
        QStringLiteral("-"), QStringLiteral("default"), QStringLiteral("empty"),
    };
    return words.contains(value.toLower());
}

// Empty text stands for a missing key, a value that is not text, blanks and placeholders alike, so
// callers have one case to test.
QString stringField(const QString& key, const QJsonObject& object)
{
    const QString value = object.value(key).toString().trimmed();
    return isPlaceholderWord(value) ? QString() : value;
}

QString cannotDoReply(const QString& command)
{
    return hasCyrillic(command) ? localized(QStringLiteral("Этого я пока не умею."))
                                : localized(QStringLiteral("I can't do that yet."));
}

// None means the step is dropped: its tool is unknown or copyLink, a rename has no new name, or a
// folder creation has no usable folder. Other unreadable fields fall back to a default or stay
// empty and do not cost the step.
std::optional<Step> parseStep(const QJsonObject& object)
{
    const std::optional<Tool> tool = enumField<Tool>(object, QStringLiteral("tool"));
    if (!tool || *tool == Tool::copyLink)
        return std::nullopt;
    Step step(*tool);
    if (const std::optional<Source> source = enumField<Source>(object, QStringLiteral("source")))
        step.source = *source;
    correctSource(step);
    step.by = enumField<Grouping>(object, QStringLiteral("by"));
    // Only the exact text "index" widens the search; a missing or misspelt scope stays with the
    // folder.
    step.scope = object.value(QStringLiteral("scope")) == QJsonValue(QStringLiteral("index")) ? Scope::index
                                                                                             : Scope::folder;
    step.relation = enumField<Relation>(object, QStringLiteral("relation"));
    Match& match = step.match;
    match.names = names(object);
    match.kinds = kinds(object.value(QStringLiteral("kinds")));
    match.modified = enumField<Age>(object, QStringLiteral("modified")).value_or(Age::any);
    match.excludeNames = exceptNames(object);
    match.excludeKinds = kinds(object.value(QStringLiteral("except_kinds")));
    match.excludeSelection = boolField(object, QStringLiteral("except_selected"));
    match.version = enumField<Version>(object, QStringLiteral("version")).value_or(Version::any);
    match.subfolders = boolField(object, QStringLiteral("subfolders"));
    step.place = enumField<VoiceCommand::Place>(object, QStringLiteral("place")).value_or(VoiceCommand::Place::current);
    match.description = stringField(QStringLiteral("description"), object);
    match.text = stringField(QStringLiteral("contains"), object);
    step.inside = VoiceCommand::safeFolderName(stringField(QStringLiteral("inside"), object)).value_or(QString());
    step.folders = folders(strings(object.value(QStringLiteral("folders"))));
    step.newName = stringField(QStringLiteral("new_name"), object);
    step.tag = stringField(QStringLiteral("tag"), object);
    step.against = stringField(QStringLiteral("against"), object);

    // A model may put the new folders' names under "names". Names with wildcards are patterns, not
    // folder names, so ["Renders", "*.png"] offers only "Renders". The match names are then
    // cleared, so that they do not also act as a file filter.
    if (step.tool == Tool::createFolders && step.folders.isEmpty()) {
        QStringList plainNames = match.names;
        plainNames.removeIf([](const QString& name) { return name.contains(u'*') || name.contains(u'?'); });
        step.folders = VoiceCommand::safeFolderNames(plainNames);
        match.names.clear();
    }
    if (step.tool == Tool::rename && step.newName.isEmpty())
        return std::nullopt;
    // Tested after the fallback above, which may just have filled the list.
    if (step.tool == Tool::createFolders && step.folders.isEmpty())
        return std::nullopt;
    return step;
}

// None is returned only when the answer is not a JSON object, for example when prose surrounds it;
// an object without usable steps still gives a plan, a question or a refusal.
std::optional<Parsed> parsePlan(const QString& answer, const QString& command)
{
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonArray items = stepItems(object);
    const bool hasCommand = !command.isEmpty();
    const QString intent = intentText(command);

    // Decided from the command alone, before the model's question or steps are looked at, so no
    // answer of the model can get past it.
    if (hasCommand && asksToEmptyTrash(intent))
        return Unsupported{emptyTrashRefusal(command)};
    if (std::optional<QString> question = modelQuestion(items))
        return Question{*question};

    // A step that cannot be read is left out and the others keep their order.
    QList<Step> steps;
    for (const QJsonValue& item : items) {
        if (std::optional<Step> step = parseStep(item.toObject()))
            steps.append(*step);
    }
    return checked(std::move(steps), command, unsupportedSentence(object, items, command));
}

// The way in for steps that did not come from an answer's JSON. There is no model reply to quote,
// so the stock sentence serves, and an ask step among them is dropped rather than turned into a
// question.
Parsed checkedPlan(QList<Step> steps, const QString& command)
{
    if (asksToEmptyTrash(intentText(command)))
        return Unsupported{emptyTrashRefusal(command)};
    return checked(std::move(steps), command, cannotDoReply(command));
}

} // namespace tarnwick::Agent
