#include "platform/files/ContentTypes.h"

#include "platform/store/XdgFolders.h"

#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace tarnwick {
namespace {

constexpr std::array kPresentationTypes{
    QLatin1StringView("application/vnd.ms-powerpoint"),
    QLatin1StringView("application/vnd.ms-powerpoint.presentation.macroEnabled.12"),
    QLatin1StringView("application/vnd.ms-powerpoint.slideshow.macroEnabled.12"),
    QLatin1StringView("application/vnd.ms-powerpoint.template.macroEnabled.12"),
    QLatin1StringView("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
    QLatin1StringView("application/vnd.openxmlformats-officedocument.presentationml.slideshow"),
    QLatin1StringView("application/vnd.openxmlformats-officedocument.presentationml.template"),
    QLatin1StringView("application/vnd.apple.keynote"),
    QLatin1StringView("application/vnd.oasis.opendocument.presentation"),
    QLatin1StringView("application/vnd.oasis.opendocument.presentation-template"),
    QLatin1StringView("application/vnd.oasis.opendocument.presentation-flat-xml"),
    QLatin1StringView("application/vnd.sun.xml.impress"),
    QLatin1StringView("application/vnd.sun.xml.impress.template"),
};

std::optional<ContentType> contentType(const QMimeType& type)
{
    if (!type.isValid() || type.isDefault())
        return std::nullopt;
    // The type and everything it inherits, asked once: each question to the
    // database waits for every other thread's.
    QStringList lineage = type.allAncestors();
    lineage.prepend(type.name());
    const auto any = [&](auto&& test) { return std::any_of(lineage.cbegin(), lineage.cend(), test); };

    ContentType result;
    result.identifier = type.name();
    result.isImage = any([](const QString& name) { return name.startsWith(u"image/"); });
    result.isMovie = any([](const QString& name) { return name.startsWith(u"video/"); });
    result.isPDF = lineage.contains(u"application/pdf");
    result.isPresentation = any([](const QString& name) {
        return std::find(kPresentationTypes.cbegin(), kPresentationTypes.cend(), name)
            != kPresentationTypes.cend();
    });
    return result;
}

std::optional<ContentType> askDatabase(const QString& fileName)
{
    return contentType(QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension));
}

// The shapes of the database's file-name patterns, read once from the glob
// lists the database is built from. Most patterns are "*." and a plain
// extension: a name matched only by those gets the type of its longest such
// extension, whatever comes before it, so the answer can be shared. Every
// other pattern ("Makefile", "README*", "*.so.[0-9]*", "*~") may tell names
// with one extension apart; names they might match are asked one by one.
class GlobShapes {
public:
    static const GlobShapes& shared()
    {
        static const GlobShapes shapes;
        return shapes;
    }

    // The name's last extension, with its dot, when it alone decides the
    // name's type: no other pattern may match the name and no plain
    // extension of more dots ends in it (see endsLongerExtension). None
    // when the name must go the long way (sharedKey).
    std::optional<QStringView> lastExtension(QStringView fileName) const
    {
        const qsizetype dot = fileName.lastIndexOf(u'.');
        if (!known_ || dot <= 0 || mayMatchOther(fileName))
            return std::nullopt;
        return fileName.sliced(dot);
    }

    // Whether a plain extension of more than one dot ends in `extension`
    // (".gz" for ".tar.gz"), so that the dots before it count.
    bool endsLongerExtension(QStringView extension) const
    {
        return longerEndings_.contains(extension.toString().toLower());
    }

    // The extension, with its dot, that decides the name's type; none when
    // no pattern can match; an empty text when the name must be asked alone.
    std::optional<QString> sharedKey(const QString& fileName) const
    {
        if (!known_ || (mayMatchOther(fileName) && wholeNames_.match(fileName).hasMatch()))
            return QString();
        // An extension never starts the name: ".jpg" has none.
        qsizetype dot = fileName.size();
        std::optional<QString> longest;
        for (qsizetype dots = 0; dots < mostDots_; ++dots) {
            dot = fileName.lastIndexOf(u'.', dot - 1);
            if (dot <= 0)
                break;
            const QString suffix = fileName.sliced(dot);
            if (caseSensitive_.contains(suffix) || caseInsensitive_.contains(suffix.toLower()))
                longest = suffix;
        }
        return longest;
    }

private:
    // What a name must hold for one of the other patterns to match it: its
    // literal runs, the first at the start unless the pattern starts with a
    // wildcard, the last at the end unless it ends with one, all of them in
    // the name. Most names hold none of them, and are told so without the
    // expression of every pattern being run over them.
    struct Anchors {
        QString start;
        QString end;
        QStringList inside;
        QString lastCharacters; // what the name may end in, folded; empty: anything
        // The literal a closing bracket expression follows, which then ends
        // the name but for its last character: "." for "*.[1-9]".
        QString beforeLastCharacter;
    };

