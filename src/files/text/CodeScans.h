#pragma once

#include <QStringView>

#include <vector>

// Scans that find, in one pass from left to right, exactly the matches the
// highlighter's expressions below would find searching the same text whole
// (each match searched from the end of the one before), without running
// an expression: "\d" is a decimal digit of any script, "\w" and "\b" are
// as in WordBoundary.h, "." is any character but a line end ("\n", "\r",
// "\v", "\f", U+0085, U+2028, U+2029).
//
// Contract: matches come left to right without overlapping, appended to
// `found`; the scans are linear in the text's length, also for marks that
// never close. Pure; any thread.
namespace tarnwick::CodeScans {

struct Match {
    qsizetype start = 0;
    qsizetype length = 0;
    // Which alternative of the expression matched, from 0.
    int part = 0;
};

// \b(?:0[xX][0-9a-fA-F_]+|0[bB][01_]+|\d[\d_]*(?:\.\d+)?(?:[eE][+-]?\d+)?)\b
void numbers(QStringView text, std::vector<Match>& found);

// [@#][A-Za-z_]\w*
void attributes(QStringView text, std::vector<Match>& found);

// Swift's strings and comments, one expression of four alternatives:
// ("""[\s\S]*?""")|(//[^\n]*)|(/\*[\s\S]*?\*/)|("(?:[^"\\\n]|\\.)*")
void swiftStringsAndComments(QStringView text, std::vector<Match>& found);

} // namespace tarnwick::CodeScans
