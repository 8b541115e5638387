// A global block locked for the length of a scope. get() is nullptr when the
// handle is 0 or not a live block; the destructor unlocks what was locked.
#pragma once

#include "win/kernel_memory.h"

template <typename T>
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL handle)
        : m_handle(handle)
        , m_data(handle ? static_cast<T*>(GlobalLock(handle)) : nullptr)
    {
    }
    ~LockedBlock()
    {
        if (m_data)
            GlobalUnlock(m_handle);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    T* get() const { return m_data; }
    T* operator->() const { return m_data; }
    T& operator*() const { return *m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    DWORD size() const { return m_data ? GlobalSize(m_handle) : 0; }

private:
    HGLOBAL m_handle;
    T* m_data;
};
