#include "engine/json/RecordJson.h"

#include <limits>

namespace fb {

namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson ToJson(const RecordBase& record);

class Writer final : public FieldVisitor {
public:
    OrderedJson out = OrderedJson::object();
    void Field(const char* key, bool& v) override { out[key] = v; }
    void Field(const char* key, int32_t& v) override { out[key] = v; }
    void Field(const char* key, double& v) override { out[key] = v; }
    void Field(const char* key, std::string& v) override { out[key] = v; }
    void Field(const char* key, Child& v) override {
        const RecordBase* held = v.Held();
        out[key] = held ? ToJson(*held) : OrderedJson::object();
    }
};

OrderedJson ToJson(const RecordBase& record) {
    Writer w;
    // Accept hands out mutable fields; the writer only reads them.
    const_cast<RecordBase&>(record).Accept(w);
    return std::move(w.out);
}

bool FitsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
    if (!v.is_number_integer()) return false;
    int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

class Reader final : public FieldVisitor {
public:
    explicit Reader(const nlohmann::json& j) : j_(j) {}
    void Field(const char* key, bool& v) override {
        const auto* x = At(key);
        v = x && x->is_boolean() && x->get<bool>();
    }
    void Field(const char* key, int32_t& v) override {
        const auto* x = At(key);
        v = x && FitsInt32(*x) ? static_cast<int32_t>(x->get<int64_t>()) : 0;
    }
    void Field(const char* key, double& v) override {
        const auto* x = At(key);
        v = x && x->is_number() ? x->get<double>() : 0.0;
    }
    void Field(const char* key, std::string& v) override {
        const auto* x = At(key);
        v = x && x->is_string() ? x->get<std::string>() : std::string();
    }
    void Field(const char* key, Child& v) override {
        const auto* x = At(key);
        RecordBase& fresh = v.Renew();
        // A present value of another kind reads as an object with no keys: every field zero.
        if (x) FromJson(fresh, *x);
    }

private:
    const nlohmann::json* At(const char* key) const {
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    const nlohmann::json& j_;
};

}  // namespace

void FromJson(RecordBase& record, const nlohmann::json& j) {
    Reader r(j);
    record.Accept(r);
}

std::string RecordBase::Serialize() const { return ToJson(*this).dump(); }

bool RecordBase::Deserialize(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    FromJson(*this, j);
    return j.is_object();
}

}  // namespace fb
