/*
 * Guesses a separator from the first line, and splits text into rows of fields in one pass with a
 * single quoted-or-not state. Malformed quoting is never an error: whatever was collected is kept.
 */
#include "files/text/CsvText.h"

namespace tarnwick {
namespace {

bool isLineBreak(QChar character)
{
    return character == u'\n' || character == u'\r';
}

} // namespace

QChar csvSeparator(const QString& text)
{
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    qsizetype tabs = 0;
    for (const QChar character : text) {
        if (isLineBreak(character))
            break;
        commas += character == u',';
        semicolons += character == u';';
        tabs += character == u'\t';
    }
    // Comma wins ties and lines without separators: "a;b,c" counts one each and gives a comma.
    // Separators inside quotes count too.
    QChar winner = u',';
    qsizetype most = commas;
    if (semicolons > most) {
        winner = u';';
        most = semicolons;
    }
    if (tabs > most)
        winner = u'\t';
    return winner;
}

QList<QStringList> csvRows(const QString& text, QChar separator)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // A leading byte order mark would otherwise join the first field and keep a quote there from
    // opening it.
    const qsizetype start = text.startsWith(QChar(0xFEFF)) ? 1 : 0;
    const qsizetype end = text.size();
    for (qsizetype at = start; at < end; ++at) {
        const QChar character = text[at];
        if (quoted) {
            if (character != u'"') {
                field += character;
            } else if (at + 1 < end && text[at + 1] == u'"') {
                field += u'"';
                ++at;
            } else {
                quoted = false;
            }
        } else if (character == u'"' && field.isEmpty()) {
            // Only a quote at a field's start opens quoting; in a"b it is plain text.
            quoted = true;
        } else if (character == separator) {
            row.append(field);
            field.clear();
        } else if (isLineBreak(character)) {
            if (character == u'\r' && at + 1 < end && text[at + 1] == u'\n')
                ++at;
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
        } else {
            field += character;
        }
    }
    // Takes in a last line without a line break, or an unclosed quote; "a," still yields two
    // fields.
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    // Blank lines were collected as one empty field and go here; a line holding only "," has two
    // and stays.
    rows.removeIf([](const QStringList& fields) { return fields.size() == 1 && fields.front().isEmpty(); });
    return rows;
}

} // namespace tarnwick
