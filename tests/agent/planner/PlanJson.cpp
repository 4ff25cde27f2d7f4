/*
 * Reads plans for tests from JSON and writes them back as compact text. Reading goes from the plan
 * to its steps and on to their options, with each key looked up in a table of readers; a key or
 * enum name that is not known adds a line to one shared error list, and reading goes on. Writing
 * compares a step with a fresh one of the same tool and leaves out what is equal, so the text
 * shows what a test has set. The printer for failed expectations uses that same writer.
 */
#include "PlanJson.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::test {
namespace {

// The key serves the message alone, so callers may pass a clearer word than the JSON key, such as
// "kind" for an entry of "kinds". A value that is not a string reads as empty text and goes
// through the same lookup.
template <typename Enum>
std::optional<Enum> enumValue(const QJsonValue& value, const QString& key, QStringList& errors)
{
    const std::optional<Enum> read = Enum::fromRawValue(value.toString());
    if (!read)
        errors.append(u"unknown %1 \"%2\""_s.arg(key, value.toString()));
    return read;
}

// An unknown name is reported and left out while the others keep their order: three names with one
// misspelt give two values and one error. A value that is not an array gives an empty list and no
// error.
template <typename Enum>
QList<Enum> enumList(const QJsonValue& value, const QString& key, QStringList& errors)
{
    QList<Enum> list;
    for (const QJsonValue& each : value.toArray()) {
        if (const std::optional<Enum> read = enumValue<Enum>(each, key, errors))
            list.append(*read);
    }
    return list;
}

// The list is as long as the array, since an element that is not a string becomes an empty one
// instead of being dropped.
QStringList textList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& each : value.toArray())
        list.append(each.toString());
    return list;
}

// The reverse of enumList: raw names in the order of the list, so a list of kinds reads back the
// same.
template <typename Enum>
QJsonArray enumArray(const QList<Enum>& values)
{
    QJsonArray array;
    for (const Enum value : values)
        array.append(value.rawValue());
    return array;
}

using Reader = std::function<void(Step&, const QJsonValue&, QStringList&)>;

// One table serves reading and the check that no key goes unread.
const QHash<QString, Reader>& optionReaders()
{
    // Built once, on the first call. Lookups call this function twice, for constFind and for
    // constEnd, and the two iterators can be compared because both come from this one object.
    static const QHash<QString, Reader> readers{
        {u"format"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.format = value.toString(); }},
        {u"ratio"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.ratio = value.toDouble(); }},
        {u"target_bytes"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.options.targetBytes = value.toInteger(); }},
        {u"count"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.count = value.toInt(); }},
        {u"captions"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.captions = value.toBool(); }},
        {u"share"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             // share is optional, so the result is assigned as it is: an unknown destination
             // leaves it unset, next to the error.
             step.options.share = enumValue<ShareDestination>(value, u"share"_s, errors);
         }},
        {u"link_folder"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.options.linkFolder = value.toString(); }},
        {u"link_folder_loose"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.options.linkFolderLoose = value.toBool(); }},
        {u"downloaded_video"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.options.downloadedVideo = value.toBool(); }},
        {u"text"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.text = value.toString(); }},
        {u"mode"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.mode = value.toString(); }},
        {u"field"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.field = value.toString(); }},
        {u"link"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.link = value.toString(); }},
        {u"seconds"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.options.seconds = value.toDouble(); }},
        {u"buckets"_s,
         [](Step& step, const QJsonValue& value, QStringList&) {
             // Appends, which relies on the step starting without buckets, as one fresh from
             // stepFromJson does.
             for (const QJsonValue& each : value.toArray()) {
                 const QJsonObject bucket = each.toObject();
                 // A missing bound and a bound of zero are different things, so the key's presence
                 // decides. {"name": "Small", "max": 1000} gives no lower bound and an upper one
                 // of 1000, while "min": 0 gives a real bound of 0.
                 const auto bound = [&](const QString& key) {
                     return bucket.contains(key) ? std::optional<qint64>(bucket.value(key).toInteger()) : std::nullopt;
                 };
                 step.options.buckets.append({bucket.value(u"name"_s).toString(), bound(u"min"_s), bound(u"max"_s)});
             }
         }},
    };
    return readers;
}

