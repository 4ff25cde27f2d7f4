/*
 * Writes the answer schema as text, from the inside out: enum words become quoted lists, the lists
 * fill the step object, and the step object fills the outer "steps" array. The allowed words come
 * from the enum types themselves, so a case added to one of them enters the schema without a
 * change here. The `strict` flag travels down to every list and to both objects, because the two
 * forms put their limits in different places.
 */
#include "agent/planner/PlanSchema.h"

#include "agent/planner/AgentAge.h"
#include "agent/planner/AgentGrouping.h"
#include "agent/planner/AgentKind.h"
#include "agent/planner/AgentRelation.h"
#include "agent/planner/AgentScope.h"
#include "agent/planner/AgentSource.h"
#include "agent/planner/AgentTool.h"
#include "agent/services/VoiceCommandPlace.h"
#include "files/relations/AgentVersion.h"

#include <QStringList>

#include <utility>

namespace tarnwick::Agent {
namespace {

// The JSON names of every case, in declaration order.
template <typename Enum>
QStringList namesOf()
{
    QStringList names;
    for (const auto value : Enum::allCases)
        names.append(Enum(value).rawValue());
    return names;
}

// Nothing is escaped, so a value must hold no quote and no backslash. The values move and copy
// give "move","copy".
QString quotedList(const QStringList& values)
{
    QStringList quoted;
    for (const QString& value : values)
        quoted.append(u'"' + value + u'"');
    return quoted.join(u',');
}

QString enumerated(const QStringList& values)
{
    return QStringLiteral(R"({"type":"string","enum":[%1]})").arg(quotedList(values));
}

QString array(const QString& items, int maxItems, bool strict)
{
    // Strict leaves the second slot empty; otherwise 15 gives ,"maxItems":15 right after the
    // items.
    const QString bound = strict ? QString() : QStringLiteral(",\"maxItems\":%1").arg(maxItems);
    // Both slots are filled by one `arg` call, so text inside `items` is not searched again for
    // slot marks.
    return QStringLiteral(R"({"type":"array","items":%1%2})").arg(items, bound);
}

QString stepObject(bool strict)
{
    const QString text = QStringLiteral(R"({"type":"string"})");
    const QString boolean = QStringLiteral(R"({"type":"boolean"})");
    QStringList tools = namesOf<Tool>();
    // `parseStep` gives no step for "copy_link", so a model held to this list cannot spend a step
    // on it.
    tools.removeOne(Tool(Tool::copyLink).rawValue());
    // Since "tool" is required, the model needs a word to write when no tool fits.
    tools.append(QStringLiteral("unsupported"));
    const QString kinds = array(enumerated(namesOf<Kind>()), 15, strict);
    const QString names = array(text, 20, strict);
    // The order here is the order of the keys in the schema text and in "required". Because a
    // model must write each property, "by" and "relation" get the extra word "none" for saying
    // nothing.
    const std::pair<const char*, QString> properties[] = {
        {"tool", enumerated(tools)},
        {"source", enumerated(namesOf<Source>())},
        {"kinds", kinds},
        {"names", names},
        {"description", text},
        {"contains", text},
        {"modified", enumerated(namesOf<Age>())},
        {"subfolders", boolean},
        {"scope", enumerated(namesOf<Scope>())},
        {"by", enumerated(namesOf<Grouping>() << QStringLiteral("none"))},
        {"relation", enumerated(namesOf<Relation>() << QStringLiteral("none"))},
        {"place", enumerated(namesOf<VoiceCommand::Place>())},
        {"inside", text},
        {"folders", names},
        {"new_name", text},
        {"tag", text},
        {"against", text},
        {"version", enumerated(namesOf<Version>())},
        {"except_kinds", kinds},
        {"except_names", names},
        {"except_selected", boolean},
        {"reply", text},
    };
    QStringList written;
    QStringList keys;
    for (const auto& [key, schema] : properties) {
        written.append(u'"' + QLatin1StringView(key) + QStringLiteral("\":") + schema);
        keys.append(QLatin1StringView(key));
    }
    return QStringLiteral(R"({"type":"object","properties":{%1},"required":[%2]%3})")
        .arg(written.join(u','), quotedList(keys),
             strict ? QStringLiteral(R"(,"additionalProperties":false)") : QString());
}

} // namespace

QString planSchema(bool strict)
{
    if (strict)
        return QStringLiteral(
                   R"({"type":"object","properties":{"steps":{"type":"array","items":%1}},"required":["steps"],"additionalProperties":false})")
            .arg(stepObject(true));
    // The limit of 12 repeats `kStepLimit` in PlanParsing.h; change the two together, or the model
    // is allowed a different number of steps than the reader uses.
    return QStringLiteral(
               R"({"type":"object","properties":{"steps":{"type":"array","items":%1,"minItems":1,"maxItems":12}},"required":["steps"]})")
        .arg(stepObject(false));
}

} // namespace tarnwick::Agent
