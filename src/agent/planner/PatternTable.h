#pragma once

#include "platform/text/IcuRegex.h"

#include <QString>

#include <initializer_list>

namespace tarnwick::Agent {

// One row of a decision table read from a command: the word a pattern
// stands for.
struct PatternWord {
    const IcuRegex& pattern;
    QString word;
};

// The word of the first row whose pattern matches `command`, else
// `otherwise`: earlier rows take precedence, as the command readers' tables
// are written.
inline QString firstMatchingWord(const QString& command, std::initializer_list<PatternWord> rows,
                                 const QString& otherwise)
{
    for (const PatternWord& row : rows) {
        if (row.pattern.matches(command))
            return row.word;
    }
    return otherwise;
}

} // namespace tarnwick::Agent
