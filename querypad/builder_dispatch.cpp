// The builder's dispatcher: one table of the builder's forms (built from
// builder_forms.h) and the call of each form's handler with the arguments
// of its shape.
#include "builder_dispatch.h"

#include "builder_forms.h"
#include "builder_handlers.h"
#include "builder_handover.h"

#include "native_api.h"

#include "win/kernel_text.h"

#include <iterator>
#include <type_traits>
#include <variant>

namespace {

using BuilderHandler = std::variant<WindowIdHandler*, EventHandler*, FirstTextHandler*, BothTextsHandler*>;

struct BuilderFormEntry {
    const char* base_name;
    BuilderForm form;
    BuilderHandler handler;
};

// The type of each handler selects its variant alternative at compile time, so a handler whose
// signature is none of the four shapes does not compile.
constexpr BuilderFormEntry builder_forms[] = {
#define X(enumerator, name, handler) {name, BuilderForm::enumerator, BuilderHandler{&handler}},
    FOR_EACH_BUILDER_FORM(X)
#undef X
};
static_assert(std::size(builder_forms) == BUILDER_FORM_COUNT);

// Compares without regard to case. The name must not be null, which is why the dispatcher passes
// "" instead.
const BuilderFormEntry* find_builder_form(const char* base_name)
{
    for (const BuilderFormEntry& entry : builder_forms) {
        if (lstrcmpi(entry.base_name, base_name) == 0)
            return &entry;
    }
    return nullptr;
}

void run_handler(const BuilderHandler& handler, HWND window, int16_t id, WORD event, const char* first,
                 const char* second)
{
    std::visit(
        [&](auto* handle) {
            using Handler = std::remove_pointer_t<decltype(handle)>;
            // The branches must be constexpr: a plain if would compile every call against every
            // handler type, and the argument counts differ.
            if constexpr (std::is_same_v<Handler, WindowIdHandler>)
                handle(window, id);
            else if constexpr (std::is_same_v<Handler, EventHandler>)
                handle(window, id, event);
            else if constexpr (std::is_same_v<Handler, FirstTextHandler>)
                handle(window, id, event, first);
            else
                handle(window, id, event, first, second);
        },
        handler);
}

} // namespace

// Returns 0 when the name is not a builder form and 1 when the event was taken.
int dispatch_builder_form(HWND window, int16_t object_id, WORD event, const char* base_name, const char* first,
                          const char* second)
{
    const BuilderFormEntry* entry = find_builder_form(base_name ? base_name : "");
    if (!entry)
        return 0;
    // Timer events of a known form count as taken, but neither reach its handler nor change the
    // window kept for the form.
    if (object_id == BUILDER_TIMER_OBJECT_ID)
        return 1;
    keep_handler_window(entry->form, window);
    // Null texts become empty strings, so handlers can read them without a null check.
    run_handler(entry->handler, window, object_id, event, first ? first : "", second ? second : "");
    return 1;
}

void start_query_builder()
{
    // Reset before the dispatcher is registered, so the first event does not meet handover state
    // from an earlier run.
    reset_builder_handover();
    set_native_dispatcher(dispatch_builder_form);
}
