// Protection faults of outside code (see protection_faults.h).
//
// The handler for SIGSEGV and SIGBUS is installed by the first guard and
// stays. A fault while a guard runs jumps back to that guard's start; a
// fault outside every guard is the program's own: the handler that was there
// before is put back, and the faulting instruction, run again, reaches it
// (the default ends the program, a sanitizer reports the fault).
#include "kernel/protection_faults.h"

#include <csetjmp>
#include <csignal>

namespace platform {
namespace {

constexpr int guarded_signals[] = {SIGSEGV, SIGBUS};
struct sigaction s_previous[sizeof guarded_signals / sizeof guarded_signals[0]];
bool s_is_installed = false;
thread_local sigjmp_buf* t_innermost = nullptr;

void on_fault(int signal, siginfo_t*, void*)
{
    if (sigjmp_buf* guard = t_innermost)
        siglongjmp(*guard, signal);
    for (size_t i = 0; i < sizeof guarded_signals / sizeof guarded_signals[0]; ++i)
        if (guarded_signals[i] == signal)
            sigaction(signal, &s_previous[i], nullptr);
}

void install_handler()
{
    if (s_is_installed)
        return;
    struct sigaction handler{};
    handler.sa_sigaction = on_fault;
    handler.sa_flags = SA_SIGINFO;
    sigemptyset(&handler.sa_mask);
    for (size_t i = 0; i < sizeof guarded_signals / sizeof guarded_signals[0]; ++i)
        sigaction(guarded_signals[i], &handler, &s_previous[i]);
    s_is_installed = true;
}

} // namespace

bool run_fault_guarded(void (*body)(void* context), void* context)
{
    install_handler();
    sigjmp_buf guard;
    sigjmp_buf* outer = t_innermost;
    // The signal mask is saved: the jump out of the handler unblocks the
    // signal again.
    if (sigsetjmp(guard, 1) != 0) {
        t_innermost = outer;
        return false;
    }
    t_innermost = &guard;
    body(context);
    t_innermost = outer;
    return true;
}

} // namespace platform
