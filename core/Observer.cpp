/*
 * Keeps lists of callbacks under topic names and calls them on request. Adding, removing and
 * notifying reach their list through one lookup that creates a missing topic, so none of them
 * needs a not-found case.
 */
#include "core/Observer.h"

#include <algorithm>

namespace fb {

std::vector<Observer::CallBackObsever>& Observer::CreateListObserverForTopic(const std::string& topicName) {
    return dictObserver[topicName];
}

void Observer::AddObserver(const std::string& topicName, const CallBackObsever& cb) {
    auto& set = CreateListObserverForTopic(topicName);
    if (std::find(set.begin(), set.end(), cb) == set.end()) set.push_back(cb);
}

void Observer::RemoveObserver(const std::string& topicName, const CallBackObsever& cb) {
    auto& set = CreateListObserverForTopic(topicName);
    set.erase(std::remove(set.begin(), set.end(), cb), set.end());
}

void Observer::Notify(const std::string& topicName) {
    auto& set = CreateListObserverForTopic(topicName);
    // Free functions are never bound to an object, so they count as alive and stay.
    std::erase_if(set, [](const CallBackObsever& cb) { return !cb.alive(); });
    // A copy: a callback that changes the set must not move the elements being walked.
    const auto callbacks = set;
    for (const auto& cb : callbacks) cb(nullptr);
}

}  // namespace fb