    // The characters the last one of a pattern's matches can be, case
    // folded: its last literal, or the members of a closing bracket
    // expression; empty when it ends in a wildcard or a negated expression.
    static QString lastCharactersOf(const QString& pattern)
    {
        if (pattern.endsWith(u'*') || pattern.endsWith(u'?'))
            return QString();
        if (!pattern.endsWith(u']'))
            return pattern.right(1).toCaseFolded();
        const qsizetype open = pattern.lastIndexOf(u'[');
        if (open < 0 || open + 2 >= pattern.size())
            return QString();
        const QStringView members = QStringView(pattern).sliced(open + 1, pattern.size() - open - 2);
        if (members.front() == u'!' || members.front() == u'^')
            return QString();
        QString characters;
        for (qsizetype at = 0; at < members.size(); ++at) {
            if (at + 2 < members.size() && members[at + 1] == u'-') {
                for (char16_t member = members[at].unicode(); member <= members[at + 2].unicode(); ++member)
                    characters.append(QChar(member));
                at += 2;
            } else {
                characters.append(members[at]);
            }
        }
        return characters.toCaseFolded();
    }

    static Anchors anchorsOf(const QString& pattern)
    {
        static const QRegularExpression wildcards(QStringLiteral("\\*|\\?|\\[[^\\]]*\\]"));
        Anchors anchors;
        const QStringList runs = pattern.toLower().split(wildcards);
        // n wildcards leave n + 1 runs, empty where wildcards meet the ends.
        anchors.start = runs.first();
        anchors.end = runs.size() > 1 ? runs.last() : QString();
        anchors.lastCharacters = lastCharactersOf(pattern);
        if (runs.size() > 1 && runs.last().isEmpty() && pattern.endsWith(u']') && !anchors.lastCharacters.isEmpty())
            anchors.beforeLastCharacter = runs[runs.size() - 2];
        for (qsizetype at = 1; at + 1 < runs.size(); ++at) {
            if (!runs[at].isEmpty())
                anchors.inside.append(runs[at]);
        }
        return anchors;
    }

    bool mayMatchOther(QStringView name) const
    {
        const auto mayMatch = [&](std::size_t at) {
            const Anchors& anchors = anchors_[at];
            if (!anchors.lastCharacters.isEmpty()
                && (name.isEmpty() || !anchors.lastCharacters.contains(name.back().toCaseFolded())))
                return false;
            if (!name.startsWith(anchors.start, Qt::CaseInsensitive)
                || !name.endsWith(anchors.end, Qt::CaseInsensitive)
                || (!anchors.beforeLastCharacter.isEmpty()
                    && !name.first(name.size() - 1).endsWith(anchors.beforeLastCharacter, Qt::CaseInsensitive)))
                return false;
            return std::all_of(anchors.inside.cbegin(), anchors.inside.cend(), [&](const QString& run) {
                return name.contains(run, Qt::CaseInsensitive);
            });
        };
        if (std::any_of(endingAnywhere_.cbegin(), endingAnywhere_.cend(), mayMatch))
            return true;
        if (name.isEmpty())
            return false;
        // Only the patterns that can end in the name's last character.
        const char16_t last = name.back().toCaseFolded().unicode();
        const std::vector<std::size_t>& ending =
            last < byLastCharacter_.size() ? byLastCharacter_[last] : endingBeyondAscii_;
        return std::any_of(ending.cbegin(), ending.cend(), mayMatch);
    }

    // Files the pattern of anchors_[at] under the characters it can end in.
    void fileByLastCharacter(std::size_t at)
    {
        const QString& characters = anchors_[at].lastCharacters;
        if (characters.isEmpty()) {
            endingAnywhere_.push_back(at);
            return;
        }
        for (const QChar character : characters) {
            std::vector<std::size_t>& ending = character.unicode() < byLastCharacter_.size()
                ? byLastCharacter_[character.unicode()]
                : endingBeyondAscii_;
            if (ending.empty() || ending.back() != at)
                ending.push_back(at);
        }
    }

