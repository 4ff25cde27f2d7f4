#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The languages the text editor colours, picked from a file's name or
// extension before the file is read.
//
// Contract:
// - `raw` gives the case name ("cFamily"); `fromRaw` takes it back and
//   nothing else. `all` lists every language in the fixed order below.
// - The display name is shown as it stands, except "C / C++ / Objective-C"
//   and "Plain text", which are translated.
// - A file's language: its exact name (case-sensitive, a leading dot
//   included) in the file-name table, else its extension lower-cased in the
//   extension table, else plain.
// - The tables are built once and never change; any thread.
enum class SyntaxLanguage {
    swift, javascript, json, css, python, shell, ruby, php, cFamily, java, go, rust,
    yaml, xml, html, markdown, ini, sql, lua, plain,
};

namespace SyntaxLanguages {

const QList<SyntaxLanguage>& all();
QString raw(SyntaxLanguage language);
std::optional<SyntaxLanguage> fromRaw(const QString& raw);
QString displayName(SyntaxLanguage language);

// Lower-case extension (no dot) → language.
const QHash<QString, SyntaxLanguage>& extensionTable();
// Exact file name → language.
const QHash<QString, SyntaxLanguage>& fileNameTable();

SyntaxLanguage languageFor(const QUrl& url);

} // namespace SyntaxLanguages

} // namespace tarnwick
