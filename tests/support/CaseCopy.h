#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// The current test case run again, alone, in a fresh copy of this test
// program, told apart from the first run by a variable in its environment.
// For a case about what a process makes once (the shared index, the
// network's access manager, the application object's end), which an earlier
// case of the same run may have made already; and, through script(1), for a
// case that needs a terminal (support/TerminalRun.h).
namespace tarnwick::test {

struct CaseCopy {
    bool finished = false;  // false when it was stopped at the deadline
    int status = -1;        // the copy's exit status: 0 when the case passed
    QString output;         // what it wrote
};

// This program and the filter that names the current case alone.
QStringList currentCaseCommand();

// Runs `program` with `arguments` and `variable` set in its environment,
// stopped when it has not ended after `deadline`.
CaseCopy runMarkedCopy(const QString& program, const QStringList& arguments, const char* variable,
                       std::chrono::seconds deadline);

// In the test program: runs the current case alone in a fresh copy, fails
// here as the copy failed, and answers true, so the case returns. In the
// copy: answers false, and the case runs.
//     if (test::ranInFreshCopy())
//         return;
bool ranInFreshCopy(std::chrono::seconds deadline = std::chrono::seconds(90));

} // namespace tarnwick::test
