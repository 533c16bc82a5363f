#pragma once
// Reference counting and interface queries shared by every object that crosses the host boundary.
// Methods of the boundary never throw: they answer a status code and hand results back through
// out-parameters, so that no exception crosses from one side to the other.

#include <QUuid>
#include <QtGlobal>

namespace qn {

using HResult = qint32;
inline constexpr HResult QN_OK = 0;
inline constexpr HResult QN_FALSE = 1;
inline constexpr HResult QN_FAIL = qint32(0x80004005);
inline constexpr HResult QN_NOINTERFACE = qint32(0x80004002);

inline bool Succeeded(HResult hr) {
    return hr >= 0;
}

} // namespace qn

// Base of every boundary interface. An object lives while somebody holds a reference.
class IQNUnknown {
public:
    virtual qn::HResult QueryInterface(const QUuid& iid, void** object) noexcept = 0;
    virtual int AddRef() noexcept = 0;
    virtual int Release() noexcept = 0;

protected:
    virtual ~IQNUnknown() = default;
};
