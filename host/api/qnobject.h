#pragma once
// A reference-counted implementation base for boundary objects.

#include "host/api/qnunknown.h"

#include <atomic>

template <class... Interfaces> class QnObject : public Interfaces... {
public:
    int AddRef() noexcept override { return ++refs_; }
    int Release() noexcept override {
        const int left = --refs_;
        if (left == 0) {
            BeforeDestruction();
            delete this;
        }
        return left;
    }
    qn::HResult QueryInterface(const QUuid& iid, void** object) noexcept override {
        *object = nullptr;
        (void)((FindIn<Interfaces>(iid, object)) || ...);
        if (!*object)
            *object = QueryExtra(iid);
        if (!*object)
            return qn::QN_NOINTERFACE;
        AddRef();
        return qn::QN_OK;
    }

protected:
    virtual ~QnObject() = default;
    // Runs once the last reference is gone, while the object is still whole (virtual calls
    // reach the most derived class here, unlike in a destructor).
    virtual void BeforeDestruction() noexcept {}
    // Interfaces answered beyond the listed ones (for instance the bases of an interface).
    virtual void* QueryExtra(const QUuid& iid) { return nullptr; }

private:
    template <class I> bool FindIn(const QUuid& iid, void** object) {
        if (iid != I::IID)
            return false;
        *object = static_cast<I*>(this);
        return true;
    }
    std::atomic<int> refs_{0};
};
