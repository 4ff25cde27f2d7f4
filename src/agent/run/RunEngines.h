#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace tarnwick::Agent {

// The engine functions a plan run's steps reach their work through, one
// record per engine, each record a type of its own declared beside the
// steps that use it:
//
//     struct ArchiveEngine {
//         std::function<QUrl(QList<QUrl>, ArchiveFormat, QUrl)> create;
//         static ArchiveEngine standard();   // the real engine
//     };
//
// A step asks `engines.get<ArchiveEngine>()`: the record a caller (a test)
// set, else the type's standard one. A new engine is a new type; nothing
// here changes. A value, copied with the run; set before the run starts.
class RunEngines {
public:
    template <typename Engine>
    void set(Engine engine)
    {
        records_[std::type_index(typeid(Engine))] = std::make_shared<const Engine>(std::move(engine));
    }

    template <typename Engine>
    Engine get() const
    {
        const auto found = records_.find(std::type_index(typeid(Engine)));
        if (found == records_.end())
            return Engine::standard();
        return *static_cast<const Engine*>(found->second.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<const void>> records_;
};

} // namespace tarnwick::Agent