    GlobShapes()
    {
        // Every pattern of every data folder counts, also those a folder of
        // higher priority withdraws: a pattern too many only makes the shared
        // answers finer, never wrong.
        QStringList others;
        for (const QString& dataFolder : QStringList{XdgFolders::dataHome()} + XdgFolders::dataDirs()) {
            const QString list = dataFolder + QStringLiteral("/mime/globs2");
            QFile file(list);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            known_ = true;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith(u'#'))
                    continue;
                const QStringList fields = line.split(u':');
                if (fields.size() < 3)
                    continue;
                addPattern(fields[2], fields.size() > 3 && fields[3].split(u',').contains(u"cs"),
                           others);
            }
        }
        QStringList expressions;
        for (const QString& pattern : others) {
            expressions.append(QRegularExpression::wildcardToRegularExpression(pattern));
            anchors_.push_back(anchorsOf(pattern));
            fileByLastCharacter(anchors_.size() - 1);
        }
        if (!expressions.isEmpty()) {
            wholeNames_ = QRegularExpression(expressions.join(u'|'),
                                             QRegularExpression::CaseInsensitiveOption);
            wholeNames_.optimize();
        }
    }

    void addPattern(const QString& pattern, bool caseSensitive, QStringList& others)
    {
        static const QRegularExpression wildcard(QStringLiteral("[*?\\[]"));
        if (pattern == u"__NOGLOBS__")
            return;
        const QString extension = pattern.mid(1);
        if (!pattern.startsWith(u"*.") || extension.contains(wildcard)) {
            others.append(pattern);
            return;
        }
        if (caseSensitive)
            caseSensitive_.insert(extension);
        else
            caseInsensitive_.insert(extension.toLower());
        mostDots_ = std::max(mostDots_, extension.count(u'.'));
        if (extension.count(u'.') > 1)
            longerEndings_.insert(extension.sliced(extension.lastIndexOf(u'.')).toLower());
    }

    bool known_ = false;
    QSet<QString> caseSensitive_;
    QSet<QString> caseInsensitive_;
    qsizetype mostDots_ = 0; // in the longest plain extension: 2 for ".tar.gz"
    QSet<QString> longerEndings_; // the last extensions of those of more dots, folded
    QRegularExpression wholeNames_{QStringLiteral("(?!)")};
    std::vector<Anchors> anchors_; // of each pattern in wholeNames_
    // Positions in anchors_ of the patterns that may end in anything, in
    // each ASCII character (case folded), and in others.
    std::vector<std::size_t> endingAnywhere_;
    std::array<std::vector<std::size_t>, 128> byLastCharacter_;
    std::vector<std::size_t> endingBeyondAscii_;
};

} // namespace

ContentType ContentType::folder()
{
    return ContentType{QStringLiteral("inode/directory")};
}


std::optional<QString> ContentType::localizedDescription() const
{
    const QString comment = QMimeDatabase().mimeTypeForName(identifier).comment();
    if (comment.isEmpty())
        return std::nullopt;
    return comment;
}

std::optional<ContentType> ContentTypes::forFileName(const QString& fileName)
{
    // Most names of a listing end in one of a few extensions: those are
    // answered from the extension as it stands, found without making a
    // text of it.
    const GlobShapes& shapes = GlobShapes::shared();
    const std::optional<QStringView> last = shapes.lastExtension(fileName);
    if (last) {
        std::lock_guard lock(mutex_);
        if (const auto known = byLastExtension_.find(std::u16string_view(last->utf16(), size_t(last->size())));
            known != byLastExtension_.end())
            return known->second;
    }
    std::optional<ContentType> type = sharedType(fileName);
    if (last && !shapes.endsLongerExtension(*last)) {
        std::lock_guard lock(mutex_);
        byLastExtension_.emplace(std::u16string(last->utf16(), size_t(last->size())), type);
    }
    return type;
}

std::optional<ContentType> ContentTypes::forExtension(const QString& ext)
{
    if (ext.isEmpty())
        return std::nullopt;
    return forFileName(QStringLiteral("x.") + ext);
}

std::optional<ContentType> ContentTypes::sharedType(const QString& fileName)
{
    const std::optional<QString> key = GlobShapes::shared().sharedKey(fileName);
    if (!key)
        return std::nullopt;
    if (key->isEmpty())
        return askDatabase(fileName);
    {
        std::lock_guard lock(mutex_);
        if (const auto known = bySuffix_.constFind(*key); known != bySuffix_.cend())
            return *known;
    }
    // Asked unlocked: two workers may ask for the same extension at once and
    // get the same answer.
    std::optional<ContentType> type = askDatabase(fileName);
    std::lock_guard lock(mutex_);
    bySuffix_.insert(*key, type);
    return type;
}

} // namespace tarnwick
