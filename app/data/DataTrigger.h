#pragma once
#include <any>
#include <map>
#include <string>
#include <vector>

#include "core/Action.h"

namespace fb {

/// Process-wide registry from a document path to the listeners of changes at that path.
class DataTrigger {
public:
    /// Adds a listener, identified by its owner; the same owner added twice is called twice.
    static void RegisterValueChange(const std::string& path, const void* owner, ActionObject listener);
    /// Removes every registration of that owner on the path (the path's event stays).
    static void UnRegisterValueChange(const std::string& path, const void* owner);
    /// Calls the path's listeners in the order they were added.
    static void TriggerEventData(const std::any& data, const std::string& path);
    static void Reset();

private:
    struct Entry {
        const void* owner;
        ActionObject fn;
    };
    static std::map<std::string, std::vector<Entry>>& dicOnvalueChange();
};

}  // namespace fb
