#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The values of step options read from the command's own words, so that
// numbers, formats and names the user said are taken literally. Searches
// that decide a value take the lower-cased command; extractors that copy
// text into the plan take the command as typed and keep its letter case.
// Each has an empty result (empty text, none, 0, "zip", "sha256", ratio
// 0.5) when the command says nothing. Pure; any thread.
namespace tarnwick::Agent {

// The texts inside «…», "…", “…” and „…“, in order.
QStringList quotedTexts(const QString& text);

struct LinkFolder {
    QString name;
    bool quoted = false;

    friend bool operator==(const LinkFolder&, const LinkFolder&) = default;
};
// The folder a link is asked for ("ссылка на папку «Рендеры»", "link to the
// Renders folder"); none for "папку выше" and other words that point rather
// than name.
std::optional<LinkFolder> linkFolder(const QString& typed);

// A comment's text: the first quoted text, else what follows a comment word.
QString commentText(const QString& typed);
// "clear", "set" or "append".
QString commentMode(const QString& command);

struct FieldValue {
    QString field;
    QString value;

    friend bool operator==(const FieldValue&, const FieldValue&) = default;
};
// A tag or label phrase ("метка «срочно»") read as a custom field; none when
// the tag word follows "this", "тем же" and the like, or the value is a
// pronoun.
std::optional<FieldValue> tagAssignment(const QString& typed);
// The name after a field or column word.
std::optional<QString> fieldName(const QString& typed);
// A custom field's name and the value to set (empty: only create it).
std::optional<FieldValue> fieldAssignment(const QString& typed);

struct SizeTarget {
    qint64 targetBytes = 0; // 0 when a ratio decides
    double ratio = 0.5;

    friend bool operator==(const SizeTarget&, const SizeTarget&) = default;
};
// A byte limit (decimal megabytes and kilobytes) wins over a ratio, which is
// kept within 0.05 … 0.95; a limit too large for 64 bits decides nothing.
SizeTarget sizeTarget(const QString& command);

// "sevenZip", "tgz", "tbz2", "txz", "tar" or "zip".
QString archiveFormat(const QString& command);
// "md5", "sha512", "sha384", "sha224", "sha1" or "sha256".
QString checksumAlgorithm(const QString& command);
// Storyboard frames, 2 … 60; 0 for every shot or when none is said.
int shotCount(const QString& command);

} // namespace tarnwick::Agent