const QHash<QString, Reader>& stepReaders()
{
    // Keys do not all match the field names: "contains" fills match.text and "except_names" fills
    // match.excludeNames. stepJson has to use the same keys, or its output would not read back.
    // "tool" has no entry because stepFromJson takes it first.
    static const QHash<QString, Reader> readers{
        {u"source"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             // source is not optional, so it is assigned only after a successful read. An unknown
             // name leaves the value the step was constructed with. The readers for modified,
             // version, place and scope work the same way.
             if (const auto source = enumValue<Source>(value, u"source"_s, errors))
                 step.source = *source;
         }},
        {u"names"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.names = textList(value); }},
        {u"kinds"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             step.match.kinds = enumList<Kind>(value, u"kind"_s, errors);
         }},
        {u"description"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.match.description = value.toString(); }},
        {u"modified"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             if (const auto age = enumValue<Age>(value, u"modified"_s, errors))
                 step.match.modified = *age;
         }},
        {u"older_than_days"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.match.olderThanDays = value.toInt(); }},
        {u"subfolders"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.subfolders = value.toBool(); }},
        {u"empty_only"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.emptyOnly = value.toBool(); }},
        {u"contains"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.text = value.toString(); }},
        {u"except_names"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.match.excludeNames = textList(value); }},
        {u"except_kinds"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             step.match.excludeKinds = enumList<Kind>(value, u"kind"_s, errors);
         }},
        {u"except_selected"_s,
         [](Step& step, const QJsonValue& value, QStringList&) { step.match.excludeSelection = value.toBool(); }},
        {u"version"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             if (const auto version = enumValue<Version>(value, u"version"_s, errors))
                 step.match.version = *version;
         }},
        {u"size_min"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.sizeMin = value.toInteger(); }},
        {u"size_max"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.sizeMax = value.toInteger(); }},
        {u"colors"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.colors = textList(value); }},
        {u"tags"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.match.tags = textList(value); }},
        {u"place"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             if (const auto place = enumValue<VoiceCommand::Place>(value, u"place"_s, errors))
                 step.place = *place;
         }},
        {u"inside"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.inside = value.toString(); }},
        {u"folders"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.folders = textList(value); }},
        {u"new_name"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.newName = value.toString(); }},
        {u"tag"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.tag = value.toString(); }},
        {u"by"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             // Unlike source, by can be empty, so a failed read may be stored directly and means
             // no grouping. relation is handled alike.
             step.by = enumValue<Grouping>(value, u"by"_s, errors);
         }},
        {u"scope"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             if (const auto scope = enumValue<Scope>(value, u"scope"_s, errors))
                 step.scope = *scope;
         }},
        {u"relation"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             step.relation = enumValue<Relation>(value, u"relation"_s, errors);
         }},
        {u"against"_s, [](Step& step, const QJsonValue& value, QStringList&) { step.against = value.toString(); }},
        {u"upscale"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             // The key alone makes upscale set, even when its mode is unknown; the spec then keeps
             // its default mode and the error tells why. A missing factor reads as 0.
             UpscaleSpec spec;
             const QJsonObject object = value.toObject();
             spec.factor = object.value(u"factor"_s).toInt();
             if (const auto mode = enumValue<Upscaler::Mode>(object.value(u"mode"_s), u"upscale mode"_s, errors))
                 spec.mode = *mode;
             step.upscale = spec;
         }},
        {u"options"_s,
         [](Step& step, const QJsonValue& value, QStringList& errors) {
             const QJsonObject object = value.toObject();
             // Options have a table of their own, so the level of a key matters: "format" inside
             // "options" is read, while "format" next to "tool" is reported as an unknown step
             // key.
             for (auto entry = object.begin(); entry != object.end(); ++entry) {
                 const auto reader = optionReaders().constFind(entry.key());
                 if (reader == optionReaders().constEnd())
                     errors.append(u"unknown option key \"%1\""_s.arg(entry.key()));
                 else
                     (*reader)(step, entry.value(), errors);
             }
         }},
    };
    return readers;
}

Step stepFromJson(const QJsonObject& object, QStringList& errors)
{
    // The tool is needed to construct the step, so it is read before the other keys, wherever it
    // stands in the object. With an unknown tool the step falls back to ask, which lets the
    // remaining keys be checked and reported in the same run.
    const std::optional<Tool> tool = enumValue<Tool>(object.value(u"tool"_s), u"tool"_s, errors);
    Step step(tool.value_or(Tool::ask));
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        // The tool is already read and has no reader; without this skip each step would report it
        // as unknown.
        if (entry.key() == u"tool")
            continue;
        // Each reader writes fields of its own, so the order in which the object yields its keys
        // does not change the resulting step.
        const auto reader = stepReaders().constFind(entry.key());
        if (reader == stepReaders().constEnd())
            errors.append(u"unknown step key \"%1\""_s.arg(entry.key()));
        else
            (*reader)(step, entry.value(), errors);
    }
    return step;
}

// Callers spell out Value because it cannot be deduced from a lambda passed as a std::function.
template <typename Value>
void putIfChanged(QJsonObject& object, const QString& key, const Value& value, const Value& fresh,
                  const std::function<QJsonValue(const Value&)>& json)
{
    // Needs nothing but operator== of the type. A value set by hand to its default is left out as
    // well, since it can't be told from an untouched one.
    if (!(value == fresh))
        object.insert(key, json(value));
}

