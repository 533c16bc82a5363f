#pragma once
// An owning reference to a boundary object: adds a reference when taken, releases it when dropped.

#include "host/api/qnunknown.h"

#include <utility>

template <class T> class QnRef {
public:
    QnRef() = default;
    QnRef(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit QnRef(T* p) : ptr_(p) {
        if (ptr_)
            ptr_->AddRef();
    }
    QnRef(const QnRef& other) : QnRef(other.ptr_) {}
    QnRef(QnRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U> QnRef(const QnRef<U>& other) : QnRef(static_cast<T*>(other.get())) {}
    ~QnRef() { reset(); }

    QnRef& operator=(QnRef other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    // Adopts p without adding a reference (p arrives with one already counted for us).
    static QnRef Adopt(T* p) {
        QnRef r;
        r.ptr_ = p;
        return r;
    }

    void reset() {
        if (T* p = std::exchange(ptr_, nullptr))
            p->Release();
    }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const QnRef& other) const { return ptr_ == other.ptr_; }

    // Asks the object for another of its interfaces; empty when it has none.
    template <class U> QnRef<U> As() const {
        void* out = nullptr;
        if (!ptr_ || !qn::Succeeded(ptr_->QueryInterface(U::IID, &out)) || !out)
            return {};
        return QnRef<U>::Adopt(static_cast<U*>(out));
    }

private:
    T* ptr_ = nullptr;
};
