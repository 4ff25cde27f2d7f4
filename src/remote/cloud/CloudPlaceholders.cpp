/*
 * Supplies the provider for a system without placeholder files: one shared, stateless object that
 * answers no to every question, so a download that uses it finds no items and returns zero.
 */
#include "remote/cloud/CloudPlaceholders.h"

namespace tarnwick::CloudSync {
namespace {

class NoPlaceholders final : public CloudPlaceholders {
public:
    bool isDataless(const QUrl&) const override { return false; }
    std::optional<FileState> state(const QUrl&) const override { return std::nullopt; }
    bool startDownload(const QUrl&) const override { return false; }
};

} // namespace

CloudPlaceholders::~CloudPlaceholders() = default;

std::shared_ptr<const CloudPlaceholders> CloudPlaceholders::system()
{
    static const auto none = std::make_shared<const NoPlaceholders>();
    return none;
}

} // namespace tarnwick::CloudSync
