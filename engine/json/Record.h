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
//
// The JSON code lives in Record.cpp behind FieldVisitor, so this header (included by every toy
// through the settings facade) pulls in no JSON library. A .cpp file that holds a parsed document
// reads it with engine/json/RecordJson.h.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace fb {

class RecordBase;

/// Sees every field of a record, one overload per field type.
class FieldVisitor {
public:
    /// A record-typed field.
    class Child {
    public:
        /// The record the field holds, or null.
        virtual RecordBase* Held() const = 0;
        /// Replaces it with a fresh default record and returns that.
        virtual RecordBase& Renew() = 0;

    protected:
        ~Child() = default;
    };
    virtual void Field(const char* key, bool& value) = 0;
    virtual void Field(const char* key, int32_t& value) = 0;
    virtual void Field(const char* key, double& value) = 0;
    virtual void Field(const char* key, std::string& value) = 0;
    virtual void Field(const char* key, Child& value) = 0;

protected:
    ~FieldVisitor() = default;
};

/// Type-erased access to a record's fields by name.
class RecordBase {
public:
    virtual ~RecordBase() = default;
    /// Offers every field to the visitor, in declaration order.
    virtual void Accept(FieldVisitor& visitor) = 0;
    /// The field's value (records by shared pointer); false when there is no such field.
    virtual bool GetField(std::string_view name, std::any& out) const = 0;
    /// Sets a field from a value of exactly its type; false (and nothing changed) otherwise.
    virtual bool SetField(std::string_view name, const std::any& value) = 0;
    /// The nested record held by a record-typed field, or null.
    virtual RecordBase* ChildRecord(std::string_view name) = 0;
    /// Compact JSON text, keys in declaration order.
    std::string Serialize() const;
    /// Reads JSON text into the fields; text that is not a JSON object, or nests deeper than
    /// kMaxJsonDepth (engine/json/JsonText.h), reads as all zero and gives false.
    bool Deserialize(const std::string& text);
};

template <class T>
struct IsRecordPtr : std::false_type {};
template <class R>
struct IsRecordPtr<std::shared_ptr<R>> : std::is_base_of<RecordBase, R> {};

template <class Derived>
class Record : public RecordBase {
public:
    void Accept(FieldVisitor& visitor) override {
        Self().VisitFields([&](const char* key, auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (IsRecordPtr<F>::value) {
                ChildOf<F> child(field);
                visitor.Field(key, child);
            } else {
                static_assert(std::is_same_v<F, bool> || std::is_same_v<F, int32_t> || std::is_same_v<F, double> ||
                                  std::is_same_v<F, std::string>,
                              "unsupported record field type");
                visitor.Field(key, field);
            }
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
        bool object = r->Deserialize(text);
        if (ok) *ok = object;
        return r;
    }

private:
    Derived& Self() const { return const_cast<Derived&>(static_cast<const Derived&>(*this)); }

    template <class P>
    class ChildOf final : public FieldVisitor::Child {
    public:
        explicit ChildOf(P& field) : field_(field) {}
        RecordBase* Held() const override { return field_.get(); }
        RecordBase& Renew() override {
            field_ = std::make_shared<typename P::element_type>();
            return *field_;
        }

    private:
        P& field_;
    };
};

}  // namespace fb
