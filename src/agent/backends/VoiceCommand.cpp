/*
 * Holds the settings and text rules around voice commands: where speech models lie, which vision
 * model and language apply, and how a raw transcript is cleaned. The choosing functions take the
 * settings, language list and model list as arguments, so their answers depend only on those.
 * languageSetting() may answer "auto", which resolvedLanguage() then turns into a real language.
 */
#include "agent/backends/VoiceCommand.h"

#include "llm/clients/OllamaClient.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"

#include <QLocale>
#include <QRegularExpression>

namespace tarnwick::VoiceCommand {
namespace {

bool anyBeginsWith(const QStringList& languages, QStringView prefix)
{
    return std::ranges::any_of(languages, [&](const QString& language) { return language.startsWith(prefix); });
}

// Must stay lower case, since they are searched for in a lower-cased transcript.
const QStringList kNoisePhrases{"продолжение следует", "субтитры", "спасибо за просмотр", "редактор субтитров",
                                "thanks for watching", "thank you for watching", "subtitles by"};

} // namespace

QUrl whisperFolder()
{
    return fileURL(AppFolders::applicationDataPath() + QStringLiteral("/whisper"));
}

std::optional<QUrl> installedWhisperModel(const QString& name, const QUrl& folder)
{
    const QByteArray folderPath = nativePath(folder);
    // The slash is added only when missing, so "/m" and "/m/" lead to the same file.
    const QUrl candidate = fileURL(folderPath + (folderPath.endsWith('/') ? "" : "/") + nativePath(name));
    const std::optional<EntryStatus> target = targetStatus(nativePath(candidate));
    // A file of 1000000 or less counts as not installed.
    if (target && target->size > 1000000)
        return candidate;
    return std::nullopt;
}

QString visionModelName(const Defaults& defaults, bool small, const std::optional<QStringList>& installed)
{
    const QString stored = trimmedOfSpacesAndTabs(defaults.text(QString::fromLatin1(kModelKey)).value_or(QString()));
    if (!stored.isEmpty())
        return stored;
    const QString preferred = QString::fromLatin1(small ? kSmallModel : kLargeModel);
    // Without a list from the server the preference stands. With one, the large model is tried
    // first, even if `small` is set; if neither is there, the preferred name is returned all the
    // same.
    if (installed && !OllamaClient::isInstalled(preferred, *installed)) {
        for (const char* model : {kLargeModel, kSmallModel}) {
            if (OllamaClient::isInstalled(QString::fromLatin1(model), *installed))
                return QString::fromLatin1(model);
        }
    }
    return preferred;
}

QStringList preferredLanguages()
{
    return QLocale::system().uiLanguages();
}

QString languageSetting(const Defaults& defaults, const QStringList& preferred)
{
    const std::optional<QString> stored = defaults.text(QString::fromLatin1(kLanguageKey));
    // Any other stored value is ignored and the default below applies.
    if (stored && QStringList({"auto", "ru-RU", "en-US", "cs-CZ"}).contains(*stored))
        return *stored;
    return anyBeginsWith(preferred, u"ru") ? QStringLiteral("ru-RU") : QStringLiteral("en-US");
}

QString resolvedLanguage(const QString& setting, const QStringList& preferred)
{
    if (setting != u"auto")
        return setting;
    // Russian is tested before Czech whatever the order of the list: cs-CZ, ru-RU gives ru-RU.
    if (anyBeginsWith(preferred, u"ru"))
        return QStringLiteral("ru-RU");
    if (anyBeginsWith(preferred, u"cs"))
        return QStringLiteral("cs-CZ");
    return QStringLiteral("en-US");
}

std::optional<QString> cleanTranscript(const QString& transcript)
{
    // Matches stretches in square brackets, round brackets or asterisks, such as "[music]"; nested
    // ones are not matched as a whole.
    static const IcuRegex marks(QStringLiteral(R"(\[[^\]]*\]|\([^)]*\)|\*[^*]*\*)"));
    QString unmarked;
    qsizetype from = 0;
    // Each search runs on the rest of the text, so match->start counts from `from`. In "Hi [noise]
    // there" it is 3 and the mark is 7 long: "Hi " is kept and `from` becomes 10.
    while (const std::optional<IcuRegex::Match> match = marks.firstMatch(transcript.mid(from))) {
        unmarked += transcript.mid(from, match->start) + u' ';
        from += match->start + std::max<qsizetype>(match->groups.first().size(), 1);
    }
    unmarked += transcript.mid(from);
    // Collapses the spaces put in for the marks. A transcript of nothing but marks ends as an
    // empty string, not as nullopt.
    const QString result = unmarked.split(QRegularExpression(QStringLiteral(R"(\s+)")), Qt::SkipEmptyParts)
                               .join(u' ');
    const QString lower = result.toLower();
    const bool noise = std::ranges::any_of(kNoisePhrases, [&](const QString& phrase) { return lower.contains(phrase); });
    // The length limit keeps real speech that happens to contain a phrase: "Thanks for watching"
    // alone is dropped, 80 characters or more are kept.
    if (noise && result.size() < 80)
        return std::nullopt;
    return result;
}

} // namespace tarnwick::VoiceCommand
