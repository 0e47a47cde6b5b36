#pragma once
// Non-owning references to objects and components.
//
// A Ref keeps the record it names readable after the object is destroyed (its plain fields stay
// as they were) and reports the destruction through alive() / operator bool. Records are freed
// once no Ref names them.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/Fatal.h"

namespace dustup {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> p) : ptr_(std::move(p)) {}
    // An empty Ref that remembers where a lookup failed, for the message when it is used.
    static Ref missing(std::string where) {
        Ref r;
        r.missingFrom_ = std::make_shared<const std::string>(std::move(where));
        return r;
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.shared()), missingFrom_(other.missingFrom_) {}

    // False when empty or when the named object has been destroyed.
    bool alive() const { return ptr_ && !ptr_->isDestroyed(); }
    explicit operator bool() const { return alive(); }
    bool empty() const { return !ptr_; }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T* get() const { return ptr_.get(); }
    const std::shared_ptr<T>& shared() const { return ptr_; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return ptr_.get() == o.get();
    }
    bool operator==(const T* p) const { return ptr_.get() == p; }

private:
    T& deref() const {
        if (!ptr_) {
            std::string msg = "empty reference to a ";
            msg += typeName<T>();
            if (missingFrom_) msg += " (no " + std::string(typeName<T>()) + " on " + *missingFrom_ + ")";
            fatal(msg);
        }
        return *ptr_;
    }

    template <class U>
    friend class Ref;

    std::shared_ptr<T> ptr_;
    // Where the lookup that made an empty Ref looked; shared by its copies, and null for every
    // Ref that names something, so that fields holding Refs stay small.
    std::shared_ptr<const std::string> missingFrom_;
};

}  // namespace dustup
