#pragma once

#include <QEventLoop>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace tarnwick::test {

namespace detail {

template <typename T>
struct Ending {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr failure;
    bool done = false;
    QEventLoop loop;
};

template <typename T>
QCoro::Task<> runToEnd(QCoro::Task<T>& task, Ending<T>& ending)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            ending.value = co_await task;
    } catch (...) {
        ending.failure = std::current_exception();
    }
    ending.done = true;
    ending.loop.quit();
}

} // namespace detail

// Runs a task to its end on an event loop of its own and returns its value,
// or throws what it threw. QCoro::waitFor (0.8) never returns from a task
// that throws, so tests of failures wait through this.
template <typename T>
T runTask(QCoro::Task<T> task)
{
    detail::Ending<T> ending;
    auto running = detail::runToEnd(task, ending);
    if (!ending.done)
        ending.loop.exec();
    if (ending.failure)
        std::rethrow_exception(ending.failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*ending.value);
}

} // namespace tarnwick::test
