#pragma once

#include <QByteArray>
#include <QPromise>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

// What the handshake waits on while its user compares the codes: this
// side's answer and the peer's verdict, which may come in either order, so
// that the peer's "no" or its close can end the question.
//
// Contract: main thread. Each report wakes the one `change` awaited, if
// any; a report made before `change` is awaited is seen by checking first.
namespace tarnwick::DirectTransfer {

class VerdictWait {
public:
    void answered(bool yes);
    void arrived(QByteArray verdict);
    void failed(std::exception_ptr failure);
    // Something else the wait looks at changed (the peer's next frame).
    void stirred() { wake(); }

    const std::optional<bool>& answer() const { return answer_; }
    // Whether the read of the peer's verdict ended, with it or failing.
    bool heard() const { return theirs_.has_value() || failure_ != nullptr; }
    // The peer's verdict; what ended the read is thrown instead.
    QByteArray theirs() const;

    // Returns after the next report.
    QCoro::Task<> change();

private:
    void wake();

    std::optional<bool> answer_;
    std::optional<QByteArray> theirs_;
    std::exception_ptr failure_;
    std::shared_ptr<QPromise<void>> waiting_;
};

} // namespace tarnwick::DirectTransfer
