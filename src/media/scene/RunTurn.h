#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// Work that must not happen twice at once in this process, known by a name:
// one outside program of a kind (its memory limit is meant for one copy),
// one production of a cache entry (a second request of the same entry waits
// for the first and then finds what it made). Any thread.
namespace tarnwick {

class RunTurn {
public:
    // Waits until no other turn of `name` is held, then holds it until the
    // turn ends. None when `cancel` was set before the turn came.
    static std::optional<RunTurn> take(const QString& name, const std::shared_ptr<const CancelFlag>& cancel);

    RunTurn(RunTurn&& other) noexcept;
    RunTurn(const RunTurn&) = delete;
    RunTurn& operator=(const RunTurn&) = delete;
    RunTurn& operator=(RunTurn&&) = delete;
    ~RunTurn();

private:
    explicit RunTurn(QString name) : name_(std::move(name)) {}

    std::optional<QString> name_;
};

} // namespace tarnwick
