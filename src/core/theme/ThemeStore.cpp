/*
 * Keeps the user's themes in a JSON file and tracks which theme is current. Loading sorts the
 * entries by id into edits of built-ins and the user's own themes, then restores the saved choice.
 * Saving, resetting and removing change the lists in memory first, signal that, write the whole
 * file and then settle the current theme. The file holds the themes, while the chosen id lives in
 * the defaults. A file that could not be read is not overwritten in the session, and one with
 * broken parts is copied aside before a write replaces it.
 */
#include "core/theme/ThemeStore.h"

#include "core/theme/Lossy.h"
#include "core/theme/ThemeDecodeError.h"
#include "core/theme/ThemeNotifier.h"
#include "platform/PosixError.h"
#include "platform/files/CopyFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"
#include "platform/store/JsonFile.h"
#include "platform/text/Localization.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUuid>

#include <exception>

namespace tarnwick {
namespace {

Q_LOGGING_CATEGORY(lcThemes, "tarnwick.themes")

const QString kCurrentThemeKey = QStringLiteral("currentThemeID");
const QString kBrokenMarker = QStringLiteral(".broken-");

// Saved choices of retired built-ins that live on under another id.
QString successorID(const QString& id)
{
    // Applied when the saved choice is read, not to the stored text itself, which keeps the old id
    // until the next select().
    if (id == u"mono" || id == u"flat")
        return QStringLiteral("mono-flat");
    if (id == u"noir")
        return QStringLiteral("digicoral");
    return id;
}

ThemePalette olderInstrumentDark()
{
    // migrate() compares the whole palette with this one, so a changed value here would leave
    // stored palettes of that look unconverted.
    ThemePalette palette;
    palette.sidebar = 0x0E0E0E;
    palette.chrome = 0x121212;
    palette.base = 0x161616;
    palette.pane = 0x1B1B1B;
    palette.elevated = 0x242424;
    palette.stroke = 0x2E2E2E;
    palette.text = 0xF2F1ED;
    palette.textDim = 0x8C8A85;
    palette.rowHover = 0x202020;
    return palette;
}

// Stored edits of built-ins made before their definitions changed.
void migrate(ThemeSpec& theme)
{
    if (theme.id == u"bauhaus") {
        theme.flat = false;
        // Replaces the stroke only where it still holds the older stock value, so a stroke the
        // user picked stays. Running again on a converted theme changes nothing.
        if (theme.dark.stroke == 0xE8E4DA)
            theme.dark.stroke = 0x3A3833;
        if (theme.light.stroke == 0x141414)
            theme.light.stroke = 0xD3CDBF;
    } else if (theme.id == u"instrument" && theme.dark == olderInstrumentDark()) {
        theme.dark = ThemeSpec::builtIn(theme.id)->dark;
    }
}

ThemeSpec decodeTheme(const QJsonValue& json)
{
    if (!json.isObject())
        throw ThemeDecodeError(QString(), localized(QStringLiteral("not a theme object")));
    return ThemeSpec::fromJson(json.toObject());
}

QString folderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

} // namespace

const QStringList ThemeStore::retiredIDs{QStringLiteral("midnight"), QStringLiteral("warm"), QStringLiteral("mono"),
                                         QStringLiteral("grotesk"), QStringLiteral("flat"), QStringLiteral("noir")};

ThemeStore& ThemeStore::shared()
{
    static ThemeStore store(Defaults::standard());
    return store;
}

ThemeStore::ThemeStore(Defaults& defaults, const std::optional<QString>& supportFolder, QObject* parent)
    : QObject(parent), defaults_(defaults), current_(ThemeSpec::graphite())
{
    const QString folder = supportFolder ? *supportFolder + QStringLiteral("/Tarnwick") : AppFolders::applicationData();
    // A folder that cannot be made shows up when the file is read or written.
    QDir().mkpath(folder);
    filePath_ = folder + QStringLiteral("/themes.json");
    load();
}

bool ThemeStore::isBuiltInID(const QString& id) { return ThemeSpec::builtIn(id) != nullptr; }

void ThemeStore::load()
{
    const JsonFile::Contents contents = JsonFile(filePath_, kBrokenMarker).read();
    if (contents.state == JsonFile::Contents::State::unreadable) {
        // Setting this stops write() from touching the file. The three-argument arg() fills all
        // places in one pass, so a percent sign in a path is not taken for a place.
        unreadable_ = localized(QStringLiteral("Your themes are not saved in this session, because “%1” in %2 "
                                               "could not be read (%3) and is kept as it is."))
                          .arg(QFileInfo(filePath_).fileName(), folderOf(filePath_), contents.problem);
        qCWarning(lcThemes) << *unreadable_;
    } else if (contents.state == JsonFile::Contents::State::read) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(contents.data, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
            needsBrokenBackup_ = true;
        } else {
            for (const QJsonValue& element : document.array()) {
                Lossy<ThemeSpec> lossy = Lossy<ThemeSpec>::decode(element, decodeTheme);
                if (!lossy.value) {
                    // One bad entry does not cost the others. It is missing from the next write,
                    // though, so the original file has to be kept first.
                    needsBrokenBackup_ = true;
                    continue;
                }
                ThemeSpec& theme = *lossy.value;
                if (retiredIDs.contains(theme.id))
                    continue;
                if (const ThemeSpec* const builtIn = ThemeSpec::builtIn(theme.id)) {
                    // The id alone decides; the stored flag is overwritten either way. Of two
                    // entries with one built-in id the later wins, while repeated ids among the
                    // user's own themes all stay.
                    theme.isBuiltIn = true;
                    migrate(theme);
                    theme.folderSaturation = builtIn->folderSaturation;
                    overrides_.insert(theme.id, theme);
                } else {
                    theme.isBuiltIn = false;
                    custom_.append(theme);
                }
            }
        }
    }
    chooseSaved();
}

