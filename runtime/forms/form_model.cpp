// Form records: creation, release, object lookup, ordering and deletion.
//
// Deletion closes the gap in the array, so indexes after the deleted entry
// move down by one; every step that follows a removal finds its objects again
// by id. The last id only goes down when a Group that held it is deleted from
// the end of the array, so ids stay unique.
#include "forms/form_model.h"

#include "form_window_words.h"
#include "object_styles.h"
#include "forms/field_value_texts.h"
#include "forms/form_window_services.h"
#include "forms/heaps.h"
#include "forms/locked_block.h"
#include "forms/object_value_access.h"
#include "forms/typed_values.h"

#include "win/gdi.h"
#include "win/user.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DWORD record_bytes(DWORD capacity) { return FORM_HEADER_SIZE + capacity * FORM_OBJECT_SIZE; }

bool is_kind(const FormObject& object, ObjectKind kind) { return object.kind == static_cast<WORD>(kind); }

// Takes the entry at the index out of the array: the entries after it move
// down and the count drops. Returns the entry as it was.
FormObject remove_entry(FormRecord* form, int index)
{
    FormObject* objects = form_objects(form);
    FormObject removed = objects[index];
    std::memmove(&objects[index], &objects[index + 1], (form->object_count - index - 1) * sizeof(FormObject));
    --form->object_count;
    std::memset(&objects[form->object_count], 0, sizeof(FormObject));
    return removed;
}


// Frees a removed entry; a Data Field of a shown form first leaves the
// form's editor.
void free_removed(HWND form_window, FormObject& removed)
{
    if (form_window && is_kind(removed, ObjectKind::DataField))
        release_data_field(form_window, removed);
    free_object_contents(removed);
}

void delete_companion(HWND form_window, HGLOBAL record, int16_t companion)
{
    if (companion < 0)
        return;
    int index = find_object_index(record, static_cast<WORD>(companion));
    if (index >= 0)
        delete_object_in_record(form_window, record, index);
}

void delete_single_object(HWND form_window, HGLOBAL record, int index)
{
    FormObject removed;
    {
        LockedBlock<FormRecord> form(record);
        if (form_window)
            draw_selection(form_window);
        RECT area = form_rect_to_device(form_window, form_objects(form.get())[index].rect);
        removed = remove_entry(form.get(), index);
        if (form_window) {
            SetWindowWord(form_window, FORM_WORD_PRESSED, static_cast<WORD>(-1));
            if (is_kind(removed, ObjectKind::Line)) {
                area.left = static_cast<int16_t>(area.left - 16);
                area.top = static_cast<int16_t>(area.top - 16);
                area.right = static_cast<int16_t>(area.right + 8);
                area.bottom = static_cast<int16_t>(area.bottom + 8);
            }
            InvalidateRect(form_window, &area, TRUE);
        }
    }
    free_removed(form_window, removed);
    delete_companion(form_window, record, removed.companion);
}

void delete_group(HWND form_window, HGLOBAL record, int index)
{
    WORD group_id = 0;
    std::vector<WORD> members;
    {
        LockedBlock<FormRecord> form(record);
        if (form_window)
            draw_selection(form_window);
        const FormObject& group = form_objects(form.get())[index];
        group_id = group.id;
        members = group_member_ids(group.data);
    }
    for (WORD member_id : members) {
        if (member_id == group_id)
            continue;
        FormObject removed;
        {
            LockedBlock<FormRecord> form(record);
            int member = find_object_index(form.get(), member_id);
            if (member < 0)
                continue;
            removed = remove_entry(form.get(), member);
        }
        free_removed(form_window, removed);
        delete_companion(form_window, record, removed.companion);
    }
    LockedBlock<FormRecord> form(record);
    int group_index = find_object_index(form.get(), group_id);
    if (group_index < 0)
        return;
    if (form_window) {
        SetWindowWord(form_window, FORM_WORD_PRESSED, static_cast<WORD>(-1));
        invalidate_object(form_window, group_index);
    }
    bool was_last = group_index == form->object_count - 1;
    FormObject removed = remove_entry(form.get(), group_index);
    if (was_last && removed.id == form->last_id)
        --form->last_id;
    free_removed(form_window, removed);
}

} // namespace

std::vector<WORD> group_member_ids(HGLOBAL members)
{
    std::vector<WORD> ids;
    LockedBlock<const BYTE> list(members);
    if (!list || list.size() < 2)
        return ids;
    WORD count = 0;
    std::memcpy(&count, list.get(), 2);
    DWORD available = (list.size() - 2) / 2;
    ids.resize(count < available ? count : available);
    if (!ids.empty())
        std::memcpy(ids.data(), list.get() + 2, ids.size() * 2);
    return ids;
}

