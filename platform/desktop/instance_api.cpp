// The API functions of the desktop.
#include "desktop/instance_data.h"
#include "win/desktop.h"

int WINAPI GetInstanceData(HINSTANCE instance, BYTE NEAR* data, int count)
{
    return platform::desktop::copy_instance_data(instance, data, count);
}
