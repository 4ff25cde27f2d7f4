/*
 * Runs the current test case again inside script(1) and tells that copy from the first run by an
 * environment variable.
 */
#include "support/TerminalRun.h"

#include <QStringList>

namespace tarnwick::test {
namespace {

constexpr char kVariable[] = "TARNWICK_TEST_UNDER_TERMINAL";

// A word the shell reads as it is.
QString quoted(QString text)
{
    // A quote inside the word closes the string, adds an escaped quote and reopens it: it's
    // becomes 'it'\''s'.
    text.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + text + u'\'';
}

} // namespace

bool underTerminal()
{
    return qEnvironmentVariableIsSet(kVariable);
}

TerminalRun runCaseUnderTerminal(std::chrono::seconds deadline)
{
    // script takes its command as one string for a shell, so words are quoted before joining.
    QStringList words;
    for (const QString& word : currentCaseCommand())
        words.append(quoted(word));
    return runMarkedCopy(QStringLiteral("/usr/bin/script"),
                         {QStringLiteral("--quiet"), QStringLiteral("--return"), QStringLiteral("--command"),
                          words.join(u' '), QStringLiteral("/dev/null")},
                         kVariable, deadline);
}

} // namespace tarnwick::test