HGLOBAL new_form_record()
{
    HGLOBAL record = GlobalAlloc(GHND, record_bytes(FORM_OBJECT_GROWTH));
    LockedBlock<FormRecord> form(record);
    if (!form)
        return record;
    form->version = FORM_VERSION;
    form->capacity = FORM_OBJECT_GROWTH;
    form->window_cx = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN));
    form->window_cy = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN));
    form->extent_cx = static_cast<int16_t>(GetSystemMetrics(SM_CXFULLSCREEN) - 2 * GetSystemMetrics(SM_CXFRAME));
    form->extent_cy = static_cast<int16_t>(GetSystemMetrics(SM_CYFULLSCREEN) - 2 * GetSystemMetrics(SM_CYFRAME));
    form->check_word = FORM_CHECK_WORD;
    form->form_color = SYSTEM_COLOR;
    form->window_style = NEW_FORM_WINDOW_STYLE;
    return record;
}

namespace {

// Frees global blocks and heap blocks as GlobalFree and main_heap_free one
// by one would, in the same order, so that handles are reused in the same
// order, but a run of them at a time. A heap block inside a segment (offset
// not 0) frees no global block, so it may wait beside the global ones; a
// heap block of its own (offset 0) is a global block and is freed at its
// turn. Whatever else may free blocks (a window, a picture, an icon) comes
// after a flush().
class PendingReleases {
public:
    // Room for the blocks of object_count objects: a style, a data, an
    // auxiliary and an action block each, the form's own four, and a name.
    explicit PendingReleases(size_t object_count = 1)
        : m_global(std::make_unique_for_overwrite<HGLOBAL[]>(4 * object_count + 4))
        , m_heap(std::make_unique_for_overwrite<HeapBlock[]>(object_count))
    {
    }
    PendingReleases(const PendingReleases&) = delete;
    PendingReleases& operator=(const PendingReleases&) = delete;
    ~PendingReleases() { flush(); }

    // Each block is stored whatever it is and counted only when it is one:
    // no branch for the many objects that lack a block of a kind.
    void global(HGLOBAL block)
    {
        m_global[m_global_count] = block;
        m_global_count += block != 0;
    }
    void heap(HeapBlock block)
    {
        m_heap[m_heap_count] = block;
        m_heap_count += block != 0;
        if (block && OFFSETOF(block) == 0)
            flush();
    }
    void flush()
    {
        global_free_all(static_cast<UINT>(m_global_count), m_global.get());
        m_global_count = 0;
        main_heap_free_all(static_cast<UINT>(m_heap_count), m_heap.get());
        m_heap_count = 0;
    }

private:
    std::unique_ptr<HGLOBAL[]> m_global;
    size_t m_global_count = 0;
    std::unique_ptr<HeapBlock[]> m_heap;
    size_t m_heap_count = 0;
};

// Inlined into free_form_record's loop over a form's objects, for which a
// call each costs as much as the common case's work.
[[gnu::always_inline]] inline void release_object_contents(FormObject& object, PendingReleases& releases)
{
    if (is_picture_kind(object.kind)) {
        WORD type = picture_kind(object.sub_kind);
        if (is_block_value(type)) {
            releases.global(object.data);
        } else {
            releases.flush();
            free_data_handle(object.data, object.auxiliary, type);
        }
        object.auxiliary = 0;
    } else {
        releases.global(object.data);
    }
    object.data = 0;
    if (object.control) {
        releases.flush();
        DestroyWindow(object.control);
    }
    object.control = 0;
    releases.global(object.auxiliary);
    object.auxiliary = 0;
    if (object.style && is_kind(object, ObjectKind::DataField)) {
        releases.flush();
        LockedBlock<FieldValue> field(object.style);
        if (field && field.size() >= sizeof(FieldValue))
            free_field_value_texts(*field.get());
    }
    releases.global(object.style);
    object.style = 0;
    releases.global(object.action);
    object.action = 0;
    releases.heap(object.name);
    object.name = 0;
}

} // namespace

void free_object_contents(FormObject& object)
{
    PendingReleases releases;
    release_object_contents(object, releases);
}

HGLOBAL free_form_record(HGLOBAL record)
{
    if (auto* form = static_cast<FormRecord*>(GlobalLock(record))) {
        PendingReleases releases(form->object_count);
        for (HGLOBAL block : {form->block_a_handle, form->menu_handle, form->template_handle, form->procedures_handle})
            releases.global(block);
        // An icon extracted from a file goes with its form; DestroyIcon leaves
        // the icons of modules alone.
        if (form->icon) {
            releases.flush();
            DestroyIcon(form->icon);
        }
        FormObject* objects = form_objects(form);
        for (WORD i = 0; i < form->object_count; ++i)
            release_object_contents(objects[i], releases);
        releases.flush();
        GlobalUnlock(record);
    }
    return GlobalFree(record);
}

