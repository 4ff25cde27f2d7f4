/*
 * Both setters call remember() before they touch a variable, and the destructor walks what was
 * remembered to restore it. Variables changed by other means are not tracked.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <map>
#include <optional>

namespace tarnwick::test {

// Sets or removes environment variables for the length of a test and puts
// the old values back when it ends.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const QByteArray& name, const QByteArray& value)
    {
        remember(name);
        qputenv(name.constData(), value);
    }
    void unset(const QByteArray& name)
    {
        remember(name);
        qunsetenv(name.constData());
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }

private:
    void remember(const QByteArray& name)
    {
        // Only the first change records a value. If a variable holds "x" and is set to "1" and
        // then "2", "x" is what comes back.
        if (!saved_.contains(name))
            saved_[name] = qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                       : std::nullopt;
    }

    // An empty optional means the variable did not exist, which is kept apart from one set to an
    // empty value.
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

} // namespace tarnwick::test
