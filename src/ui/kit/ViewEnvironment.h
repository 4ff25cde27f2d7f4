#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <any>
#include <functional>

namespace tarnwick {

// Values a container widget hands down to every widget inside it, such as
// whether they are drawn on glass or how to close the sheet they are in.
// A value is typed by its key, a struct with a `name`, a `Value` type and a
// `defaultValue()`:
//
//     struct OnGlassKey {
//         static constexpr const char* name = "onGlass";
//         using Value = bool;
//         static Value defaultValue() { return false; }
//     };
//
// Contract:
// - A widget reads a key from the nearest widget that set it, itself first,
//   then its parents up to its window; where none did, the key's default.
// - Every `set` is announced by `changed` with the container and the key's
//   name, also when the value is the same; `follow` calls back a widget for
//   those that reach it (set on it or on one of its parents).
// - Values live as long as their container. Main thread only.
class ViewEnvironment : public QObject {
    Q_OBJECT
public:
    // The announcer of every change.
    static ViewEnvironment& shared();

    template <typename Key>
    static void set(QWidget& container, typename Key::Value value)
    {
        store(container, Key::name, std::any(std::move(value)));
    }

    template <typename Key>
    static typename Key::Value value(const QWidget& view)
    {
        const std::any* found = lookUp(view, Key::name);
        return found ? std::any_cast<typename Key::Value>(*found) : Key::defaultValue();
    }

    // Calls `then` after every change of the key that reaches `view`, until
    // `view` goes.
    template <typename Key>
    static QMetaObject::Connection follow(QWidget& view, std::function<void()> then)
    {
        return follow(view, QByteArray(Key::name), std::move(then));
    }

Q_SIGNALS:
    void changed(QWidget* container, const QByteArray& key);

private:
    static void store(QWidget& container, const char* key, std::any value);
    static const std::any* lookUp(const QWidget& view, const char* key);
    static QMetaObject::Connection follow(QWidget& view, const QByteArray& key, std::function<void()> then);
};

} // namespace tarnwick