QJsonObject optionsJson(const StepOptions& options)
{
    // The defaults come from a real object instead of being repeated here, so a changed default in
    // StepOptions needs no change in this function.
    const StepOptions fresh;
    QJsonObject object;
    const auto text = [](const QString& value) { return QJsonValue(value); };
    const auto flag = [](const bool& value) { return QJsonValue(value); };
    const auto number = [](const double& value) { return QJsonValue(value); };
    putIfChanged<QString>(object, u"format"_s, options.format, fresh.format, text);
    putIfChanged<double>(object, u"ratio"_s, options.ratio, fresh.ratio, number);
    // Has its own lambda because number takes a double, which cannot hold each whole number above
    // 2^53 exactly.
    putIfChanged<qint64>(object, u"target_bytes"_s, options.targetBytes, fresh.targetBytes,
                         [](const qint64& value) { return QJsonValue(value); });
    putIfChanged<int>(object, u"count"_s, options.count, fresh.count, [](const int& value) { return QJsonValue(value); });
    putIfChanged<bool>(object, u"captions"_s, options.captions, fresh.captions, flag);
    // For an optional field, holding a value is the difference itself, so there is no comparison
    // with fresh.
    if (options.share)
        object.insert(u"share"_s, options.share->rawValue());
    putIfChanged<QString>(object, u"link_folder"_s, options.linkFolder, fresh.linkFolder, text);
    putIfChanged<bool>(object, u"link_folder_loose"_s, options.linkFolderLoose, fresh.linkFolderLoose, flag);
    putIfChanged<bool>(object, u"downloaded_video"_s, options.downloadedVideo, fresh.downloadedVideo, flag);
    putIfChanged<QString>(object, u"text"_s, options.text, fresh.text, text);
    putIfChanged<QString>(object, u"mode"_s, options.mode, fresh.mode, text);
    putIfChanged<QString>(object, u"field"_s, options.field, fresh.field, text);
    putIfChanged<QString>(object, u"link"_s, options.link, fresh.link, text);
    putIfChanged<double>(object, u"seconds"_s, options.seconds, fresh.seconds, number);
    // Fields the tables cannot state yet still show, so a difference is seen.
    if (!options.shareChoices.isEmpty() || !options.shareRejected.isEmpty())
        object.insert(u"share_lists"_s, u"(set)"_s);
    if (!options.buckets.isEmpty()) {
        QJsonArray buckets;
        for (const SizeBucket& bucket : options.buckets) {
            // A bound that is not set leaves its key out, which is what the reader takes as no
            // bound. Writing 0 in its place would read back as a limit of zero.
            QJsonObject each{{u"name"_s, bucket.name}};
            if (bucket.min)
                each.insert(u"min"_s, *bucket.min);
            if (bucket.max)
                each.insert(u"max"_s, *bucket.max);
            buckets.append(each);
        }
        object.insert(u"buckets"_s, buckets);
    }
    // A marker for the eye, as with the share lists: there is no reader for this key, so text
    // containing it reports an unknown option key when read back.
    if (options.resize)
        object.insert(u"resize"_s, u"(set)"_s);
    return object;
}

