#pragma once

#include <cstdint>
#include <utility>

namespace Vyr::Java
{

class IJavaBridge;

/// A bridge's name for one reference to a Java object or class; 0 is Java's null.
enum class JavaHandle : std::uintptr_t
{
    Null = 0,
};

/// One reference to a Java object or class that a bridge handed out. It is released when the
/// `JavaRef` goes (or on `Reset`), so every object obtained from Java is released after use. The
/// bridge must outlive its references. A null `JavaRef` stands for Java's null.
class JavaRef
{
public:
    JavaRef() noexcept = default;
    JavaRef(IJavaBridge& bridge, JavaHandle handle) noexcept
        : bridge_(handle == JavaHandle::Null ? nullptr : &bridge), handle_(handle)
    {
    }
    JavaRef(const JavaRef&) = delete;
    JavaRef& operator=(const JavaRef&) = delete;
    JavaRef(JavaRef&& other) noexcept
        : bridge_(std::exchange(other.bridge_, nullptr)),
          handle_(std::exchange(other.handle_, JavaHandle::Null))
    {
    }
    JavaRef& operator=(JavaRef&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            bridge_ = std::exchange(other.bridge_, nullptr);
            handle_ = std::exchange(other.handle_, JavaHandle::Null);
        }
        return *this;
    }
    ~JavaRef() { Reset(); }

    [[nodiscard]] JavaHandle Handle() const noexcept { return handle_; }
    [[nodiscard]] bool IsNull() const noexcept { return handle_ == JavaHandle::Null; }
    explicit operator bool() const noexcept { return !IsNull(); }

    /// Releases the reference now; the `JavaRef` is null afterwards.
    void Reset() noexcept;

private:
    IJavaBridge* bridge_ = nullptr;
    JavaHandle handle_ = JavaHandle::Null;
};

}  // namespace Vyr::Java
