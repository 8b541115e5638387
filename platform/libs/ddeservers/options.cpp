// The command-line options of a test DDE server: behaviours that a DDE
// client must survive, for its tests.
//   /twice           answer every initiate with two conversation windows
//   /noack           never acknowledge (initiates are still answered)
//   /refuse          answer every execute, request, poke, advise and
//                    unadvise negatively
//   /ackdata         send data with the acknowledgement-requested bit
//   /ackrequests     answer every request with a positive acknowledgement
//                    and no data
//   /format:NAME     label every data block with the registered clipboard
//                    format NAME, whatever format was asked (the value is
//                    still rendered in the asked one)
//   /end:N           a conversation terminates by itself after N messages
//   /exit:N          the program dies after N messages, in mid-conversation
//   /silent:N        a partner that hangs: from its Nth message on (of all
//                    its conversations) nothing is answered, a terminate
//                    neither; each such message is recorded as UNANSWERED
//   /delay:MS        a busy server: each message of a conversation is
//                    handled MS milliseconds after it is taken (1 to 60000),
//                    so its answers come after a client's time-out
//   /damage:KIND     send damaged data blocks: nonul (text without its NUL),
//                    short (shorter than its header), handle (a handle that
//                    names no block)
//   /value:N         a partner that names the client's own objects: every
//                    data block's value is the 16-bit handle N (1 to 65535),
//                    for the picture formats the handle of a shareable
//                    METAFILEPICT block whose metafile is N; any item that
//                    the document has as text is served so, in any format
//   /block:N         a partner that names the blocks of others: every
//                    WM_DDE_DATA names the shareable block N (1 to 65535),
//                    which it did not allocate, in place of a block of its
//                    own, and never frees it
//   /record:PATH     write each received message as a line to the host file
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server.h"

namespace ddeserver {
namespace {

constexpr int MAX_DELAY_MS = 60000;
constexpr int MAX_HANDLE = 0xFFFF;

bool parse_count(const std::string& text, int* count)
{
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < 1 || value > 1000000)
        return false;
    *count = static_cast<int>(value);
    return true;
}

bool parse_damage(const std::string& text, Damage* damage)
{
    static const struct {
        const char* name;
        Damage damage;
    } kinds[] = {{"nonul", Damage::NoNul}, {"short", Damage::ShortBlock}, {"handle", Damage::BadHandle}};
    for (const auto& kind : kinds)
        if (text == kind.name) {
            *damage = kind.damage;
            return true;
        }
    return false;
}

bool parse_option(const std::string& option, Options* options)
{
    auto value_of = [&](const char* prefix, std::string* value) {
        std::string head = prefix;
        if (option.compare(0, head.size(), head) != 0)
            return false;
        *value = option.substr(head.size());
        return true;
    };
    std::string value;
    if (option == "/twice")
        return options->answer_twice = true;
    if (option == "/noack")
        return options->never_acknowledge = true;
    if (option == "/refuse")
        return options->refuse_everything = true;
    if (option == "/ackdata")
        return options->ask_data_ack = true;
    if (option == "/ackrequests")
        return options->ack_requests = true;
    if (value_of("/format:", &value)) {
        options->data_format_name = value;
        return !value.empty();
    }
    if (value_of("/end:", &value))
        return parse_count(value, &options->end_after_messages);
    if (value_of("/exit:", &value))
        return parse_count(value, &options->exit_after_messages);
    if (value_of("/silent:", &value))
        return parse_count(value, &options->silent_from_message);
    if (value_of("/delay:", &value))
        return parse_count(value, &options->delay_ms) && options->delay_ms <= MAX_DELAY_MS;
    if (value_of("/damage:", &value))
        return parse_damage(value, &options->damage);
    if (value_of("/value:", &value))
        return parse_count(value, &options->value_handle) && options->value_handle <= MAX_HANDLE;
    if (value_of("/block:", &value))
        return parse_count(value, &options->named_block) && options->named_block <= MAX_HANDLE;
    if (value_of("/record:", &value)) {
        options->record_path = value;
        return !value.empty();
    }
    return false;
}

} // namespace

bool parse_options(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i)
        if (!parse_option(argv[i], options)) {
            std::fprintf(stderr, "%s: unknown or malformed option \"%s\"\n", argv[0], argv[i]);
            return false;
        }
    return true;
}

} // namespace ddeserver
