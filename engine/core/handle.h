#pragma once
// Handles: the only way one object or component refers to another across
// frames. A handle reads empty once its target is destroyed; using an empty
// handle throws MissingReference, which the engine's error boundary turns into
// one logged error that ends only the operation that needed the reference.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/type_name.h"

namespace engine {

class Object;
class Component;

// Shared by an object or component and every handle to it; cleared when the
// target is destroyed.
struct Anchor {
    Object* object = nullptr;
    Component* component = nullptr;
};

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// While an object hierarchy is being cloned, copies of handles that point
// into the original hierarchy are redirected to the copy.
class CloneRemap {
public:
    virtual ~CloneRemap() = default;
    virtual std::shared_ptr<Anchor> map(const std::shared_ptr<Anchor>& original) const = 0;
};
const CloneRemap* active_clone_remap();
void set_active_clone_remap(const CloneRemap* remap);

const std::shared_ptr<Anchor>& anchor_of(const Object& object);
const std::shared_ptr<Anchor>& anchor_of(const Component& component);
}  // namespace detail

// T may be an incomplete type where a handle is declared; it must be complete
// where the handle is read.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) anchor_ = detail::anchor_of(*target);
    }
    Handle(T& target) : anchor_(detail::anchor_of(target)) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : anchor_(other.anchor()) {}

    Handle(const Handle& other) : anchor_(remapped(other.anchor_)) {}
    Handle(Handle&&) noexcept = default;
    Handle& operator=(const Handle& other) {
        anchor_ = other.anchor_;
        return *this;
    }
    Handle& operator=(Handle&&) noexcept = default;

    // The target, or nullptr once it is destroyed.
    T* get() const {
        if (!anchor_) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return anchor_->object;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "handles refer to objects or components");
            return static_cast<T*>(anchor_->component);
        }
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    void reset() { anchor_.reset(); }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& deref() const {
        T* target = get();
        if (!target) throw MissingReference("missing reference to " + type_name<T>());
        return *target;
    }
    static std::shared_ptr<Anchor> remapped(const std::shared_ptr<Anchor>& anchor) {
        const detail::CloneRemap* remap = detail::active_clone_remap();
        return remap && anchor ? remap->map(anchor) : anchor;
    }

    std::shared_ptr<Anchor> anchor_;
};

// A handle to a component as a more derived type; empty if it is not one.
template <class T, class U>
Handle<T> handle_cast(const Handle<U>& handle) {
    return Handle<T>(dynamic_cast<T*>(handle.get()));
}

}  // namespace engine
