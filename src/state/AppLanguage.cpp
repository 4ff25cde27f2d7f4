/*
 * Chooses the program's language and restarts the program to change it. A choice is written to the
 * settings by apply and read back by stored; resolvedCode turns it into a language code, going
 * through the system's preferences when no language was picked. relaunch hands the restart to a
 * detached shell, which waits for this process to end before it runs the program again.
 */
#include "state/AppLanguage.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>

#include <optional>

namespace tarnwick {

namespace {

const QString kLanguagesKey = QStringLiteral("AppleLanguages");

// "fr-CA" and "fr_CA" are French.
QString languageOf(const QString& code)
{
    const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return cut < 0 ? code : code.first(cut);
}

// A static inside the function is made at first use, so it does not depend on the order in which
// other statics are set up. It is empty until rememberLaunchLanguage fills it.
std::optional<QString>& rememberedLaunchLanguage()
{
    static std::optional<QString> code;
    return code;
}

// Waits for the old process at most `checks` tenths of a second; runs the
// program only when it is gone, so two instances never share the settings.
constexpr const char* kRelaunchScript =
    "i=0; while kill -0 \"$1\" 2>/dev/null && [ $i -lt \"$3\" ]; do i=$((i+1)); sleep 0.1; done; "
    "kill -0 \"$1\" 2>/dev/null && exit 0; exec \"$2\"";

} // namespace

QString AppLanguage::displayName() const
{
    // There is no default case: a value added to the enum needs its case here, since running on to
    // Q_UNREACHABLE is undefined behaviour.
    switch (value_) {
    case system: return localized(QStringLiteral("System"));
    case en: return QStringLiteral("English");
    case fr: return QStringLiteral("Français");
    case de: return QStringLiteral("Deutsch");
    }
    Q_UNREACHABLE();
}

QString AppLanguage::translationsFolder()
{
    // cleanPath removes the ".." from the text alone: a program in /opt/app/bin gives
    // /opt/app/share/tarnwick/translations.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tarnwick/translations"));
}

QList<AppLanguage> AppLanguage::available(const QString& translationsFolder)
{
    // These two are offered without looking for a file; resolvedCode also ends at "en" when
    // nothing matches.
    QList<AppLanguage> languages{system, en};
    for (const AppLanguage language : {fr, de}) {
        if (QFileInfo::exists(translationsFolder + QStringLiteral("/tarnwick_") + language.rawValue()
                              + QStringLiteral(".qm")))
            languages.append(language);
    }
    return languages;
}

AppLanguage AppLanguage::stored(const Defaults& defaults)
{
    const std::optional<QVariantList> codes = defaults.list(kLanguagesKey);
    // The stored list can hold values of other types, so the first one is checked before it is
    // read as text.
    if (!codes || codes->isEmpty() || codes->first().typeId() != QMetaType::QString)
        return system;
    // A stored "de-AT" is cut to "de" and gives German.
    const std::optional<AppLanguage> language = fromRawValue(languageOf(codes->first().toString()));
    return language && *language != system ? *language : AppLanguage(system);
}

void AppLanguage::apply(Defaults& defaults) const
{
    // Without the key, stored finds no list and answers system, so the two methods agree.
    if (value_ == system)
        defaults.remove(kLanguagesKey);
    else
        defaults.set(kLanguagesKey, QVariantList{rawValue()});
}

QStringList AppLanguage::systemPreferredLanguages()
{
    return QLocale::system().uiLanguages();
}

QString AppLanguage::resolvedCode(const QList<AppLanguage>& available, const QStringList& preferences) const
{
    if (value_ != system)
        return rawValue();
    // The preferences form the outer loop, so their order decides and not that of the offered
    // languages. With it-IT, de-DE, fr-FR and both fr and de offered, Italian finds nothing and
    // German wins, although fr stands first in the offer.
    for (const QString& preference : preferences) {
        const QString language = languageOf(preference);
        for (const AppLanguage offered : available) {
            if (offered != system && offered.rawValue() == language)
                return language;
        }
    }
    return QStringLiteral("en");
}

void AppLanguage::rememberLaunchLanguage(const QString& code)
{
    // Later calls are ignored, so a choice made while the program runs does not change what it
    // started in.
    if (!rememberedLaunchLanguage())
        rememberedLaunchLanguage() = code;
}

QString AppLanguage::launchLanguage()
{
    return rememberedLaunchLanguage().value_or(
        AppLanguage(system).resolvedCode(available(translationsFolder()), systemPreferredLanguages()));
}

std::optional<qint64> AppLanguage::startRelaunch(qint64 pid, const QString& program, int checks)
{
    // Detached, unlike the runs of ProcessRunner: the shell must outlive us.
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    // After the script, "sh" fills $0, which makes the process id $1, the program $2 and the
    // number of checks $3, as the script reads them. The default of 600 checks waits about 60 s.
    shell.setArguments({QStringLiteral("-c"), QString::fromLatin1(kRelaunchScript), QStringLiteral("sh"),
                        QString::number(pid), program, QString::number(checks)});
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    qint64 shellPid = 0;
    if (!shell.startDetached(&shellPid))
        return std::nullopt;
    return shellPid;
}

void AppLanguage::relaunch()
{
    // The shell waits for this process to end, so quitting is what lets the new instance start.
    if (startRelaunch(QCoreApplication::applicationPid(), QCoreApplication::applicationFilePath()))
        QCoreApplication::quit();
}

} // namespace tarnwick
