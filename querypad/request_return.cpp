// A window opened as a sub-query editor keeps the window that waits for its
// request, and hands the request's lines to it instead of running it.
#include "builder_hooks.h"

#include "builder_handover.h"
#include "builder_utilities.h"
#include "list_transfer.h"
#include "object_text.h"
#include "subquery_form.h"

#include "native_api.h"
#include "win/user.h"

#include <string>

// Moves the return window, mode and receiving object's name from shared slots into the window's
// own objects, then resets the slots so that a later call does not pick up the same target.
// return_request_to_caller reads only those objects, so it finds a target only after this has run.
void store_return_target(HWND window)
{
    char receiving[SHARED_STRING_SIZE] = "";
    fetch_shared_string(receiving, RECEIVING_OBJECT_SLOT);
    set_object_number(window, builder_object_name(BuilderObject::ReturnWindow), get_form_slot(RETURN_WINDOW_SLOT));
    set_object_number(window, builder_object_name(BuilderObject::ReturnMode), get_shared_word(RETURN_MODE_SLOT));
    set_object_text(window, builder_object_name(BuilderObject::ReturnEdit), receiving);
    set_form_slot(0, RETURN_WINDOW_SLOT);
    store_shared_string("", RECEIVING_OBJECT_SLOT);
    set_shared_word(0, RETURN_MODE_SLOT);
}

int return_request_to_caller(HWND window, const char* request)
{
    long waiting = object_number(window, builder_object_name(BuilderObject::ReturnWindow));
    std::string receiving = object_text(window, builder_object_name(BuilderObject::ReturnEdit));
    HWND target = static_cast<HWND>(waiting);
    // The comparison with target catches a number that the cast to HWND changed, and IsWindow a
    // waiting window closed in the meantime. In these cases nothing is copied and the result is 0.
    if (waiting <= 0 || waiting != target || receiving.empty() || !IsWindow(target))
        return 0;
    long mode = object_number(window, builder_object_name(BuilderObject::ReturnMode));
    // A stored mode other than REPLACE_LIST is passed on as 0.
    copy_list_lines(window, request, target, receiving.c_str(), mode == REPLACE_LIST ? REPLACE_LIST : 0);
    return 1;
}
