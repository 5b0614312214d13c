#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace PublicComponentCenter {

/// Routes reward reports of rewarded adverts to whoever registered the advert's id.
///
/// A reward event registers its id when acquired and unregisters it when released; a report for
/// an id that nobody registered reaches nobody.
class AdResultReceiver {
public:
    /// Called with the id that was reported.
    using Callback = std::function<void(const std::string& id)>;

    /// Registers `callback` for `id`, replacing an earlier one.
    void Register(const std::string& id, Callback callback);
    /// Forgets `id`; does nothing when it is not registered.
    void Unregister(const std::string& id);
    /// Whether `id` is registered.
    bool IsRegistered(const std::string& id) const { return callbacks.count(id) > 0; }
    /// Number of registered ids.
    std::size_t Count() const { return callbacks.size(); }
    /// Reports a reward earned for `id`; returns whether a callback received it.
    bool Report(const std::string& id);

private:
    std::map<std::string, Callback> callbacks;
};

}  // namespace PublicComponentCenter
