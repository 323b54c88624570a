// JsonPointer: an RFC 6901 pointer ("/objects/0/name") that grows as a reader or writer descends and
// shrinks back as it leaves, shared by loading and saving so that both name a value the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace loom {

class JsonPointer {
public:
    // Cuts the pointer back to where it was when it goes out of scope.
    class [[nodiscard]] Scope {
    public:
        Scope(std::string& pointer, std::size_t restore) : pointer_(pointer), restore_(restore) {}
        ~Scope() { pointer_.resize(restore_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string& pointer_;
        std::size_t restore_;
    };
    // Appends "/key" (with '~' and '/' escaped as "~0" and "~1") or "/index" until the scope ends.
    static Scope Key(std::string& pointer, std::string_view key);
    static Scope Index(std::string& pointer, std::size_t index);
};

}  // namespace loom
