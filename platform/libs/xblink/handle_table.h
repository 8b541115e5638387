// Open tables and indexes by handle: handles are slot numbers from 1, so a
// stale or invented handle finds nothing rather than another's object.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

namespace xblink {

template <typename T>
class HandleTable {
public:
    static constexpr size_t capacity = 64;

    // The new handle, 0 when every slot is taken.
    WORD add(std::unique_ptr<T> item)
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i]) {
                m_items[i] = std::move(item);
                return static_cast<WORD>(i + 1);
            }
        if (m_items.size() == capacity)
            return 0;
        m_items.push_back(std::move(item));
        return static_cast<WORD>(m_items.size());
    }

    T* find(WORD handle) const
    {
        return handle >= 1 && handle <= m_items.size() ? m_items[handle - 1].get() : nullptr;
    }

    std::unique_ptr<T> remove(WORD handle)
    {
        if (!find(handle))
            return nullptr;
        return std::move(m_items[handle - 1]);
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

} // namespace xblink