QJsonObject stepJson(const Step& step)
{
    // Made from the same tool, just as stepFromJson makes its step, so whatever the constructor
    // sets counts as untouched and stays out of the text.
    const Step fresh(step.tool);
    QJsonObject object{{u"tool"_s, step.tool.rawValue()}};
    const auto text = [](const QString& value) { return QJsonValue(value); };
    const auto texts = [](const QStringList& value) { return QJsonValue(QJsonArray::fromStringList(value)); };
    const auto flag = [](const bool& value) { return QJsonValue(value); };
    const auto kinds = [](const QList<Kind>& value) { return QJsonValue(enumArray(value)); };
    // JSON null stands for no bound. It would be written only if the fresh step had a bound that
    // this one lacks, as equal values are skipped before the conversion.
    const auto bound = [](const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(); };
    const Match& match = step.match;
    // Enum fields are compared here and written by raw name, the same text that enumValue looks up
    // when reading.
    if (step.source != fresh.source)
        object.insert(u"source"_s, step.source.rawValue());
    putIfChanged<QStringList>(object, u"names"_s, match.names, fresh.match.names, texts);
    putIfChanged<QList<Kind>>(object, u"kinds"_s, match.kinds, fresh.match.kinds, kinds);
    putIfChanged<QString>(object, u"description"_s, match.description, fresh.match.description, text);
    if (match.modified != fresh.match.modified)
        object.insert(u"modified"_s, match.modified.rawValue());
    // Tests whether a number is held, not whether it is nonzero, so an age of 0 days is written
    // too.
    if (match.olderThanDays)
        object.insert(u"older_than_days"_s, *match.olderThanDays);
    putIfChanged<bool>(object, u"subfolders"_s, match.subfolders, fresh.match.subfolders, flag);
    putIfChanged<bool>(object, u"empty_only"_s, match.emptyOnly, fresh.match.emptyOnly, flag);
    putIfChanged<QString>(object, u"contains"_s, match.text, fresh.match.text, text);
    putIfChanged<QStringList>(object, u"except_names"_s, match.excludeNames, fresh.match.excludeNames, texts);
    putIfChanged<QList<Kind>>(object, u"except_kinds"_s, match.excludeKinds, fresh.match.excludeKinds, kinds);
    putIfChanged<bool>(object, u"except_selected"_s, match.excludeSelection, fresh.match.excludeSelection, flag);
    if (match.version != fresh.match.version)
        object.insert(u"version"_s, match.version.rawValue());
    putIfChanged<std::optional<qint64>>(object, u"size_min"_s, match.sizeMin, fresh.match.sizeMin, bound);
    putIfChanged<std::optional<qint64>>(object, u"size_max"_s, match.sizeMax, fresh.match.sizeMax, bound);
    putIfChanged<QStringList>(object, u"colors"_s, match.colors, fresh.match.colors, texts);
    putIfChanged<QStringList>(object, u"tags"_s, match.tags, fresh.match.tags, texts);
    if (step.place != fresh.place)
        object.insert(u"place"_s, step.place.rawValue());
    putIfChanged<QString>(object, u"inside"_s, step.inside, fresh.inside, text);
    putIfChanged<QStringList>(object, u"folders"_s, step.folders, fresh.folders, texts);
    putIfChanged<QString>(object, u"new_name"_s, step.newName, fresh.newName, text);
    putIfChanged<QString>(object, u"tag"_s, step.tag, fresh.tag, text);
    if (step.by)
        object.insert(u"by"_s, step.by->rawValue());
    if (step.scope != fresh.scope)
        object.insert(u"scope"_s, step.scope.rawValue());
    if (step.relation)
        object.insert(u"relation"_s, step.relation->rawValue());
    putIfChanged<QString>(object, u"against"_s, step.against, fresh.against, text);
    // Both parts are written even when they equal the defaults, because the reader looks up the
    // mode whenever "upscale" is present.
    if (step.upscale)
        object.insert(u"upscale"_s,
                      QJsonObject{{u"factor"_s, step.upscale->factor}, {u"mode"_s, step.upscale->mode.rawValue()}});
    // The options are nested only when at least one differs, so an untouched step comes out as its
    // tool and nothing more.
    const QJsonObject options = optionsJson(step.options);
    if (!options.isEmpty())
        object.insert(u"options"_s, options);
    return object;
}

} // namespace

// Errors are appended and the list is not cleared, so one list can gather the errors of several
// plans. The plan is returned even with errors in it; a caller has to look at the list before
// relying on the result.
Plan planFromJson(const QJsonObject& object, QStringList& errors)
{
    Plan plan;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (entry.key() == u"steps") {
            // Each element adds one step, even a faulty one, so positions in plan.steps match
            // those in the array.
            for (const QJsonValue& step : entry.value().toArray())
                plan.steps.append(stepFromJson(step.toObject(), errors));
        } else if (entry.key() == u"reply") {
            plan.reply = entry.value().toString();
        } else {
            // Reported instead of ignored: a misspelt "steps" would otherwise give an empty plan
            // with no sign of the reason.
            errors.append(u"unknown plan key \"%1\""_s.arg(entry.key()));
        }
    }
    return plan;
}

// "steps" is written even when there are none, while "reply" appears only with text, so an empty
// plan gives {"steps":[]}. QJsonObject keeps its keys sorted, so the text does not depend on the
// order in which stepJson inserts them.
QString planJson(const Plan& plan)
{
    QJsonArray steps;
    for (const Step& step : plan.steps)
        steps.append(stepJson(step));
    QJsonObject object{{u"steps"_s, steps}};
    if (!plan.reply.isEmpty())
        object.insert(u"reply"_s, plan.reply);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace tarnwick::Agent::test

namespace tarnwick::Agent {

// GoogleTest finds this by argument-dependent lookup, which is why it stands in the namespace of
// Plan and not in test with the rest. A failed comparison of two plans then shows their JSON
// instead of raw bytes.
void PrintTo(const Plan& plan, std::ostream* out)
{
    *out << test::planJson(plan).toStdString();
}

} // namespace tarnwick::Agent
