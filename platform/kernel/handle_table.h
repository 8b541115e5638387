// HandleTable: the 16-bit handles of one kind of object.
//
// A handle is the 1-based index of a slot; 0 is never a handle. Freed slots
// are reused, the most recently freed first, like the API's tables. When every
// slot is taken, allocate() returns 0: callers turn that into their own
// failure result, never a crash.
//
// References returned by get() stay valid while the handle lives, even
// across allocations of other handles: slots live in chunks of 64 that never
// move, so a handle reaches its slot with a shift and a mask.
//
// A slot holds its object with a flag telling whether it is live. An object
// type that has a `bool live` member of its own (false when default-made)
// and nothing to destroy keeps the flag there, in room it has anyway, so
// that its slots are smaller: tables of many small records are walked whole.
//
// Invariants: every handle on m_free names a slot that was free when it was
// pushed; a slot taken since (by allocate_run) is skipped when popped. Until
// allocate_run takes a slot below the end, every handle on m_free names a
// free slot, and handles are taken from it without a look at their slots.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
concept KeepsLiveFlag = std::is_trivially_destructible_v<T> && requires(T t) {
    { t.live } -> std::same_as<bool&>;
};

// The slot of an object that keeps its own live flag; reads and writes
// like the std::optional that holds the others.
template <typename T>
class FlaggedSlot {
public:
    explicit operator bool() const { return m_value.live; }
    T& operator*() { return m_value; }
    template <typename... Args>
    T& emplace(Args&&... args)
    {
        // The old object has nothing to destroy; the new one is made in its place.
        std::construct_at(&m_value, std::forward<Args>(args)...);
        m_value.live = true;
        return m_value;
    }
    void reset() { m_value.live = false; }

private:
    T m_value{};
};

template <typename T>
using HandleSlot = std::conditional_t<KeepsLiveFlag<T>, FlaggedSlot<T>, std::optional<T>>;

template <typename T>
class HandleTable {
public:
    // base: the value of the first handle; lets two tables share one number
    // space without overlap (window handles are unique across programs).
    explicit HandleTable(uint32_t capacity = 0xFFFF, uint16_t base = 1)
        : m_capacity(capacity < 0x10000u - base ? capacity : 0x10000u - base), m_base(base)
    {
    }

    // A new handle holding value, or 0 when the table is full; *object,
    // when asked for, is then the object it holds.
    uint16_t allocate(T value, T** object = nullptr)
    {
        uint16_t index = 0;
        for (;;) {
            if (m_free.empty()) {
                if (m_size >= m_capacity)
                    return 0;
                grow_to(m_size + 1);
                index = static_cast<uint16_t>(m_size - 1);
                break;
            }
            index = m_free.back();
            m_free.pop_back();
            if (!m_free_may_hold_taken || !slot(index))
                break;
        }
        uint16_t handle = take(index, std::move(value));
        if (object)
            *object = &*slot(index);
        return handle;
    }

    // `count` new handles in handles[], the ones that `count` calls of
    // allocate would give in turn, counted live at once; each must then be
    // given its object by place() before the table is used again. False,
    // with nothing taken and the table as it was, when it cannot give them
    // all. Finding every handle before any object is made lets the slots'
    // first reads overlap instead of waiting on each other.
    bool take_handles(uint32_t count, uint16_t* handles)
    {
        size_t free_end = m_free.size();
        uint32_t size = m_size;
        for (uint32_t k = 0; k < count;) {
            if (free_end > 0) {
                uint16_t index = m_free[--free_end];
                if (!m_free_may_hold_taken || !slot(index))
                    handles[k++] = static_cast<uint16_t>(index + m_base);
            } else if (size < m_capacity) {
                handles[k++] = static_cast<uint16_t>(size++ + m_base);
            } else {
                return false;
            }
        }
        m_free.resize(free_end);
        grow_to(size);
        m_live += count;
        return true;
    }
    // Gives a handle from take_handles its object, which then lives in it.
    T& place(uint16_t handle, T&& value)
    {
        return slot(static_cast<uint32_t>(handle) - m_base).emplace(std::move(value));
    }

    // `count` handles with consecutive values, the first returned; 0 when no
    // such run is free. Each slot gets a copy of value.
    uint16_t allocate_run(uint32_t count, const T& value)
    {
        if (count == 1)
            return allocate(value);
        uint32_t run = 0;
        for (uint32_t i = 0; i < m_size; ++i) {
            run = slot(i) ? 0 : run + 1;
            if (run == count) {
                m_free_may_hold_taken = true;
                return take_run(i + 1 - count, count, value);
            }
        }
        uint32_t start = m_size - run;
        if (start + count > m_capacity)
            return 0;
        // The free slots taken below the end are on m_free.
        if (run > 0)
            m_free_may_hold_taken = true;
        grow_to(start + count);
        return take_run(start, count, value);
    }

