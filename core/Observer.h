#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Object.h"

namespace fb {

/// Named topics, each with a set of callbacks, notified by topic name.
class Observer : public Singleton<Observer> {
public:
    /// A callback taking one component (none when notified). Two callbacks are the same element
    /// when they call the same member function on the same object. The object is held weakly:
    /// once it is destroyed the callback is skipped and the topic drops it.
    class CallBackObsever {
    public:
        template <class C>
        static CallBackObsever Bind(C* object, void (C::*method)(Component*)) {
            static_assert(std::is_base_of_v<Object, C>,
                          "an observer's listener must be an engine object, so that a destroyed one is skipped");
            CallBackObsever cb;
            cb.bound_ = true;
            cb.object_ = object;
            static_assert(sizeof(method) <= sizeof(cb.method_));
            std::memcpy(cb.method_, &method, sizeof(method));
            cb.fn_ = [target = Ref<C>(object), method](Component* data) {
                if (C* o = target.get()) (o->*method)(data);
            };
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
        /// False once the bound object is destroyed.
        bool alive() const { return !bound_ || object_; }
        bool operator==(const CallBackObsever& o) const {
            return object_.handle() == o.object_.handle() && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
        }

    private:
        bool bound_ = false;
        Ref<Object> object_;
        unsigned char method_[2 * sizeof(void*)] = {};
        std::function<void(Component*)> fn_;
    };

    void AddObserver(const std::string& topicName, const CallBackObsever& callBackObsever);
    void RemoveObserver(const std::string& topicName, const CallBackObsever& callBackObsever);
    /// Calls every live callback of the topic with none and drops those of destroyed objects. A
    /// callback may add or remove callbacks of the topic; that counts from the next Notify.
    void Notify(const std::string& topicName);

    std::map<std::string, std::vector<CallBackObsever>> dictObserver;

private:
    std::vector<CallBackObsever>& CreateListObserverForTopic(const std::string& topicName);
};

}  // namespace fb
