#include "services/AdResultReceiver.h"

namespace PublicComponentCenter {

void AdResultReceiver::Register(const std::string& id, Callback callback) { callbacks[id] = std::move(callback); }

void AdResultReceiver::Unregister(const std::string& id) { callbacks.erase(id); }

bool AdResultReceiver::Report(const std::string& id) {
    auto it = callbacks.find(id);
    if (it == callbacks.end()) return false;
    // A copy, because the callback may release its own event and so unregister itself.
    Callback callback = it->second;
    callback(id);
    return true;
}

}  // namespace PublicComponentCenter
