// A minimal DDE client written against the layer, for the tests of the
// DDE servers: a hidden window that starts conversations and keeps every
// WM_DDE_ message it receives.
#pragma once

#include <string>
#include <vector>

#include "win/dde.h"
#include "win/user.h"

namespace dde_testing {

struct Received {
    UINT message = 0;
    HWND from = 0;
    LPARAM lparam = 0;
};

class DdeClient {
public:
    DdeClient();
    ~DdeClient();
    HWND window() const { return m_window; }

    // Broadcasts WM_DDE_INITIATE (nullptr: no name) and returns the
    // conversation windows that answered.
    std::vector<HWND> initiate(const char* application, const char* topic);
    // Waits (at most timeout_ms, dispatching) for a message from server;
    // false when none came. The message is taken out of the kept list.
    bool wait_for(UINT message, HWND server, Received* received, int timeout_ms = 10000);

    // Executes the open command on the System conversation, then initiates
    // on the document's topic: its one conversation, 0 when the command was
    // refused or not exactly one window answered.
    HWND open_document(HWND system, const std::string& open_command, const char* application,
                       const std::string& topic);

    // Each returns whether the answer was a positive WM_DDE_ACK.
    bool execute(HWND server, const std::string& commands);
    bool poke(HWND server, const char* item, UINT format, const std::string& value);
    bool advise(HWND server, const char* item, UINT format, WORD flags = 0);
    bool unadvise(HWND server, const char* item, UINT format);
    // Requests the item: the text of the data that came, false for a
    // refusal, a window that is gone or no answer within timeout_ms.
    // *flags gets the data's flags word.
    bool request(HWND server, const char* item, UINT format, std::string* value, WORD* flags = nullptr,
                 int timeout_ms = 10000);
    void terminate(HWND server);

    // The value text of a DDEDATA block (bounded by the block's size); the
    // block is freed when its release bit says so.
    static std::string take_data(HGLOBAL block, WORD* flags);

private:
    bool wait_for_ack(HWND server);
    static LRESULT CALLBACK ClientWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) noexcept;

    HWND m_window = 0;
    bool m_is_initiating = false;
    std::vector<HWND> m_answers;
    std::vector<Received> m_received;
};

} // namespace dde_testing
