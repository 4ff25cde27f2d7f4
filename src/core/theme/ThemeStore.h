#pragma once

#include "core/theme/ThemeSpec.h"
#include "platform/Error.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

class Defaults;

// The theme the program is drawn in, the user's own themes and the user's
// edits of built-in themes. The last two live in "themes.json" (an array of
// theme objects, pretty-printed with sorted keys, written whole and
// atomically); the chosen theme's id in the setting `currentThemeID`.
//
// Loading keeps every theme it can read and drops retired built-ins; a file
// that reads but does not parse, or holds bad elements, is copied aside as
// "themes.json.broken-<date>" just before the next write replaces it. A
// file that exists but cannot be read is never replaced: nothing more is
// saved this session. Every changing operation rewrites the file at once;
// when that fails it finishes its change in memory and then throws
// ThemeStore::SaveError, whose sentence the theme editor shows.
//
// Main thread only. Announces a newly selected theme through
// ThemeNotifier::didChange.
class ThemeStore : public QObject {
    Q_OBJECT
public:
    class SaveError : public Error {
    public:
        using Error::Error;
    };

    // Themes that were built in once; stored copies of them are dropped.
    static const QStringList retiredIDs;

    // The process's store: the standard Defaults and the application-data folder.
    static ThemeStore& shared();

    // Loads at once from <supportFolder>/Tarnwick/themes.json, or from the
    // application-data folder when no folder is given. Never fails.
    explicit ThemeStore(Defaults& defaults, const std::optional<QString>& supportFolder = std::nullopt,
                        QObject* parent = nullptr);

    const ThemeSpec& current() const { return current_; }
    const QList<ThemeSpec>& custom() const { return custom_; }
    const QMap<QString, ThemeSpec>& overrides() const { return overrides_; }
    const QString& filePath() const { return filePath_; }

    // Memory only; the file is written by the operations below.
    void setCustom(const QList<ThemeSpec>& themes);
    void setOverrides(const QMap<QString, ThemeSpec>& themes);

    // The six built-ins, each replaced by its override when there is one.
    QList<ThemeSpec> builtIns() const;
    // The built-ins followed by the custom themes; the first of an id counts.
    QList<ThemeSpec> themes() const;
    bool isOverridden(const QString& id) const { return overrides_.contains(id); }
    static bool isBuiltInID(const QString& id);

    // Makes the theme current, stores its id and announces the change.
    void select(const ThemeSpec& theme);
    // Makes the theme current for the moment, storing nothing: the theme
    // editor's live preview of a draft. Only currentChanged is emitted, when
    // the theme differs; the editor announces the change itself.
    void preview(const ThemeSpec& theme) { setCurrent(theme); }
    // Stores an override (built-in id) or a custom theme, writes, and
    // re-selects it when it is current.
    void save(const ThemeSpec& theme);
    // Drops the edits of a built-in theme; nothing happens without any.
    void resetOverride(const QString& id);
    // Deletes a custom theme; a built-in id resets its override instead.
    // Deleting the stored choice selects Graphite; deleting a theme that is
    // only previewed puts the stored choice back.
    void remove(const QString& id);

Q_SIGNALS:
    void currentChanged();
    void customChanged();
    void overridesChanged();

private:
    void load();
    // The theme the stored id names, when it is listed.
    std::optional<ThemeSpec> savedChoice() const;
    void chooseSaved();
    void setCurrent(const ThemeSpec& theme);
    void write();
    void keepBrokenFile();
    // Runs a write and then `finish`, which completes the operation in
    // memory whatever the write did; a failed write is thrown afterwards.
    template <typename Finish>
    void writeThen(Finish&& finish);

    Defaults& defaults_;
    QString filePath_;
    ThemeSpec current_;
    QList<ThemeSpec> custom_;
    QMap<QString, ThemeSpec> overrides_;
    bool needsBrokenBackup_ = false;
    // Set when the file exists but could not be read: it is never replaced.
    std::optional<QString> unreadable_;
    bool toldUnreadable_ = false;
};

} // namespace tarnwick
