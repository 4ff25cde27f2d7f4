#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tarnwick {

class Defaults;

// The language the program runs in: English, French, German, or whatever the
// system prefers among those. The choice is kept as the one-element list
// "AppleLanguages" in the settings store (absent for `system`); the program
// reads it at start, so a change needs a restart, which `relaunch` does.
class AppLanguage : public RawValueMembers<AppLanguage> {
public:
    enum Value { system, en, fr, de };

    static constexpr std::array<Value, 4> allCases{system, en, fr, de};

    constexpr AppLanguage(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "System" localised; the languages in their own words.
    QString displayName() const;

    // Where the program's translation files ("tarnwick_fr.qm" ...) are:
    // share/tarnwick/translations beside the program's folder.
    static QString translationsFolder();
    // system and en, then fr and de when the folder has their file.
    static QList<AppLanguage> available(const QString& translationsFolder);

    // The stored choice: the first stored code, cut at "-", when it names
    // en, fr or de; system in every other case.
    static AppLanguage stored(const Defaults& defaults);
    // Stores the choice; system removes the key.
    void apply(Defaults& defaults) const;

    // The system's language preferences, most wanted first.
    static QStringList systemPreferredLanguages();
    // The code the program runs in for this choice: a language's own code;
    // for system, the first preference whose language is offered, else "en".
    QString resolvedCode(const QList<AppLanguage>& available, const QStringList& preferences) const;

    // The code the program started in; only the first call remembers.
    static void rememberLaunchLanguage(const QString& code);
    static QString launchLanguage();

    // Starts a shell that waits, checking every 0.1 s, until the process
    // `pid` is gone and then runs `program`; if it still lives after
    // `checks` checks, it starts nothing, so no second instance writes the
    // same settings. Values reach the shell only as positional parameters;
    // its streams are the null device. The shell's process id; none when it
    // could not be started.
    static std::optional<qint64> startRelaunch(qint64 pid, const QString& program, int checks = 600);
    // startRelaunch for this process and program, then quits the program
    // when the shell started; keeps running (the language changes at the
    // next start) when it did not. Main thread.
    static void relaunch();

private:
    Value value_;
};

template <>
struct RawValueTable<AppLanguage> {
    static constexpr std::array<RawValue<AppLanguage>, 4> entries{{
        {AppLanguage::system, "system"},
        {AppLanguage::en, "en"},
        {AppLanguage::fr, "fr"},
        {AppLanguage::de, "de"},
    }};
};

} // namespace tarnwick