std::optional<ThemeSpec> ThemeStore::savedChoice() const
{
    const std::optional<QString> saved = defaults_.text(kCurrentThemeKey);
    if (!saved)
        return std::nullopt;
    const QString id = successorID(*saved);
    // Built-ins come first and carry their edits, so the edited version of a chosen built-in is
    // returned. An id found nowhere gives no choice.
    for (const ThemeSpec& theme : themes()) {
        if (theme.id == id)
            return theme;
    }
    return std::nullopt;
}

void ThemeStore::chooseSaved()
{
    if (const std::optional<ThemeSpec> saved = savedChoice())
        current_ = *saved;
}

void ThemeStore::setCurrent(const ThemeSpec& theme)
{
    // An equal theme sends no signal. The member changes before the signal, so handlers already
    // read the new value; setCustom() and setOverrides() keep the same order.
    if (current_ == theme)
        return;
    current_ = theme;
    Q_EMIT currentChanged();
}

void ThemeStore::setCustom(const QList<ThemeSpec>& themes)
{
    if (custom_ == themes)
        return;
    custom_ = themes;
    Q_EMIT customChanged();
}

void ThemeStore::setOverrides(const QMap<QString, ThemeSpec>& themes)
{
    if (overrides_ == themes)
        return;
    overrides_ = themes;
    Q_EMIT overridesChanged();
}

QList<ThemeSpec> ThemeStore::builtIns() const
{
    QList<ThemeSpec> result;
    for (const ThemeSpec& theme : ThemeSpec::builtIns())
        result.append(overrides_.value(theme.id, theme));
    return result;
}

QList<ThemeSpec> ThemeStore::themes() const { return builtIns() + custom_; }

void ThemeStore::select(const ThemeSpec& theme)
{
    // Unlike setCurrent() alone, this stores the id and tells the notifier even when the theme
    // equals the current one.
    setCurrent(theme);
    defaults_.set(kCurrentThemeKey, theme.id);
    Q_EMIT ThemeNotifier::shared().didChange();
}

template <typename Finish>
void ThemeStore::writeThen(Finish&& finish)
{
    // Holds back a failed write until finish() has run, so the current theme matches the changed
    // lists and the caller still gets the error. The change in memory is not rolled back.
    std::exception_ptr failure;
    try {
        write();
    } catch (const Error&) {
        failure = std::current_exception();
    }
    finish();
    if (failure)
        std::rethrow_exception(failure);
}

