// A stand-in for the SQL library's session windows: it records every
// message it is sent, with the texts of the blocks that travel with it, and
// answers as told (the idle question and the connect among them).
#pragma once

#include "data/data_access.h"
#include "win/kernel_memory.h"
#include "win/messages.h"
#include "win/user.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// One message as the stand-in received it. `texts` holds what its block
// carried: the statement and host variables of a ParameterBlock, the text
// of a text block, the text a far pointer points to, the three texts of a
// long value, the name of a named value. `global` is set when that far
// pointer lay in a global block.
struct SentMessage {
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    std::vector<std::string> texts;
    bool global = false;
    NamedValueEntry named{};
};

struct SessionStandIn {
    bool busy = false;
    LRESULT connect_answer = 1;
    HWND owner_seen = 0;
    std::vector<std::string> connect_blocks;  // znlsql::connect_block_bytes each
    // Replies to the other messages (0 when not given); a text written into
    // the buffer of the far-pointer messages.
    std::map<UINT, LRESULT> answers;
    std::string text_answer;
    std::vector<SentMessage> sent;
    // Called with each message as it arrives, before the answer.
    std::function<void(const SentMessage&)> on_message;

    // The messages received, in order.
    std::vector<UINT> messages() const
    {
        std::vector<UINT> list;
        for (const SentMessage& m : sent)
            list.push_back(m.message);
        return list;
    }
};

inline std::map<HWND, SessionStandIn*>& stand_ins()
{
    static std::map<HWND, SessionStandIn*> s_stand_ins;
    return s_stand_ins;
}

inline std::string block_text(HGLOBAL handle)
{
    const char* text = static_cast<const char*>(GlobalLock(handle));
    std::string copy = text ? std::string(text, strnlen(text, GlobalSize(handle))) : "(none)";
    if (text)
        GlobalUnlock(handle);
    return copy;
}

// The statement and host-variable texts of a ParameterBlock.
inline std::vector<std::string> parameter_texts(HGLOBAL block)
{
    std::vector<std::string> texts;
    const auto* words = static_cast<const uint16_t*>(GlobalLock(block));
    if (!words)
        return texts;
    int16_t count = static_cast<int16_t>(words[0]);
    for (int i = 0; i <= count && static_cast<DWORD>(4 + 2 * i) <= GlobalSize(block); ++i)
        texts.push_back(block_text(words[1 + i]));
    GlobalUnlock(block);
    return texts;
}

// The messages whose lParam points to a text that the session may rewrite.
inline bool carries_buffer(UINT message)
{
    return message == SESSION_GET_DATABASE_NAME || message == SESSION_DATE_TO_DISPLAY ||
           message == SESSION_DATE_FROM_DISPLAY || message == SESSION_GET_ERROR_TEXT;
}

inline void record_blocks(UINT message, LPARAM lparam, SentMessage* sent)
{
    HGLOBAL low = LOWORD(lparam);
    switch (message) {
    case SESSION_EXECUTE:
    case SESSION_EXECUTE_STATEMENT:
    case SESSION_DESCRIBE:
    case SESSION_CATALOG: sent->texts = parameter_texts(low); break;
    case SESSION_READ_LONG_VALUE:
    case SESSION_WRITE_LONG_VALUE:
        if (const auto* block = static_cast<const LongValueBlock*>(GlobalLock(low))) {
            const char* texts = static_cast<const char*>(GlobalLock(block->texts));
            for (size_t at = 0; texts && sent->texts.size() < 3; at += sent->texts.back().size() + 1)
                sent->texts.emplace_back(texts + at);
            if (texts)
                GlobalUnlock(block->texts);
            GlobalUnlock(low);
        }
        break;
    case SESSION_SET_OPTION:
        if (const auto* block = static_cast<const NamedValueBlock*>(GlobalLock(low))) {
            if (const auto* entry = static_cast<const NamedValueEntry*>(GlobalLock(block->entry))) {
                sent->named = *entry;
                GlobalUnlock(block->entry);
            }
            GlobalUnlock(low);
        }
        break;
    }
    if (carries_buffer(message)) {
        if (const char* text = static_cast<const char*>(lparam_to_pointer(lparam))) {
            sent->texts.emplace_back(text);
            sent->global = native_to_far(text) != 0;
        }
    }
}

inline LRESULT CALLBACK session_stand_in_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    auto found = stand_ins().find(window);
    SessionStandIn* stand_in = found == stand_ins().end() ? nullptr : found->second;
    if (!stand_in || message < WM_USER || message > SESSION_SET_OPTION)
        return DefWindowProc(window, message, wparam, lparam);
    SentMessage sent;
    sent.message = message;
    sent.wparam = wparam;
    sent.lparam = lparam;
    record_blocks(message, lparam, &sent);
    stand_in->sent.push_back(sent);
    if (stand_in->on_message)
        stand_in->on_message(sent);
    if (message == SESSION_IS_BUSY) {
        stand_in->owner_seen = wparam;
        return stand_in->busy ? 1 : 0;
    }
    if (message == SESSION_CONNECT) {
        stand_in->owner_seen = wparam;
        const char* block = static_cast<const char*>(lparam_to_pointer(lparam));
        stand_in->connect_blocks.emplace_back(block, block + znlsql::connect_block_bytes);
        return stand_in->connect_answer;
    }
    if (carries_buffer(message) && !stand_in->text_answer.empty())
        std::strcpy(static_cast<char*>(lparam_to_pointer(lparam)), stand_in->text_answer.c_str());
    auto answer = stand_in->answers.find(message);
    return answer == stand_in->answers.end() ? 0 : answer->second;
}

// A session window of the stand-in in the slot of the session.
inline HWND place_session_stand_in(int session, SessionStandIn* stand_in)
{
    static bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = session_stand_in_proc;
        wc.lpszClassName = "SessionStandIn";
        return RegisterClass(&wc) != 0;
    }();
    if (!registered)
        return 0;
    HWND window = CreateWindow("SessionStandIn", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    stand_ins()[window] = stand_in;
    session_windows[session - 1] = window;
    return window;
}

} // namespace testing_support
