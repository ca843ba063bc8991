/*
 * Delivers change notices by exact path: a listener on "info" hears of a write to "info/removead"
 * because DataBaseModel triggers each prefix separately. The owner pointer is just compared, to
 * find the registrations to remove.
 */
#include "app/data/DataTrigger.h"

#include <algorithm>

namespace fb {

std::map<std::string, std::vector<DataTrigger::Entry>>& DataTrigger::dicOnvalueChange() {
    // Built at first use, so registration works regardless of static initialisation order.
    static std::map<std::string, std::vector<Entry>> m;
    return m;
}

void DataTrigger::RegisterValueChange(const std::string& path, const void* owner, ActionObject listener) {
    dicOnvalueChange()[path].push_back({owner, std::move(listener)});
}

void DataTrigger::UnRegisterValueChange(const std::string& path, const void* owner) {
    auto it = dicOnvalueChange().find(path);
    if (it == dicOnvalueChange().end()) return;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.owner == owner; }), v.end());
}

void DataTrigger::TriggerEventData(const std::any& data, const std::string& path) {
    auto it = dicOnvalueChange().find(path);
    if (it == dicOnvalueChange().end()) return;
    // A listener may register more; call the ones present now.
    auto listeners = it->second;
    // A listener removed during the round is still called in it.
    for (auto& e : listeners) e.fn(data);
}

void DataTrigger::Reset() { dicOnvalueChange().clear(); }

}  // namespace fb
