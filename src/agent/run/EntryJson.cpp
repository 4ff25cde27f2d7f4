/*
 * Turns journal entries into JSON text and back. Writing appends bytes straight to a QByteArray,
 * while reading walks Qt's JSON values and checks each type. Both directions pass through the one
 * members template, which pairs values with member names, so the written and the read names cannot
 * drift apart. The case name is looked up by the variant's index, so kCaseNames must keep the
 * order of EntryCase. On reading, the name found gives that index back, and a table of readCase
 * instances leads from it to the right type.
 */
#include "agent/run/EntryJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <array>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Kind = EntryDecodingError::Kind;

// The case names in the declared order of EntryCase.
constexpr std::array<const char*, std::variant_size_v<EntryCase>> kCaseNames{
    "createdFolder", "moved", "copied", "renamed", "tagged", "trashed",
    "activatedFont", "commented", "fieldSet", "fieldCreated", "deactivatedFont", "addedFont",
};

// Works on the UTF-8 bytes one at a time. Each byte of a multi-byte character is 0x80 or above, so
// none can be taken for a quote, a backslash or a control character, and they pass through
// unchanged.
void writeString(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char byte : text.toUtf8()) {
        // Plain char may be signed: without the cast a byte such as 0xC3 would be negative, fall
        // below 0x20 and be escaped as a control character.
        const auto c = static_cast<unsigned char>(byte);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // A control byte without a short form gets four hexadecimal digits: 0x0b gives "b",
            // padded to "0b" after the two fixed zeros.
            if (c < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
            else
                out += byte;
        }
    }
    out += '"';
}

// Writes the members of one case's object.
class MemberWriter {
public:
    // Needs a fresh writer for each object, since first_ is never set back, and a buffer that
    // outlives it.
    explicit MemberWriter(QByteArray& out) : out_(out) {}

    // An encoded URL is plain ASCII, so going through Latin-1 loses nothing.
    void operator()(const char* name, const QUrl& url) { key(name); writeString(out_, QString::fromLatin1(url.toEncoded())); }
    void operator()(const char* name, const QString& text) { key(name); writeString(out_, text); }
    void operator()(const char* name, bool flag) { key(name); out_ += flag ? "true" : "false"; }

private:
    void key(const char* name)
    {
        // The comma goes before each member but the first, so no case has to know which of its
        // members is the last.
        if (!first_)
            out_ += ',';
        first_ = false;
        writeString(out_, QString::fromLatin1(name));
        out_ += ':';
    }

    QByteArray& out_;
    bool first_ = true;
};

// Reads the members of one case's object.
class MemberReader {
public:
    // Only a reference to the object is kept, so the object must outlive the reader. The path is
    // that of the object itself; at() adds the member's name when a fault is thrown.
    MemberReader(const QJsonObject& object, QStringList path) : object_(object), path_(std::move(path)) {}

    QUrl url(const char* name) const
    {
        // string() runs first, so a missing, null or non-text member is reported as such before
        // the text is judged as a URL.
        const QString text = string(name);
        const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
        if (text.isEmpty() || !url.isValid())
            throw EntryDecodingError(Kind::dataCorrupted, at(name), u"Invalid URL string."_s);
        return url;
    }

    QString string(const char* name) const
    {
        const QJsonValue value = member(name);
        // Checked by hand because toString() answers an empty string for other types, which would
        // let a number pass as empty text.
        if (!value.isString())
            throw EntryDecodingError(Kind::typeMismatch, at(name), u"Expected to decode String."_s);
        return value.toString();
    }

    bool flag(const char* name) const
    {
        const QJsonValue value = member(name);
        // Numbers and texts are refused: toBool() would quietly read 1 or "true" as false.
        if (!value.isBool())
            throw EntryDecodingError(Kind::typeMismatch, at(name), u"Expected to decode Bool."_s);
        return value.toBool();
    }

private:
    QStringList at(const char* name) const { return path_ + QStringList{QString::fromLatin1(name)}; }

    QJsonValue member(const char* name) const
    {
        const auto found = object_.constFind(QLatin1StringView(name));
        if (found == object_.constEnd())
            throw EntryDecodingError(Kind::keyNotFound, at(name),
                                     u"No value associated with key \"%1\"."_s.arg(QString::fromLatin1(name)));
        if (found->isNull())
            throw EntryDecodingError(Kind::valueNotFound, at(name), u"Expected a value but found null."_s);
        return *found;
    }

    const QJsonObject& object_;
    QStringList path_;
};

