/*
 * Turns a requested size and weight into a QFont for the current theme and remembers the answer. A
 * reload copies the theme's weight and size adjustment, registers the bundled fonts, resolves the
 * family and gathers its faces into one shared state. A font request then looks in the cache and
 * on a miss picks a face by style name, builds it and attaches fallback families. Content and
 * narrow requests fall back to the main font, which ends at the system font. Until the first
 * reload no family is resolved, so requests yield system fonts.
 */
#include "core/theme/Typography.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeStore.h"
#include "platform/store/Defaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <array>

namespace tarnwick::Typography {
namespace {

// The values index the three-element arrays in State, so they must stay 0 to 2 without gaps.
enum Role : quint8 { mainRole = 0, contentRole = 1, narrowRole = 2 };

// Holds the request, not the result: the theme's influence is not part of the key, so the cache is
// valid only until the theme changes and reload has to clear it.
struct FontKey {
    quint8 role;
    double size; // as requested, before the theme's adjustment
    QFont::Weight weight; // as requested, before the theme's text weight

    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    // Zero and negative zero are equal keys, so they must hash alike.
    return qHashMulti(seed, key.role, key.size == 0 ? 0.0 : key.size, int(key.weight));
}

struct State {
    QFont::Weight themeWeight = QFont::Normal;
    double sizeAdjust = 0;
    std::array<std::optional<QString>, 3> families;
    std::array<QList<FontMember>, 3> faces;
    QHash<FontKey, QFont> cache;
    // Outlives reloads, unlike the theme values and the cache, because registered fonts stay with
    // the process.
    QSet<QString> registeredFiles;
    bool observing = false;
};

State& state()
{
    static State state;
    return state;
}

// Glyphs a face lacks come first from its fallback face, then from the
// fallback family.
QFont decorated(QFont font, const QString& postScriptName, const std::optional<QString>& fallback)
{
    static const QHash<QString, QString> fallbackFaces{
        {"Technotype34_EP-series_FX-MIC-Bold", "AvenirNextCondensed-DemiBold"},
        {"Futura-Bold", "AvenirNext-Bold"},
        {"UniversTE40-Thin", "HelveticaNeue-Thin"},
    };
    // setFamilies replaces the whole list, so the face's own family has to lead it; otherwise the
    // fallbacks would supply all the glyphs.
    QStringList cascade{font.family()};
    if (fallbackFaces.contains(postScriptName))
        if (const std::optional<QString> family = FontCatalog::familyOf(fallbackFaces.value(postScriptName)))
            cascade.append(*family);
    if (fallback)
        cascade.append(*fallback);
    font.setFamilies(cascade);
    return font;
}

QFont systemFont(double size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

// Only a regular request follows the theme: under a light theme Normal becomes Light, while Bold
// stays Bold.
QFont::Weight weightForFace(QFont::Weight requested)
{
    return requested == QFont::Normal ? state().themeWeight : requested;
}

// The adjustment applies only while a theme family is resolved: with an adjustment of 1, a request
// for 12 gives 13, but system fonts keep 12.
double adjusted(double size)
{
    return state().families[mainRole] ? size + state().sizeAdjust : size;
}

// The role's face for the request, made and decorated; none when the role
// has no face for it or Qt cannot make it.
std::optional<QFont> roleFace(Role role, double size, QFont::Weight weight, const std::optional<QString>& fallback)
{
    const std::optional<QString> postScriptName = pickFace(state().faces[role], weightForFace(weight));
    if (!postScriptName)
        return std::nullopt;
    const std::optional<QFont> face = FontCatalog::face(*postScriptName, adjusted(size));
    if (!face)
        return std::nullopt;
    return decorated(*face, *postScriptName, fallback);
}

// Tries a picked face first, then the bare family when it lists no faces, then the system font.
// The last takes size and weight exactly as requested, without the theme's changes.
QFont makeMain(double size, QFont::Weight weight)
{
    const State& s = state();
    if (const std::optional<QString> postScriptName = pickFace(s.faces[mainRole], weightForFace(weight))) {
        if (const std::optional<QFont> face = FontCatalog::face(*postScriptName, adjusted(size)))
            return decorated(*face, *postScriptName, fallbackFamily());
        // Asked by its name, the face may still come from an application font.
        QFont named;
        named.setFamilies({*postScriptName});
        named.setPointSizeF(adjusted(size));
        return named;
    }
    if (s.families[mainRole]) {
        QFont family(*s.families[mainRole]);
        family.setPointSizeF(size + s.sizeAdjust);
        family.setWeight(weight);
        return family;
    }
    return systemFont(size, weight);
}

// Returns the stored font for this role and request, or calls `make` once and stores what it
// returns.
template <typename Make>
QFont cached(Role role, double size, QFont::Weight weight, Make&& make)
{
    const FontKey key{role, size, weight};
    const auto found = state().cache.constFind(key);
    if (found != state().cache.constEnd())
        return *found;
    // `make` runs before the insertion and may call font(), which inserts into this same hash, so
    // `found` must not be used after it.
    const QFont made = make();
    state().cache.insert(key, made);
    return made;
}

// Brings style names to the form of the word lists: "Extra-Light" and "Extra Light" both become
// "extralight".
QString normalised(const QString& style)
{
    QString text = style.toLower();
    text.remove(u' ');
    text.remove(u'-');
    return text;
}

// Style words in order of preference, nearest first, already in normalised form. Medium, for
// example, accepts "book" before "regular". Normal and unnamed weights take the default list.
const QStringList& styleWords(QFont::Weight weight)
{
    static const QStringList thin{"thin", "extralight", "exlight", "ultralight", "light", "regular"};
    static const QStringList extraLight{"extralight", "exlight", "thin", "light", "regular"};
    static const QStringList light{"light", "exlight", "extralight", "thin", "book", "regular"};
    static const QStringList medium{"medium", "book", "regular", "semibold"};
    static const QStringList semibold{"semibold", "demibold", "medium", "bold"};
    static const QStringList bold{"bold", "semibold", "black", "heavy"};
    static const QStringList heavy{"heavy", "black", "bold"};
    static const QStringList black{"black", "heavy", "bold"};
    static const QStringList regular{"regular", "book", "normal", "medium"};
    switch (weight) {
    case QFont::Thin: return thin;
    case QFont::ExtraLight: return extraLight;
    case QFont::Light: return light;
    case QFont::Medium: return medium;
    case QFont::DemiBold: return semibold;
    case QFont::Bold: return bold;
    case QFont::ExtraBold: return heavy;
    case QFont::Black: return black;
    default: return regular;
    }
}

} // namespace

QFont font(double size, QFont::Weight weight)
{
    return cached(mainRole, size, weight, [&] { return makeMain(size, weight); });
}

QFont contentFont(double size, QFont::Weight weight)
{
    return cached(contentRole, size, weight, [&] {
        // value_or evaluates its argument even when the role has a face, so a content request also
        // fills the main entry for the same size and weight.
        return roleFace(contentRole, size, weight, fallbackFamily()).value_or(font(size, weight));
    });
}

QFont narrowFont(double size, QFont::Weight weight)
{
    return cached(narrowRole, size, weight, [&] {
        // Missing glyphs come from the resolved main family here, not from fallbackFamily() as in
        // the other two roles.
        return roleFace(narrowRole, size, weight, state().families[mainRole]).value_or(font(size, weight));
    });
}

// Bypasses the theme's size adjustment and text weight: the size is used as given, and `bold`
// matters only for the system font.
QFont headerFont(const std::optional<QString>& postScriptName, bool bold, double size)
{
    if (postScriptName)
        if (const std::optional<QFont> face = FontCatalog::face(*postScriptName, size))
            return decorated(*face, *postScriptName, std::nullopt);
    return systemFont(size, bold ? QFont::Bold : QFont::Medium);
}

void start()
{
    State& s = state();
    // Connects once however often start() is called; a second connection would reload twice for
    // each theme change.
    if (!s.observing) {
        ThemeNotifier& notifier = ThemeNotifier::shared();
        QObject::connect(&notifier, &ThemeNotifier::didChange, &notifier, [] { reload(); });
        s.observing = true;
    }
    reload();
}

void reload()
{
    State& s = state();
    const ThemeSpec& theme = ThemeStore::shared().current();
    s.themeWeight = themeWeight(theme.textWeight);
    s.sizeAdjust = theme.fontSizeAdjust;
    s.cache.clear();
    // Must come before the table is read below, so that a theme family supplied only by the
    // bundled files can be found.
    registerAppFonts();
    for (const Role role : {mainRole, contentRole, narrowRole}) {
        const FontTable table = FontCatalog::installed();
        s.families[role] = resolveFamily(theme.fontFamily, table.families);
        s.faces[role] = faces(s.families[role], table);
    }
    // The text says "none, falling back to the main one"; it is stored for the content and narrow
    // roles when no family is resolved.
    const QString none = QStringLiteral("нет — откат на основной");
    Defaults& defaults = Defaults::standard();
    defaults.set(QStringLiteral("resolvedFontFamily"), s.families[mainRole].value_or(QStringLiteral("system")));
    defaults.set(QStringLiteral("resolvedContentFamily"), s.families[contentRole].value_or(none));
    defaults.set(QStringLiteral("resolvedNarrowFamily"), s.families[narrowRole].value_or(none));
}

void registerAppFonts()
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tarnwick/Fonts"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QString suffix = name.section(u'.', -1).toLower();
        // section() returns the whole name when there is no dot, so a file called just "otf" would
        // pass the suffix test alone.
        if (!name.contains(u'.') || (suffix != "otf" && suffix != "ttf" && suffix != "ttc"))
            continue;
        const QString path = folder.absoluteFilePath(name);
        // Qt would add a file registered by an earlier reload once more.
        if (state().registeredFiles.contains(path))
            continue;
        // A negative id means Qt could not load the file; it is not remembered, so the next reload
        // tries it again.
        if (QFontDatabase::addApplicationFont(path) >= 0)
            state().registeredFiles.insert(path);
    }
}

