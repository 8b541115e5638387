// The names of the objects the builder's forms share, by number.
#include "builder_utilities.h"

namespace {

struct BuilderObjectName {
    int number;
    const char* name;
};

constexpr BuilderObjectName builder_objects[] = {
#define X(enumerator, number, name) {number, name},
    FOR_EACH_BUILDER_OBJECT(X)
#undef X
};

} // namespace

const char* builder_object_name(int number)
{
    for (const BuilderObjectName& object : builder_objects) {
        if (object.number == number)
            return object.name;
    }
    return "";
}
