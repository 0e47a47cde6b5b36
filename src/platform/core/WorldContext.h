#pragma once
// State kept per world. Each kind of state is given a place once (its index, the same in every
// world); a world makes its own value there on first use and drops it as it ends. Reaching a
// value is an index into a list: no name look-up, and no allocation after the first use.
#include <cstddef>
#include <memory>
#include <vector>

namespace dustup {

class WorldContext {
public:
    WorldContext() = default;
    WorldContext(const WorldContext&) = delete;
    WorldContext& operator=(const WorldContext&) = delete;

    // This world's value of kind T, made value-initialised (T{}) on first use.
    template <class T>
    T& get() {
        const std::size_t index = indexOf<T>();
        if (index < values_.size() && values_[index]) return static_cast<Held<T>&>(*values_[index]).value;
        return make<T>(index);
    }

    // Drops every value, as the world ends.
    void clear();

private:
    struct Value {
        virtual ~Value() = default;
    };
    template <class T>
    struct Held final : Value {
        T value{};
    };

    template <class T>
    static std::size_t indexOf() {
        static const std::size_t index = nextIndex();
        return index;
    }
    static std::size_t nextIndex();

    template <class T>
    T& make(std::size_t index) {
        if (index >= values_.size()) values_.resize(index + 1);
        auto held = std::make_unique<Held<T>>();
        T& value = held->value;
        values_[index] = std::move(held);
        return value;
    }

    std::vector<std::unique_ptr<Value>> values_;
};

}  // namespace dustup
