#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::test {

// Makes a named pipe at `path`; false (with a test failure) when it cannot.
inline bool makePipe(const QString& path)
{
    const bool made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    EXPECT_TRUE(made) << "no named pipe at " << path.toStdString();
    return made;
}

// `ask`'s answer, asked on a thread of its own. An ask still waiting on the
// named pipe at `pipe` after 5 s fails the test and is released by opening
// and closing the pipe's writing end, so the test ends either way.
template <typename Ask>
auto answeredWithoutWaiting(const QString& pipe, Ask ask) -> decltype(ask())
{
    auto answer = std::async(std::launch::async, ask);
    if (answer.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "a read waited on the named pipe " << pipe.toStdString();
        while (answer.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout) {
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    }
    return answer.get();
}

} // namespace tarnwick::test
