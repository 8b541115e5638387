// XBLINK's module definition: its functions by ordinal, the release that
// serves tables and indexes, and the texts of its results.
#include "indexes.h"
#include "tables.h"
#include "xblink.h"

#include "win/modules.h"

using namespace xblink;

// Ties the library together for its callers: it lists the exported functions under their ordinals,
// turns result codes into texts, and sends a release to the table or the index side. It keeps no
// state of its own; handles and locks belong to the tables and indexes.
const char* xb_result_text(int result) noexcept
{
    switch (result) {
// The result list expands to one case for each entry, so a result added there gets its text here
// without a further change.
#define X(name, code, text) \
    case code: return text;
        FOR_EACH_XBLINK_RESULT(X)
#undef X
    }
    return "unknown result";
}

int WINAPI xb_release(WORD selector, WORD handle, WORD number) noexcept
{
    // The selector names the kind of handle, as tables and indexes have separate handle lists. The
    // number matters only for tables.
    switch (selector) {
    case 0: return release_table_locks(handle, number);
    case 1: return release_index_locks(handle);
    }
    return XB_BAD_ARGUMENT;
}

namespace {

// Callers bind by these numbers, so an ordinal must stay with its function; the gaps are ordinals
// with no export here.
const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, xb_create_table),    ZENDREL_EXPORT(2, xb_open_table),      ZENDREL_EXPORT(3, xb_close_table),
    ZENDREL_EXPORT(4, xb_read_record),     ZENDREL_EXPORT(7, xb_describe_field),  ZENDREL_EXPORT(8, xb_append_record),
    ZENDREL_EXPORT(9, xb_rewrite_record),  ZENDREL_EXPORT(10, xb_delete_record),  ZENDREL_EXPORT(11, xb_recall_record),
    ZENDREL_EXPORT(12, xb_record_count),   ZENDREL_EXPORT(13, xb_store_text),     ZENDREL_EXPORT(16, xb_create_index),
    ZENDREL_EXPORT(17, xb_open_index),     ZENDREL_EXPORT(18, xb_close_index),    ZENDREL_EXPORT(19, xb_add_key),
    ZENDREL_EXPORT(20, xb_delete_key),     ZENDREL_EXPORT(21, xb_seek_key),       ZENDREL_EXPORT(22, xb_current_key),
    ZENDREL_EXPORT(23, xb_next_key),       ZENDREL_EXPORT(24, xb_prior_key),      ZENDREL_EXPORT(25, xb_go_top),
    ZENDREL_EXPORT(26, xb_go_bottom),      ZENDREL_EXPORT(31, xb_describe_index), ZENDREL_EXPORT(32, xb_store_number),
    ZENDREL_EXPORT(33, xb_read_field),     ZENDREL_EXPORT(43, xb_release),        ZENDREL_EXPORT(44, xb_lock_table),
    ZENDREL_EXPORT(45, xb_lock_index),     ZENDREL_EXPORT(47, xb_lock_records),   ZENDREL_EXPORT(63, xb_table_header),
    ZENDREL_EXPORT(64, xb_begin_operation), ZENDREL_EXPORT(65, xb_table_language), ZENDREL_EXPORT(66, xb_index_language),
};

} // namespace

ZENDREL_MODULE("XBLINK", s_exports, nullptr, nullptr);
