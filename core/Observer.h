#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"

namespace fb {

/// Named topics, each with a set of callbacks, notified by topic name.
class Observer : public Singleton<Observer> {
public:
    /// A callback taking one component (none when notified). Two callbacks are the same element
    /// when they call the same member function on the same object.
    class CallBackObsever {
    public:
        template <class C>
        static CallBackObsever Bind(C* object, void (C::*method)(Component*)) {
            CallBackObsever cb;
            cb.object_ = object;
            static_assert(sizeof(method) <= sizeof(cb.method_));
            std::memcpy(cb.method_, &method, sizeof(method));
            cb.fn_ = [object, method](Component* data) { (object->*method)(data); };
            return cb;
        }
        /// A free function; identity is the function itself.
        static CallBackObsever Bind(void (*fn)(Component*)) {
            CallBackObsever cb;
            std::memcpy(cb.method_, &fn, sizeof(fn));
            cb.fn_ = fn;
            return cb;
        }
        void operator()(Component* data) const {
            if (fn_) fn_(data);
        }
        bool operator==(const CallBackObsever& o) const {
            return object_ == o.object_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
        }

    private:
        const void* object_ = nullptr;
        unsigned char method_[2 * sizeof(void*)] = {};
        std::function<void(Component*)> fn_;
    };

    void AddObserver(const std::string& topicName, const CallBackObsever& callBackObsever);
    void RemoveObserver(const std::string& topicName, const CallBackObsever& callBackObsever);
    /// Calls every callback of the topic with none. A callback must not change this topic's set.
    void Notify(const std::string& topicName);

    std::map<std::string, std::vector<CallBackObsever>> dictObserver;

private:
    std::vector<CallBackObsever>& CreateListObserverForTopic(const std::string& topicName);
};

}  // namespace fb