// Compared with normalised suffixes, so entries must be lower-case without spaces or hyphens.
// "bold" is not among them, so a family "X Bold" is not merged into "X".
const QSet<QString>& weightWords()
{
    static const QSet<QString> words{"thin", "hairline", "extralight", "ultralight", "light", "medium",
                                     "semibold", "demibold", "extrabold", "ultrabold", "black", "heavy"};
    return words;
}

std::optional<QString> resolveFamily(const QString& name, const QStringList& installed)
{
    const QString wanted = name.toLower();
    // Every name starts with an empty string, so without this check the shortest installed family
    // would be chosen.
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QString& family : installed)
        if (family.toLower() == wanted)
            return family;
    QStringList prefixed;
    for (const QString& family : installed)
        if (family.toLower().startsWith(wanted))
            prefixed.append(family);
    // For "univers" with "Univers TE40 Light" and "Univers TE40" installed, the shorter "Univers
    // TE40" wins. The stable sort keeps list order among equal lengths.
    std::stable_sort(prefixed.begin(), prefixed.end(),
                     [](const QString& a, const QString& b) { return a.size() < b.size(); });
    if (prefixed.isEmpty())
        return std::nullopt;
    return prefixed.front();
}

QList<FontMember> members(const QString& family, const FontTable& table)
{
    return table.membersOf(family);
}

