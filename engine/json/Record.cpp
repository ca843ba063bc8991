/*
 * Writes records to JSON and reads them back by passing a visitor to Accept, which offers it the
 * fields one by one. Writer builds an object whose keys keep the visiting order. Reader looks each
 * key up and sets the field either to the value found or to zero, so no earlier content survives a
 * read. Nested records repeat this through ToJson or an inner Reader.
 */
#include "engine/json/RecordJson.h"

#include <limits>

#include "engine/json/JsonText.h"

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
        // A null child is written as an empty object, so reading it back gives an empty record,
        // not null.
        out[key] = held ? ToJson(*held) : OrderedJson::object();
    }
};

OrderedJson ToJson(const RecordBase& record) {
    Writer w;
    // Accept hands out mutable fields; the writer only reads them.
    const_cast<RecordBase&>(record).Accept(w);
    // A member is not moved on return by itself; without std::move the whole tree would be copied.
    return std::move(w.out);
}

// Unsigned values are compared first, because one beyond int64_t would turn negative in the
// conversion below. 2147483647 passes and 2147483648 does not; 3.0 is a float and is refused.
bool FitsInt32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
    if (!v.is_number_integer()) return false;
    int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
}

// Keeps a reference to the document, which must outlive the reader. With a null mistyped nothing
// is noted.
class Reader final : public FieldVisitor {
public:
    Reader(const nlohmann::json& j, std::vector<std::string>* mistyped, std::string prefix)
        : j_(j), mistyped_(mistyped), prefix_(std::move(prefix)) {}
    void Field(const char* key, bool& v) override {
        const auto* x = At(key);
        // Readable returns its last argument, which is false for a null x, so x is not followed
        // when the key is missing.
        v = Readable(key, x, x && x->is_boolean()) && x->get<bool>();
    }
    void Field(const char* key, int32_t& v) override {
        const auto* x = At(key);
        v = Readable(key, x, x && FitsInt32(*x)) ? static_cast<int32_t>(x->get<int64_t>()) : 0;
    }
    void Field(const char* key, double& v) override {
        const auto* x = At(key);
        v = Readable(key, x, x && x->is_number()) ? x->get<double>() : 0.0;
    }
    void Field(const char* key, std::string& v) override {
        const auto* x = At(key);
        v = Readable(key, x, x && x->is_string()) ? x->get<std::string>() : std::string();
    }
    void Field(const char* key, Child& v) override {
        const auto* x = At(key);
        // Renewed even when the key is missing, so old nested values do not stay.
        RecordBase& fresh = v.Renew();
        // A present value of another kind reads as an object with no keys: every field zero.
        if (Readable(key, x, x && x->is_object())) {
            // The prefix builds the path for mistyped: a bad field b inside a is noted as a/b.
            Reader inner(*x, mistyped_, prefix_ + key + "/");
            fresh.Accept(inner);
        }
    }

private:
    const nlohmann::json* At(const char* key) const {
        // A document that is not an object, a discarded one included, has no keys: its fields read
        // as zero and nothing is noted.
        if (!j_.is_object()) return nullptr;
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    // A missing key is fine; a present value that cannot be read is noted.
    bool Readable(const char* key, const nlohmann::json* x, bool ok) const {
        if (x && !ok && mistyped_) mistyped_->push_back(prefix_ + key);
        return ok;
    }
    const nlohmann::json& j_;
    std::vector<std::string>* mistyped_;
    std::string prefix_;
};

}  // namespace

void FromJson(RecordBase& record, const nlohmann::json& j, std::vector<std::string>* mistyped) {
    Reader r(j, mistyped, "");
    record.Accept(r);
}

std::string RecordBase::Serialize() const { return ToJson(*this).dump(); }

bool RecordBase::Deserialize(const std::string& text) {
    nlohmann::json j = ParseJsonText(text);
    // Runs for unreadable text too, so after a false result the record has been zeroed, not left
    // as it was.
    FromJson(*this, j);
    return j.is_object();
}

}  // namespace fb
