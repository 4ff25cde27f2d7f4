/*
 * Maps file names and extensions to the languages the editor colours, mostly from one constant
 * table that also holds each language's raw and display name. Lookups by language index that table
 * directly. The two hash tables are built on first use, one from the table and one from a list of
 * exact names, and are only read after that, so threads can share them. languageFor joins them:
 * exact name first, then extension, then plain.
 */
#include "files/text/SyntaxLanguage.h"

#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <array>
#include <utility>

namespace tarnwick::SyntaxLanguages {
namespace {

// One row of the table. `extensions` is split at spaces and has to be lower case without dots,
// because languageFor lower-cases a file's extension before looking it up.
struct Entry {
    SyntaxLanguage language;
    const char* raw;
    const char* displayName;
    const char* extensions;
};

// In the order the languages are listed everywhere.
constexpr std::array kEntries{
    Entry{SyntaxLanguage::swift, "swift", "Swift", "swift"},
    Entry{SyntaxLanguage::javascript, "javascript", "JavaScript / TypeScript", "js jsx ts tsx mjs cjs"},
    Entry{SyntaxLanguage::json, "json", "JSON", "json jsonc geojson"},
    Entry{SyntaxLanguage::css, "css", "CSS", "css scss less"},
    Entry{SyntaxLanguage::python, "python", "Python", "py pyw"},
    Entry{SyntaxLanguage::shell, "shell", "Shell", "sh zsh bash command"},
    Entry{SyntaxLanguage::ruby, "ruby", "Ruby", "rb rake gemspec"},
    Entry{SyntaxLanguage::php, "php", "PHP", "php"},
    Entry{SyntaxLanguage::cFamily, "cFamily", "C / C++ / Objective-C", "c h m mm cpp hpp cc cxx hh"},
    Entry{SyntaxLanguage::java, "java", "Java / Kotlin", "java kt kts"},
    Entry{SyntaxLanguage::go, "go", "Go", "go"},
    Entry{SyntaxLanguage::rust, "rust", "Rust", "rs"},
    Entry{SyntaxLanguage::yaml, "yaml", "YAML", "yaml yml"},
    Entry{SyntaxLanguage::xml, "xml", "XML", "xml plist xsd xsl xslt xib storyboard"},
    Entry{SyntaxLanguage::html, "html", "HTML", "html htm xhtml"},
    Entry{SyntaxLanguage::markdown, "markdown", "Markdown", "md markdown mdown"},
    Entry{SyntaxLanguage::ini, "ini", "INI / TOML", "ini toml cfg conf env"},
    Entry{SyntaxLanguage::sql, "sql", "SQL", "sql"},
    Entry{SyntaxLanguage::lua, "lua", "Lua", "lua"},
    Entry{SyntaxLanguage::plain, "plain", "Plain text", "txt text log csv tsv"},
};

// The enum value is the index, so kEntries must keep the order of the enumerators: swift is 0 and
// the first row, plain is 19 and the last. A language added to one of the two only, or at another
// position, would give a wrong row or read past the end.
const Entry& entry(SyntaxLanguage language)
{
    return kEntries[size_t(language)];
}

} // namespace

const QList<SyntaxLanguage>& all()
{
    static const QList<SyntaxLanguage> languages = [] {
        QList<SyntaxLanguage> list;
        for (const Entry& each : kEntries)
            list.append(each.language);
        return list;
    }();
    return languages;
}

QString raw(SyntaxLanguage language)
{
    return QString::fromLatin1(entry(language).raw);
}

// Compared letter for letter, so "cfamily" gives nothing where "cFamily" gives the language.
std::optional<SyntaxLanguage> fromRaw(const QString& raw)
{
    for (const Entry& each : kEntries)
        if (raw == QLatin1StringView(each.raw))
            return each.language;
    return std::nullopt;
}

QString displayName(SyntaxLanguage language)
{
    const QString name = QString::fromUtf8(entry(language).displayName);
    if (language == SyntaxLanguage::cFamily || language == SyntaxLanguage::plain)
        return localized(name);
    return name;
}

const QHash<QString, SyntaxLanguage>& extensionTable()
{
    static const QHash<QString, SyntaxLanguage> table = [] {
        // Inserting replaces an earlier value, so an extension listed under two languages would go
        // to the later row; at present none is listed twice.
        QHash<QString, SyntaxLanguage> built;
        for (const Entry& each : kEntries)
            for (const QString& word : QString::fromLatin1(each.extensions).split(u' ', Qt::SkipEmptyParts))
                built.insert(word, each.language);
        return built;
    }();
    return table;
}

const QHash<QString, SyntaxLanguage>& fileNameTable()
{
    static const QHash<QString, SyntaxLanguage> table = [] {
        QHash<QString, SyntaxLanguage> built;
        const std::pair<SyntaxLanguage, const char*> groups[] = {
            {SyntaxLanguage::shell, ".zshrc .bashrc .bash_profile .zprofile .profile .zshenv Dockerfile Makefile"},
            {SyntaxLanguage::ini, ".env .editorconfig .gitconfig"},
            {SyntaxLanguage::ruby, "Gemfile Rakefile Podfile"},
            {SyntaxLanguage::plain, ".gitignore .gitattributes README LICENSE CODEOWNERS"},
        };
        for (const auto& [language, names] : groups)
            for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts))
                built.insert(name, language);
        return built;
    }();
    return table;
}

SyntaxLanguage languageFor(const QUrl& url)
{
    const QString name = url.fileName();
    // The name goes first because names such as "Makefile" or "README" carry no extension to go
    // by. "Setup.PY" is not in the name table, so its extension becomes "py" and gives python.
    if (const auto byName = fileNameTable().constFind(name); byName != fileNameTable().constEnd())
        return *byName;
    const auto byExtension = extensionTable().constFind(pathExtension(name).toLower());
    return byExtension != extensionTable().constEnd() ? *byExtension : SyntaxLanguage::plain;
}

} // namespace tarnwick::SyntaxLanguages