// Pairs each value of a case with its member name, for writing (a const
// value) and for reading (a value being filled).
template <typename Value, typename Members>
void members(Value& e, Members&& m)
{
    using Case = std::remove_const_t<Value>;
    // Value is const when writing and mutable when reading; Case drops the const so that both
    // directions take the same branch.
    if constexpr (std::is_same_v<Case, Entries::CreatedFolder>) {
        m("_0", e.folder);
    } else if constexpr (std::is_same_v<Case, Entries::Moved> || std::is_same_v<Case, Entries::Renamed>
                         || std::is_same_v<Case, Entries::Trashed>) {
        m("from", e.from);
        m("to", e.to);
    } else if constexpr (std::is_same_v<Case, Entries::Copied>) {
        m("_0", e.item);
    } else if constexpr (std::is_same_v<Case, Entries::Tagged>) {
        m("_0", e.file);
        m("_1", e.tag);
        m("added", e.added);
    } else if constexpr (std::is_same_v<Case, Entries::Commented>) {
        m("_0", e.file);
        m("old", e.old);
    } else if constexpr (std::is_same_v<Case, Entries::FieldSet>) {
        m("_0", e.file);
        m("id", e.id);
        m("old", e.old);
    } else if constexpr (std::is_same_v<Case, Entries::FieldCreated>) {
        m("_0", e.folder);
        m("id", e.id);
    } else {
        // Stops the build when a case is added to the variant without a branch above, instead of
        // treating it as a font entry.
        static_assert(std::is_same_v<Case, Entries::ActivatedFont> || std::is_same_v<Case, Entries::DeactivatedFont>
                      || std::is_same_v<Case, Entries::AddedFont>);
        m("_0", e.font);
    }
}

// Fills a case value from the reader, member by member.
struct Filling {
    const MemberReader& reader;

    void operator()(const char* name, QUrl& url) const { url = reader.url(name); }
    void operator()(const char* name, QString& text) const { text = reader.string(name); }
    void operator()(const char* name, bool& flag) const { flag = reader.flag(name); }
};

template <std::size_t Index>
EntryCase readCase(const MemberReader& reader)
{
    // Starts from a value-initialised case; when the reader throws, the half-filled value is
    // dropped and no entry results.
    std::variant_alternative_t<Index, EntryCase> value{};
    members(value, Filling{reader});
    return EntryCase(std::in_place_index<Index>, std::move(value));
}

template <std::size_t... Index>
EntryCase readCase(std::size_t which, const MemberReader& reader, std::index_sequence<Index...>)
{
    using Reader = EntryCase (*)(const MemberReader&);
    // Bridges a run-time index to a compile-time type: for which = 1, "moved", readers[1] is
    // readCase<1>. The index is not checked here, so it must be below the variant's size, as one
    // found in kCaseNames is.
    static constexpr Reader readers[] = {&readCase<Index>...};
    return readers[which](reader);
}

} // namespace

QByteArray entryJson(const Entry& entry)
{
    QByteArray out;
    out += '{';
    writeString(out, QString::fromLatin1(kCaseNames[entry.value().index()]));
    out += ":{";
    std::visit([&](const auto& value) { members(value, MemberWriter(out)); }, entry.value());
    out += "}}";
    return out;
}

QByteArray journalJson(const Journal& journal)
{
    // An empty journal gives "[]".
    QByteArray out = "[";
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (i > 0)
            out += ',';
        out += entryJson(journal[i]);
    }
    out += ']';
    return out;
}

Entry readEntry(const QJsonValue& value, const QStringList& codingPath)
{
    if (!value.isObject())
        throw EntryDecodingError(Kind::typeMismatch, codingPath, u"Expected to decode an entry object."_s);
    const QJsonObject object = value.toObject();
    std::optional<std::size_t> which;
    int named = 0;
    // The loop goes on after a match, so an object naming both "moved" and "copied" is counted as
    // two and refused instead of being read as whichever comes first.
    for (std::size_t i = 0; i < kCaseNames.size(); ++i) {
        if (object.contains(QLatin1StringView(kCaseNames[i]))) {
            which = i;
            ++named;
        }
    }
    if (named != 1)
        throw EntryDecodingError(Kind::typeMismatch, codingPath, QString::fromLatin1(kOneCaseExpected));
    // Exactly one match was counted, so which holds a value from here on.
    const QString name = QString::fromLatin1(kCaseNames[*which]);
    const QStringList payloadPath = codingPath + QStringList{name};
    const QJsonValue payload = object.value(name);
    if (!payload.isObject())
        throw EntryDecodingError(payload.isNull() ? Kind::valueNotFound : Kind::typeMismatch, payloadPath,
                                 u"Expected to decode the values of \"%1\"."_s.arg(name));
    // Kept in a local because the reader refers to it until the entry is built.
    const QJsonObject members = payload.toObject();
    const MemberReader reader(members, payloadPath);
    return Entry(readCase(*which, reader, std::make_index_sequence<std::variant_size_v<EntryCase>>{}));
}

Journal readJournal(const QJsonValue& value, const QStringList& codingPath)
{
    if (!value.isArray())
        throw EntryDecodingError(Kind::typeMismatch, codingPath, u"Expected to decode an array of entries."_s);
    Journal journal;
    const QJsonArray array = value.toArray();
    // The position joins the path: a missing "from" in the third entry, a moved one, is reported
    // at "2", "moved", "from".
    for (qsizetype i = 0; i < array.size(); ++i)
        journal.append(readEntry(array[i], codingPath + QStringList{QString::number(i)}));
    return journal;
}

} // namespace tarnwick::Agent
