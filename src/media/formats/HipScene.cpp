/*
 * Turns the bytes of a cpio archive into a scene summary by reading small text members and
 * ignoring the rest. Reading a file opens and maps it, then hands the bytes and the file's folder
 * on; the archive is split into members, each dispatched by its name to fill variables, frame
 * settings or nodes, and a second pass over the members collects file references and looks for
 * them on disk. Members are views into the input, so the bytes must outlive the parse, while the
 * finished summary holds its own strings.
 */
#include "media/formats/HipScene.h"

#include "media/formats/FBXError.h"
#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cerrno>

#include <sys/stat.h>

namespace tarnwick {

namespace {

// Fixed size of an entry's header. The last field read from it starts at 65 and is 11 long, so it
// ends exactly here and the name follows.
constexpr qsizetype kHeaderLength = 76;
// Longer runs of path characters are no path a scene names, and the
// pattern's backtracking over them would cost the square of their length.
constexpr qsizetype kMostPathLength = 399;

// Malformed UTF-8 becomes replacement characters instead of an error, so a binary member cannot
// stop the parse.
QString text(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

QStringList lines(const QString& text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

// Strips from both ends any character found in `characters`, which is a set and not a prefix. A
// text made only of such characters comes back empty, since the second loop stops at `start`.
QString trimmedOf(QString text, const QString& characters)
{
    qsizetype start = 0, end = text.size();
    while (start < end && characters.contains(text[start]))
        ++start;
    while (end > start && characters.contains(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The whole word must be a number: "24" gives 24, while "24x" or an empty word gives nothing.
// `from_chars` ignores the locale, so the decimal separator is always a point.
std::optional<double> number(const QString& word)
{
    const QByteArray bytes = word.toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (bytes.isEmpty() || error != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

const IcuRegex& referencePattern()
{
    static const IcuRegex pattern([] {
        // "bgeo.sc" and "bgeo.gz" must stay ahead of "bgeo": a word boundary also lies before the
        // second dot, so the shorter name would match first and cut the path short. "tif" may
        // precede "tiff", because no boundary follows its f there.
        const char* extensions[] = {"bgeo.sc", "bgeo.gz", "bgeo", "geo", "abc", "vdb", "exr", "png", "jpg", "jpeg",
                                    "tif", "tiff", "tx", "hdr", "rat", "pic", "fbx", "obj", "usd", "usda", "usdc",
                                    "usdz", "rs", "ass", "mov", "mp4", "wav", "hda", "hdanc", "hdalc", "otl", "ies",
                                    "csv", "json"};
        // Escaping keeps the dot inside "bgeo.sc" literal.
        QStringList escaped;
        for (const char* extension : extensions)
            escaped.append(IcuRegex::escaped(QString::fromLatin1(extension)));
        return QStringLiteral("[\\w$./:{}\\\\\\-]+\\.(?:") + escaped.join(u'|') + QStringLiteral(")\\b");
    }(), true);
    return pattern;
}

// The characters a reference is made of, as the pattern's class has them.
bool isPathCharacter(QChar character)
{
    // This must accept at least what the class in `referencePattern` accepts. A character missing
    // here would split a path into two runs, and neither would match as a whole.
    return character.isLetterOrNumber() || character.isMark() || character.category() == QChar::Punctuation_Connector
        || QStringView(u"$./:{}\\-").contains(character);
}

// `stat` follows symbolic links, so a dangling link counts as absent, as does a path that cannot
// be reached for any other reason. Folders count as existing.
bool exists(const QByteArray& path)
{
    struct stat status;
    return ::stat(path.constData(), &status) == 0;
}

} // namespace

const QSet<QString>& HipScene::extensions()
{
    static const QSet<QString> set{"hip", "hipnc", "hiplc"};
    return set;
}

// The field must be octal digits to its end: "000013" gives 11, while a blank or an 8 anywhere
// gives nothing. A range outside `bytes` also gives nothing, so callers need not check it first.
std::optional<qint64> HipScene::octalField(qsizetype at, qsizetype length, QByteArrayView bytes)
{
    if (at < 0 || length <= 0 || at + length > bytes.size())
        return std::nullopt;
    QByteArrayView field = bytes.sliced(at, length);
    bool negative = false;
    if (field.front() == '+' || field.front() == '-') {
        negative = field.front() == '-';
        field = field.sliced(1);
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 8);
    if (field.isEmpty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::vector<HipScene::Member> HipScene::readCpio(QByteArrayView bytes)
{
    std::vector<Member> members;
    qsizetype at = 0;
    while (bytes.size() - at >= kHeaderLength) {
        // Bytes without the magic end the list quietly. If that happens at the very start the list
        // is empty, which `fromBytes` reports as corrupt.
        if (bytes.sliced(at, 6) != "070707")
            break;
        const std::optional<qint64> nameSize = octalField(at + 59, 6, bytes);
        const std::optional<qint64> fileSize = octalField(at + 65, 11, bytes);
        const qint64 left = bytes.size() - at - kHeaderLength;
        // The sizes are compared by subtraction from what is left, never added together, so huge
        // values cannot overflow. The name size is checked first, which keeps `left - *nameSize`
        // from going negative.
        if (!nameSize || !fileSize || *nameSize <= 0 || *fileSize < 0 || *nameSize > left || *fileSize > left - *nameSize)
            throw FBXError::corrupt(QStringLiteral("cpio entry at %1").arg(at));
        // The stored size counts the terminating zero byte, which is left out here: the trailer's
        // ten characters are stored with size 11.
        const QString name = text(bytes.sliced(at + kHeaderLength, qsizetype(*nameSize) - 1));
        if (name == QLatin1String("TRAILER!!!"))
            break;
        members.push_back({name, bytes.sliced(at + kHeaderLength + qsizetype(*nameSize), qsizetype(*fileSize))});
        // Entries follow one another without padding. Each step is at least a header long, so the
        // loop always ends.
        at += kHeaderLength + qsizetype(*nameSize) + qsizetype(*fileSize);
    }
    return members;
}

// Resolves what can be known without running the scene: $HIP at the start, $OS, and frame tokens
// in the file name. A path that still holds another variable, or is neither absolute nor under
// $HIP, is `elsewhere` rather than `missing`, because its place is unknown.
HipScene::Reference::Status HipScene::status(const QString& raw, const QString& node, const QByteArray& hipFolder)
{
    using Status = Reference::Status;
    QString path = raw;
    path.replace(QLatin1String("${HIP}"), QLatin1String("$HIP"));
    const bool absolute = path.startsWith(u'/') && !path.startsWith(QLatin1String("//"));
    if (!path.startsWith(QLatin1String("$HIP/")) && !absolute)
        return Status::elsewhere;
    // Only the four characters of "$HIP" are dropped and the slash stays: with the folder /jobs/a,
    // "$HIP/tex/b.png" becomes "/jobs/a/tex/b.png".
    if (path.startsWith(QLatin1String("$HIP/")))
        path = pathText(hipFolder) + path.mid(4);
    const QString nodeName = node.split(u'/').last();
    path.replace(QLatin1String("${OS}"), nodeName);
    path.replace(QLatin1String("$OS"), nodeName);
    // With no variable left, the path names one file and a single lookup settles it. Past this
    // point the folder has to be listed.
    if (!path.contains(u'$'))
        return exists(nativePath(path)) ? Status::found : Status::missing;

    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash);
    if (folder.contains(u'$'))
        return Status::elsewhere;
    static const IcuRegex frameToken(QStringLiteral("\\$\\{?F[F0-9]*\\}?"));
    QString last = path.mid(slash + 1);
    // A private use character stands in for each frame token, so that escaping the name as literal
    // text leaves a mark that can still be found and replaced.
    const QChar placeholder(0xE000);
    QList<IcuRegex::Match> tokens = frameToken.allMatches(last);
    // Replacing from the last match backwards keeps the start offsets of the earlier matches
    // valid.
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token)
        last.replace(token->start, token->groups.front().size(), placeholder);
    if (last.contains(u'$'))
        return Status::elsewhere;
    QString expression = IcuRegex::escaped(last);
    // For example, "smoke.$F4.vdb" now matches "smoke.0012.vdb". The digits after F are not
    // enforced as a width, and one matching entry is enough for `found`.
    expression.replace(IcuRegex::escaped(QString(placeholder)), QStringLiteral("[0-9.-]+"));
    const IcuRegex names(QStringLiteral("^") + expression + QStringLiteral("$"));
    if (!names.isValid())
        return Status::elsewhere;
    // A folder that cannot be listed holds nothing.
    const DirectoryContents entries = directoryContents(folder.isEmpty() ? QStringLiteral("/") : folder);
    const bool any = std::any_of(entries.names.begin(), entries.names.end(),
                                 [&](const QString& name) { return names.matches(name); });
    return any ? Status::found : Status::missing;
}

// Cuts each parameter text into runs of path characters and applies the pattern to each run.
// `taken` spans all members, so a repeated path costs no further disk lookup.
std::vector<HipScene::Reference> HipScene::referencesIn(const std::vector<Member>& members, const QByteArray& hipFolder)
{
    std::vector<Reference> found;
    QSet<QString> taken;
    const IcuRegex& pattern = referencePattern();
    for (const Member& member : members) {
        if (!member.name.endsWith(QLatin1String(".parm")))
            continue;
        const QString node = member.name.chopped(5);
        const QString parameters = text(member.data);
        // Matches never cross a character outside the path class, so each
        // run of them is searched on its own, and overlong runs not at all.
        qsizetype at = 0;
        while (at < parameters.size()) {
            while (at < parameters.size() && !isPathCharacter(parameters[at]))
                ++at;
            qsizetype end = at;
            while (end < parameters.size() && isPathCharacter(parameters[end]))
                ++end;
            if (end - at > 0 && end - at <= kMostPathLength) {
                const QString run = parameters.mid(at, end - at);
                for (const IcuRegex::Match& match : pattern.allMatches(run)) {
                    const QString& raw = match.groups.front();
                    // A bare name such as "color.png" has no separator or variable to place it, so
                    // it is not taken as a reference.
                    if (!raw.contains(u'/') && !raw.contains(u'\\') && !raw.contains(u'$'))
                        continue;
                    if (taken.contains(raw))
                        continue;
                    taken.insert(raw);
                    found.push_back({raw, node, status(raw, node, hipFolder)});
                }
            }
            at = end;
        }
    }
    // Paths that compare as equal keep their archive order.
    std::stable_sort(found.begin(), found.end(), [](const Reference& first, const Reference& second) {
        return localizedStandardCompare(first.raw, second.raw) < 0;
    });
    return found;
}

HipScene HipScene::fromBytes(QByteArrayView bytes, const QByteArray& hipFolder)
{
    const std::vector<Member> members = readCpio(bytes);
    if (members.empty())
        throw FBXError::corrupt(QStringLiteral("not a Houdini scene"));
    HipScene scene;
    QHash<QString, QString> variables;
    for (const Member& member : members) {
        if (member.name == QLatin1String(".variables")) {
            for (const QString& line : lines(text(member.data))) {
                const qsizetype equals = line.indexOf(u'=');
                // Lines without a name before the sign or anything after it are skipped.
                if (equals <= 0 || equals == line.size() - 1)
                    continue;
                QString name = line.left(equals);
                // A line "set -g HIPFILE = '/jobs/a.hip'" is stored as HIPFILE with the value
                // /jobs/a.hip. Blanks go before quotes, since the quotes are reached only once
                // they are outermost. A later line for the same name replaces the earlier one.
                name.remove(QLatin1String("set -g"));
                name = trimmedOf(name, QStringLiteral(" \t"));
                const QString value = trimmedOf(trimmedOf(line.mid(equals + 1), QStringLiteral(" \t")), QStringLiteral("'"));
                variables.insert(name, value);
            }
        } else if (member.name == QLatin1String(".start")) {
            for (const QString& line : lines(text(member.data))) {
                const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
                if (words.size() >= 3 && words[0] == QLatin1String("frange")) {
                    const auto first = number(words[1]), last = number(words[2]);
                    // This check upholds the start ≤ end rule of `frameRange`; a reversed or
                    // unreadable range leaves the field as it was.
                    if (first && last && *first <= *last)
                        scene.frameRange = std::pair{*first, *last};
                } else if (words.size() >= 2 && words[0] == QLatin1String("fps")) {
                    scene.fps = number(words[1]);
                }
            }
        } else if (member.name.endsWith(QLatin1String(".init"))) {
            for (const QString& line : lines(text(member.data))) {
                if (line.startsWith(QLatin1String("type = "))) {
                    scene.nodes.push_back({member.name.chopped(5), line.mid(7)});
                    // Only the first type line counts, so a member yields at most one node, and
                    // none without such a line.
                    break;
                }
            }
        }
    }
    const auto variable = [&](const char* name) -> std::optional<QString> {
        const auto found = variables.constFind(QLatin1String(name));
        return found == variables.constEnd() ? std::nullopt : std::optional<QString>(*found);
    };
    scene.version = variable("_HIP_SAVEVERSION");
    scene.platform = variable("_HIP_SAVEPLATFORM");
    scene.savedAt = variable("_HIP_SAVETIME");
    scene.savedPath = variable("HIPFILE");
    std::stable_sort(scene.nodes.begin(), scene.nodes.end(),
                     [](const Node& first, const Node& second) { return first.path < second.path; });
    scene.references = referencesIn(members, hipFolder);
    return scene;
}

HipScene HipScene::read(const QUrl& url)
{
    QFile file;
    const QByteArray path = nativePath(url);
    switch (openRegularFile(file, path)) {
    case ContentOpen::opened:
        break;
    case ContentOpen::notRegular:
        throw PosixError(EINVAL, errorReason(EINVAL));
    case ContentOpen::failed: {
        // `errno` is saved at once, before building the message can change it.
        const int code = errno;
        throw PosixError(code, errorReason(code));
    }
    }
    // `file` and `copy` stay in scope until `fromBytes` returns, because the members it reads are
    // views into the content.
    QByteArray copy;
    const std::optional<QByteArrayView> content = mappedContent(file, copy);
    if (!content)
        throw PosixError(EIO, errorReason(EIO));
    const qsizetype slash = path.lastIndexOf('/');
    // A file directly under the root has its slash at 0, where `left` would give an empty folder,
    // so "/" is used instead.
    return fromBytes(*content, slash <= 0 ? QByteArray("/") : path.left(slash));
}

std::vector<HipScene::Node> HipScene::objects() const
{
    std::vector<Node> found;
    for (const Node& node : nodes) {
        const QStringList parts = node.path.split(u'/');
        // Exactly two parts: "obj/geo1" is kept, while "obj" and "obj/geo1/file1" are not.
        if (parts.size() == 2 && parts[0] == QLatin1String("obj"))
            found.push_back(node);
    }
    return found;
}

QStringList HipScene::renderers() const
{
    // Lower-cased types in a set make the tests below ignore case and look at each distinct type
    // once. Most tests compare prefixes, so a type with a suffix still counts, and a scene can
    // list several renderers.
    QSet<QString> types;
    for (const Node& node : nodes)
        types.insert(node.type.toLower());
    const auto any = [&](const auto& test) { return std::any_of(types.begin(), types.end(), test); };
    QStringList names;
    if (any([](const QString& type) { return type.startsWith(QLatin1String("redshift")) || type.startsWith(QLatin1String("rs")); }))
        names.append(QStringLiteral("Redshift"));
    if (any([](const QString& type) { return type.startsWith(QLatin1String("karma")) || type == QLatin1String("usdrender_rop"); }))
        names.append(QStringLiteral("Karma"));
    if (types.contains(QStringLiteral("ifd")))
        names.append(QStringLiteral("Mantra"));
    if (any([](const QString& type) { return type.startsWith(QLatin1String("arnold")); }))
        names.append(QStringLiteral("Arnold"));
    if (any([](const QString& type) { return type.startsWith(QLatin1String("octane")); }))
        names.append(QStringLiteral("Octane"));
    if (any([](const QString& type) { return type.startsWith(QLatin1String("vray")); }))
        names.append(QStringLiteral("V-Ray"));
    return names;
}

} // namespace tarnwick