int append_form_object(HGLOBAL* record, WORD kind, const char* name)
{
    WORD capacity = 0;
    {
        LockedBlock<FormRecord> form(*record);
        if (!form || form->last_id == 0xFFFF)
            return -1;
        capacity = form->capacity;
        if (form->object_count < capacity && form.size() >= record_bytes(capacity))
            capacity = 0;
    }
    if (capacity) {
        WORD grown = static_cast<WORD>(capacity + FORM_OBJECT_GROWTH);
        if (grown < capacity)
            return -1;
        HGLOBAL larger = GlobalReAlloc(*record, record_bytes(grown), GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!larger)
            return -1;
        *record = larger;
        LockedBlock<FormRecord> form(*record);
        form->capacity = grown;
    }
    LockedBlock<FormRecord> form(*record);
    WORD id = static_cast<WORD>(form->last_id + 1);
    char default_name[16] = "FID";
    if (!name) {
        std::to_chars(default_name + 3, default_name + sizeof default_name - 1, id);
        name = default_name;
    }
    HeapBlock name_block = heap_strdup(0, name);
    if (!name_block)
        return -1;
    form->last_id = id;
    int index = form->object_count++;
    FormObject& object = form_objects(form.get())[index];
    object = FormObject{};
    object.id = id;
    object.kind = kind;
    object.companion = -1;
    object.name = name_block;
    return index;
}

int find_object_index(const FormRecord* form, WORD id)
{
    const FormObject* objects = form_objects(const_cast<FormRecord*>(form));
    for (int i = 0; i < form->object_count; ++i) {
        if (objects[i].id == id)
            return i;
    }
    return -1;
}

int find_object_index(HGLOBAL record, WORD id)
{
    LockedBlock<FormRecord> form(record);
    return form ? find_object_index(form.get(), id) : -1;
}

int object_id_at(HGLOBAL record, int index)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return -1;
    return form_objects(form.get())[index].id;
}

HGLOBAL form_window_record(HWND form_window) { return GetWindowWord(form_window, FORM_WORD_RECORD); }

bool copy_form_object(HWND form_window, int index, FormObject* object)
{
    return read_object(form_window_record(form_window), index, object);
}

COLORREF get_form_color(HWND form_window)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return SYSTEM_COLOR;
    // A copy: the packed field cannot be bound to a reference.
    COLORREF color = form->form_color;
    return color;
}

void reset_form_view(HWND form_window)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return;
    form->client_cx = form->client_cy = 0;
    form->vscroll_range = form->hscroll_range = 0;
    form->vscroll_pos = form->hscroll_pos = 0;
    if (HDC dc = GetDC(form_window)) {
        form->resolution_x = static_cast<int16_t>(GetDeviceCaps(dc, LOGPIXELSX));
        form->resolution_y = static_cast<int16_t>(GetDeviceCaps(dc, LOGPIXELSY));
        ReleaseDC(form_window, dc);
    }
}

int place_before_controls(HGLOBAL record, int index)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return index;
    FormObject* objects = form_objects(form.get());
    while (index > 0 && (is_control_kind(objects[index - 1].kind) || is_kind(objects[index - 1], ObjectKind::DataField))) {
        std::swap(objects[index - 1], objects[index]);
        --index;
    }
    return index;
}

int delete_object(HWND form_window, int index)
{
    return delete_object_in_record(form_window, form_window_record(form_window), index);
}

int delete_object_in_record(HWND form_window, HGLOBAL record, int index)
{
    bool is_group = false;
    {
        LockedBlock<FormRecord> form(record);
        if (!form || index < 0 || index >= form->object_count)
            return -1;
        is_group = is_kind(form_objects(form.get())[index], ObjectKind::Group);
    }
    if (is_group)
        delete_group(form_window, record, index);
    else
        delete_single_object(form_window, record, index);
    return -1;
}

bool object_is_clickable(const FormObject& object) { return object.flags & OBJECT_CLICKABLE; }
bool object_is_editable(const FormObject& object) { return object.flags & OBJECT_EDITABLE; }

bool object_is_drag_source(const FormObject& object)
{
    if (!(object.flags & OBJECT_DRAG_SOURCE))
        return false;
    if (!is_kind(object, ObjectKind::ListBox) && !is_kind(object, ObjectKind::ComboBox))
        return true;
    LockedBlock<const char> text(object.data);
    return text && text.size() > 0 && text.get()[0] != '\0';
}

BOOL table_has_cells(HGLOBAL style_handle)
{
    LockedBlock<const TableStyle> style(style_handle);
    return style && style.size() >= sizeof(TableStyle) && style->row_count != 0 && style->column_count != 0;
}

bool table_accepts_focus(const FormObject& object)
{
    return (object.flags & (OBJECT_EDITABLE | OBJECT_SELECTABLE)) && table_has_cells(object.style);
}
