/*
 * Holds the rules that tie a handed-over text to the query being edited, and words the titles and
 * status shown for it. A seed sets both the pattern and the all-words reading; later edits go
 * through setNamePattern, which compares them with the remembered seed.
 */
#include "ui/findfiles/FindFilesForm.h"

#include "search/files/FileSearchRunner.h"

namespace tarnwick {
namespace {

// Only spaces and tabs: a line break handed over stays part of the text.
QString trimmedBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

} // namespace

bool FindFilesForm::applySeed(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Starting from a fresh query resets every criterion that is not copied over below.
    SearchQuery seeded;
    seeded.namePattern = trimmedBlanks(text);
    seeded.nameAllWords = true;
    seeded.includeSubfolders = query.includeSubfolders;
    seeded.includeHidden = query.includeHidden;
    headerSeed = Seed{text, seeded.namePattern};
    query = seeded;
    return true;
}

void FindFilesForm::setNamePattern(const QString& pattern)
{
    query.namePattern = pattern;
    // After the seed " red car " the pattern is "red car": setting that again keeps the reading,
    // while "red cars" ends it.
    if (query.nameAllWords && (!headerSeed || headerSeed->pattern != pattern))
        query.nameAllWords = false;
}

QString FindFilesForm::feedTitle() const
{
    QString suffix;
    // The seed's own text is used here, so blanks trimmed from the pattern still appear in the
    // title.
    if (headerSeed && query.namePattern == headerSeed->pattern)
        suffix = headerSeed->text;
    else if (!query.namePattern.isEmpty())
        suffix = query.namePattern;
    else
        suffix = query.contentText;
    return QStringLiteral("Search: ") + suffix;
}

bool FindFilesForm::showsAllWordsNote() const
{
    return query.nameAllWords && !query.nameIsRegex && query.namePattern.contains(u' ');
}

QString FindFilesForm::statusLine(const FileSearchRunner& runner)
{
    // Tested before the running state, so the limit message wins even if the runner still reports
    // that it is running.
    if (runner.hitLimit())
        return QStringLiteral("Stopped at 5000 results — narrow the search.");
    if (runner.isRunning())
        return QStringLiteral("Scanned ") + QString::number(runner.scanned()) + QStringLiteral(" · found ")
               + QString::number(runner.results().size());
    if (!runner.results().isEmpty())
        return QStringLiteral("Found ") + QString::number(runner.results().size());
    return QString();
}

} // namespace tarnwick