    // The object behind handle, or nullptr for 0, a freed or unknown handle.
    T* get(uint16_t handle)
    {
        uint32_t index = static_cast<uint32_t>(handle) - m_base;
        if (handle < m_base || index >= m_size || !slot(index))
            return nullptr;
        return &*slot(index);
    }
    const T* get(uint16_t handle) const { return const_cast<HandleTable*>(this)->get(handle); }

    // Frees handle; false when it was not live.
    bool release(uint16_t handle)
    {
        uint32_t index = static_cast<uint32_t>(handle) - m_base;
        if (handle < m_base || index >= m_size)
            return false;
        HandleSlot<T>& live = slot(index);
        if (!live)
            return false;
        live.reset();
        m_free.push_back(static_cast<uint16_t>(index));
        --m_live;
        return true;
    }

    // The slot of a live handle (its object is **slot) as get() finds it,
    // with the handle's place among the slots, for a release_found() after
    // it; nullptr for 0, a freed or unknown handle.
    HandleSlot<T>* find(uint16_t handle, uint32_t* index)
    {
        *index = static_cast<uint32_t>(handle) - m_base;
        if (handle < m_base || *index >= m_size)
            return nullptr;
        HandleSlot<T>& live = slot(*index);
        return live ? &live : nullptr;
    }
    // Frees the handle whose slot find() found at index.
    void release_found(HandleSlot<T>& live, uint32_t index)
    {
        live.reset();
        m_free.push_back(static_cast<uint16_t>(index));
        --m_live;
    }

    // release_found for many handles in a row, the free list and the live
    // count updated once for up to `most` of them: each single release
    // would otherwise wait on the one before's update of both. The handles
    // join the free list in the order they were released, when the batch is
    // flushed or ends; nothing else may take or free a handle of the table
    // before then.
    class ReleaseBatch {
    public:
        static constexpr uint32_t most = 256;
        explicit ReleaseBatch(HandleTable& table) : m_table(table) {}
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;
        ~ReleaseBatch() { flush(); }
        bool is_full() const { return m_count == most; }
        void release_found(HandleSlot<T>& live, uint32_t index)
        {
            live.reset();
            m_indices[m_count++] = static_cast<uint16_t>(index);
        }
        void flush()
        {
            m_table.m_free.insert(m_table.m_free.end(), m_indices, m_indices + m_count);
            m_table.m_live -= m_count;
            m_count = 0;
        }

    private:
        HandleTable& m_table;
        uint32_t m_count = 0;
        uint16_t m_indices[most];
    };

    uint32_t live_count() const { return m_live; }
    uint32_t capacity() const { return m_capacity; }

    // Calls fn(handle, object) for every live handle in handle order.
    template <typename Fn>
    void for_each(Fn&& fn)
    {
        for (uint32_t i = 0; i < m_size; ++i)
            if (slot(i))
                fn(static_cast<uint16_t>(i + m_base), *slot(i));
    }

private:
    static constexpr uint32_t chunk_bits = 6;
    static constexpr uint32_t chunk_slots = 1u << chunk_bits;
    using Chunk = std::array<HandleSlot<T>, chunk_slots>;

    HandleSlot<T>& slot(uint32_t index) { return (*m_chunks[index >> chunk_bits])[index & (chunk_slots - 1)]; }

    // Makes slots up to `size` exist (the new ones free).
    void grow_to(uint32_t size)
    {
        while (m_chunks.size() * chunk_slots < size)
            m_chunks.push_back(std::make_unique<Chunk>());
        m_size = size;
    }

    uint16_t take(uint16_t index, T value)
    {
        slot(index).emplace(std::move(value));
        ++m_live;
        return static_cast<uint16_t>(index + m_base);
    }
    uint16_t take_run(uint32_t start, uint32_t count, const T& value)
    {
        for (uint32_t i = start; i < start + count; ++i)
            slot(i).emplace(value);
        m_live += count;
        return static_cast<uint16_t>(start + m_base);
    }

    std::vector<std::unique_ptr<Chunk>> m_chunks;
    uint32_t m_size = 0; // slots that exist, live or free
    std::vector<uint16_t> m_free;
    bool m_free_may_hold_taken = false; // whether allocate_run took a slot that m_free names
    uint32_t m_capacity;
    uint16_t m_base;
    uint32_t m_live = 0;
};

} // namespace platform