QList<FontMember> faces(const std::optional<QString>& family, const FontTable& table)
{
    if (!family)
        return {};
    QList<FontMember> list = members(*family, table);
    // The trailing space keeps "Futura" from claiming a family such as "Futurama Light".
    const QString prefix = *family + u' ';
    for (const QString& sibling : table.families) {
        if (!sibling.startsWith(prefix))
            continue;
        const QString suffix = sibling.sliced(prefix.size());
        if (!weightWords().contains(normalised(suffix)))
            continue;
        // Works on a copy, since the style name is rewritten. In "X Light", "Regular" becomes
        // "Light" and "Italic" becomes "Light Italic", which lets pickFace tell these faces from
        // the family's own.
        for (FontMember member : members(sibling, table)) {
            member.styleName = member.styleName.toLower() == QLatin1String("regular")
                ? suffix : suffix + u' ' + member.styleName;
            list.append(member);
        }
    }
    return list;
}

const QList<FontMember>& contentMembers()
{
    return state().faces[contentRole];
}

const QList<FontMember>& narrowMembers()
{
    return state().faces[narrowRole];
}

std::optional<QString> pickFace(const QList<FontMember>& faces, QFont::Weight weight)
{
    if (faces.isEmpty())
        return std::nullopt;
    QStringList styles;
    for (const FontMember& face : faces)
        styles.append(normalised(face.styleName));
    const QStringList& words = styleWords(weight);
    // Words form the outer loop, so a preferred word beats an earlier face. The exact pass comes
    // first so that "Light" wins over "Light Italic", which only the containing pass below
    // accepts.
    for (const QString& word : words)
        for (qsizetype i = 0; i < faces.size(); ++i)
            if (styles[i] == word)
                return faces[i].postScriptName;
    for (const QString& word : words)
        for (qsizetype i = 0; i < faces.size(); ++i)
            if (styles[i].contains(word))
                return faces[i].postScriptName;
    return faces.front().postScriptName;
}

QFont::Weight themeWeight(TextWeight textWeight)
{
    switch (textWeight) {
    case TextWeight::light: return QFont::Light;
    // The theme's words swap on purpose: its ultra light is the second
    // lightest weight and its thin the lightest.
    case TextWeight::ultraLight: return QFont::ExtraLight;
    case TextWeight::thin: return QFont::Thin;
    case TextWeight::regular: break;
    }
    return QFont::Normal;
}

std::optional<QString> mainFamily() { return state().families[mainRole]; }
std::optional<QString> contentFamily() { return state().families[contentRole]; }
std::optional<QString> narrowFamily() { return state().families[narrowRole]; }

// Looks up a full name first, then a prefix, so "Futura PT" gets the entry of "Futura". The result
// is not checked against the installed families.
std::optional<QString> fallbackFamily()
{
    static const std::array<std::pair<QString, QString>, 4> fallbacks{{
        {"IBM Plex Sans Condensed", "Arial Narrow"},
        {"Futura", "Avenir Next"},
        {"Univers TE40", "Helvetica Neue"},
        {"Avenir Next", "Helvetica Neue"},
    }};
    const std::optional<QString>& family = state().families[mainRole];
    if (!family)
        return std::nullopt;
    for (const auto& [key, value] : fallbacks)
        if (*family == key)
            return value;
    for (const auto& [key, value] : fallbacks)
        if (family->startsWith(key))
            return value;
    return std::nullopt;
}

} // namespace tarnwick::Typography
