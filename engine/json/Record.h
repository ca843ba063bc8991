#pragma once
// Plain records that serialize to JSON with their keys in declaration order.
//
//   struct Point : Record<Point> {
//       int x = 0; std::string label;
//       template <class V> void VisitFields(V&& v) { v("x", x); v("label", label); }
//   };
//
// Field types: bool, int32_t, double, std::string and std::shared_ptr<R> of another record.
// Reading is forgiving: a missing key, or a value of the wrong type, leaves the field at its zero
// value (false, 0, empty text, an empty nested record); unknown keys are ignored.
#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace fb {

using OrderedJson = nlohmann::ordered_json;

/// Type-erased access to a record's fields by name.
class RecordBase {
public:
    virtual ~RecordBase() = default;
    virtual OrderedJson ToJson() const = 0;
    virtual void FromJson(const nlohmann::json& j) = 0;
    /// The field's value (records by shared pointer); false when there is no such field.
    virtual bool GetField(std::string_view name, std::any& out) const = 0;
    /// Sets a field from a value of exactly its type; false (and nothing changed) otherwise.
    virtual bool SetField(std::string_view name, const std::any& value) = 0;
    /// The nested record held by a record-typed field, or null.
    virtual RecordBase* ChildRecord(std::string_view name) = 0;
    std::string Serialize() const { return ToJson().dump(); }
};

template <class T>
struct IsRecordPtr : std::false_type {};
template <class R>
struct IsRecordPtr<std::shared_ptr<R>> : std::is_base_of<RecordBase, R> {};

template <class Derived>
class Record : public RecordBase {
public:
    OrderedJson ToJson() const override {
        OrderedJson j = OrderedJson::object();
        Self().VisitFields([&](const char* key, auto& field) { j[key] = Write(field); });
        return j;
    }
    void FromJson(const nlohmann::json& j) override {
        Self().VisitFields([&](const char* key, auto& field) {
            if (j.is_object() && j.contains(key))
                Read(j.at(key), field);
            else
                Zero(field);
        });
    }
    bool GetField(std::string_view name, std::any& out) const override {
        bool found = false;
        Self().VisitFields([&](const char* key, auto& field) {
            if (!found && name == key) {
                out = field;
                found = true;
            }
        });
        return found;
    }
    bool SetField(std::string_view name, const std::any& value) override {
        bool ok = false;
        Self().VisitFields([&](const char* key, auto& field) {
            using F = std::decay_t<decltype(field)>;
            if (ok || name != key) return;
            if (const F* v = std::any_cast<F>(&value)) {
                field = *v;
                ok = true;
            }
        });
        return ok;
    }
    RecordBase* ChildRecord(std::string_view name) override {
        RecordBase* child = nullptr;
        Self().VisitFields([&](const char* key, auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (IsRecordPtr<F>::value)
                if (!child && name == key) child = field.get();
        });
        return child;
    }
    /// Parses text into a fresh record; on bad JSON ok is false and the record is all zero.
    static std::shared_ptr<Derived> Parse(const std::string& text, bool* ok = nullptr) {
        auto r = std::make_shared<Derived>();
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (ok) *ok = j.is_object();
        r->FromJson(j.is_object() ? j : nlohmann::json::object());
        return r;
    }

private:
    Derived& Self() const { return const_cast<Derived&>(static_cast<const Derived&>(*this)); }

    template <class F>
    static OrderedJson Write(const F& f) {
        if constexpr (IsRecordPtr<F>::value)
            return f ? f->ToJson() : OrderedJson::object();
        else
            return OrderedJson(f);
    }
    template <class F>
    static void Zero(F& f) {
        if constexpr (IsRecordPtr<F>::value)
            f = std::make_shared<typename F::element_type>();
        else
            f = F{};
    }
    template <class F>
    static void Read(const nlohmann::json& v, F& f) {
        if constexpr (std::is_same_v<F, bool>) {
            if (v.is_boolean()) f = v.get<bool>(); else f = false;
        } else if constexpr (std::is_same_v<F, int32_t>) {
            bool fits = v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                        v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            f = fits ? static_cast<int32_t>(v.get<int64_t>()) : 0;
        } else if constexpr (std::is_same_v<F, double>) {
            f = v.is_number() ? v.get<double>() : 0.0;
        } else if constexpr (std::is_same_v<F, std::string>) {
            f = v.is_string() ? v.get<std::string>() : std::string();
        } else if constexpr (IsRecordPtr<F>::value) {
            f = std::make_shared<typename F::element_type>();
            f->FromJson(v.is_object() ? v : nlohmann::json::object());
        } else {
            static_assert(sizeof(F) == 0, "unsupported record field type");
        }
    }
};

}  // namespace fb