void ThemeStore::save(const ThemeSpec& theme)
{
    if (isBuiltInID(theme.id)) {
        QMap<QString, ThemeSpec> overrides = overrides_;
        overrides.insert(theme.id, theme);
        setOverrides(overrides);
    } else {
        QList<ThemeSpec> custom = custom_;
        const auto same = std::find_if(custom.begin(), custom.end(), [&](const ThemeSpec& other) { return other.id == theme.id; });
        // Replacing in place keeps the theme's position in the list; an unknown id goes to the
        // end.
        if (same != custom.end())
            *same = theme;
        else
            custom.append(theme);
        setCustom(custom);
    }
    writeThen([&] {
        if (current_.id != theme.id)
            return;
        const QList<ThemeSpec> list = themes();
        const auto found = std::find_if(list.cbegin(), list.cend(), [&](const ThemeSpec& other) { return other.id == theme.id; });
        select(found != list.cend() ? *found : theme);
    });
}

void ThemeStore::resetOverride(const QString& id)
{
    if (!overrides_.contains(id))
        return;
    QMap<QString, ThemeSpec> overrides = overrides_;
    overrides.remove(id);
    setOverrides(overrides);
    writeThen([&] {
        // The lookup finds a definition, because load() and save() put only built-in ids into the
        // overrides.
        if (current_.id == id)
            select(*ThemeSpec::builtIn(id));
    });
}

void ThemeStore::remove(const QString& id)
{
    if (isBuiltInID(id)) {
        resetOverride(id);
        return;
    }
    QList<ThemeSpec> custom = custom_;
    custom.removeIf([&](const ThemeSpec& theme) { return theme.id == id; });
    const std::optional<QString> saved = defaults_.text(kCurrentThemeKey);
    // Settled before the signal and the write, so the branch below rests on the choice as it stood
    // when the removal began.
    const bool chosen = saved && successorID(*saved) == id;
    setCustom(custom);
    writeThen([&] {
        // The user's own choice gone, the default takes its place. A theme
        // only previewed was never the choice: the choice comes back, and
        // nothing is stored.
        if (chosen) {
            select(ThemeSpec::graphite());
        } else if (current_.id == id) {
            // The removed theme has already left the list, so savedChoice() looks among the
            // remaining ones; graphite steps in when it finds none.
            setCurrent(savedChoice().value_or(ThemeSpec::graphite()));
            Q_EMIT ThemeNotifier::shared().didChange();
        }
    });
}

void ThemeStore::write()
{
    // Edited built-ins go in id order, then the user's own in list order; load() tells them apart
    // by id.
    QJsonArray array;
    for (const ThemeSpec& theme : overrides_)
        array.append(theme.toJson());
    for (const ThemeSpec& theme : custom_)
        array.append(theme.toJson());

    if (unreadable_) {
        // Said once; after that the session simply goes on unsaved.
        if (!std::exchange(toldUnreadable_, true))
            throw SaveError(*unreadable_);
        return;
    }
    // Must come before the save, which replaces the file; when it throws, the file stays as it
    // was.
    keepBrokenFile();
    try {
        JsonFile(filePath_, kBrokenMarker).save(QJsonDocument(array), QJsonDocument::Indented);
    } catch (const JsonFile::WriteError& error) {
        qCWarning(lcThemes) << error.message();
        throw SaveError(error.message());
    }
}

void ThemeStore::keepBrokenFile()
{
    if (!needsBrokenBackup_)
        return;
    const QByteArray source = nativePath(filePath_);
    if (!entryStatus(source)) {
        needsBrokenBackup_ = false;
        return;
    }
    // The name is exact to the second, so another copy within that second would clash; it then
    // gets a dot and the first six UUID digits.
    QString copy = filePath_ + kBrokenMarker + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    // A name is taken by any entry, a dangling link included.
    if (entryStatus(nativePath(copy)))
        copy += u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(6);
    const CopyResult result = copyItem(source, nativePath(copy), false, [](const CopyStatus& status) {
        return status.stage == CopyStage::error ? CopyAnswer::quit : CopyAnswer::proceed;
    });
    if (result.error != 0) {
        // Clears away only what this attempt created, not an entry that was there before it.
        if (result.createdTop)
            removeTree(nativePath(copy));
        // Replacing the file without its copy would lose what it held; the
        // next write tries the copy again.
        const QString message = localized(QStringLiteral("Your themes were not saved, because the unreadable "
                                                         "“%1” in %2 could not be kept as “%3” first: %4."))
                                    .arg(QFileInfo(filePath_).fileName(), folderOf(filePath_),
                                         QFileInfo(copy).fileName(), errorReason(result.error));
        qCWarning(lcThemes) << message;
        throw SaveError(message);
    }
    // Reached only after a complete copy, so later writes in the session do not copy again.
    needsBrokenBackup_ = false;
}

} // namespace tarnwick
