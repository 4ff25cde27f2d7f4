#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The planner's vocabulary of file formats and creative applications in
// Russian, English and Czech, read from a command without a model. Pure
// functions of their text over tables built once on first use (thread-safe),
// so every call may run on any thread.
namespace tarnwick::FileLexicon {

// One vocabulary family: the word stems that name it in a command, the
// extensions that belong to it, and the application or special family it
// stands for (none for a plain file format).
struct Family {
    QStringList stems;
    QStringList extensions;
    std::optional<QString> name;
};

// The 32 families in table order; the first that matches wins wherever one
// family is chosen.
const QList<Family>& families();

// Russian studio slang for folders, to the English folder word ("сорсы" →
// "sources"); looked up by the lower-cased word.
const QHash<QString, QString>& folderWords();

// The application named by one word: the first named family with a stem
// the lower-cased word begins with, or one that begins with the word when
// the word has four characters or more.
std::optional<QString> applicationName(const QString& word);

// The file extensions a command names: through a family's stem (a
// Cyrillic or long stem starts any word; a short English or extension-like
// stem is a whole word with an optional plural "s" or "es"), or through a
// word that is an extension of a family or of a kind the file model knows.
// File names and sizes ("5 mb") are no extensions; the short extensions that
// are ordinary words (ma, mb, ai, js, sh, py) count only beside "file" or
// "файл".
QSet<QString> extensions(const QString& command);

// Whether the lower-cased text names `family`, an element of families(),
// through one of its stems, read as extensions() reads them.
bool namesFamily(const QString& lowered, const Family& family);

// The names of the named families whose stems the command holds.
QSet<QString> familyNames(const QString& command);

} // namespace tarnwick::FileLexicon
