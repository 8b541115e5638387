// What two real programs share: blocks, atoms, the clipboard, instance data.
#include <gtest/gtest.h>

#include <cstring>

#include "desktop/clipboard_store.h"
#include "desktop/instance_data.h"
#include "desktop/messages.h"
#include "desktop/shared_blocks.h"
#include "desktop/window_registry.h"
#include "peer_process.h"
#include "peer_protocol.h"
#include "win/atoms.h"
#include "win/clipboard.h"
#include "win/kernel_memory.h"
#include "win/modules.h"
#include "win/toolhelp.h"
#include "win/user.h"

namespace desktop = platform::desktop;
using desktop::SendStatus;
using testing_support::PeerProcess;

namespace {
class SharedData : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.is_running());
        m_server = desktop::find_top_level_window("PeerServer", "Peer Server");
        ASSERT_NE(m_server, 0);
    }

    LRESULT send(UINT msg, WPARAM wparam, LPARAM lparam)
    {
        LRESULT result = 0;
        EXPECT_EQ(desktop::send_message(m_server, msg, wparam, lparam, &result), SendStatus::Replied);
        return result;
    }

    void kill_peer()
    {
        m_peer.kill_now();
        desktop::find_top_level_window("PeerServer", nullptr); // notices the death
    }

    PeerProcess m_peer {{"serve", "0xBEEF"}, true};
    HWND m_server = 0;
};
} // namespace

TEST_F(SharedData, BlockWrittenByOneIsSeenByTheOtherAtOnce)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 64);
    ASSERT_TRUE(desktop::is_shared_selector(block));
    EXPECT_EQ(GlobalFlags(block), GMEM_DDESHARE);
    auto* words = static_cast<uint32_t*>(GlobalLock(block));
    ASSERT_NE(words, nullptr);
    words[0] = 0xCAFEBABE;
    EXPECT_EQ(static_cast<uint32_t>(send(peer::touch_block, block, 0x12345678)), 0xCAFEBABEu);
    EXPECT_EQ(words[1], 0x12345678u); // through the lock taken before the peer wrote

    // The peer grows the block while this program holds it locked: the
    // pointer stays good, the growth is zero-filled and has tile selectors.
    ASSERT_EQ(send(peer::grow_block, block, 0x5A), 1);
    EXPECT_EQ(GlobalSize(block), 200000u);
    auto* bytes = reinterpret_cast<uint8_t*>(words);
    EXPECT_EQ(bytes[150000], 0x5A);
    EXPECT_EQ(bytes[100], 0);
    uint16_t tile2 = desktop::shared_tile_selector(block, 2);
    ASSERT_TRUE(desktop::is_shared_selector(tile2));
    FarPtr far = MAKEFARPTR(tile2, 150000 - 2 * 0x10000);
    EXPECT_EQ(far_to_native(far, 1), bytes + 150000);
    EXPECT_EQ(far_to_native(far, 200000 - 150000 + 1), nullptr);
    EXPECT_EQ(native_to_far(bytes + 150000), far);
    EXPECT_EQ(far_ptr_add(MAKEFARPTR(block, 0), 150000), far);
    EXPECT_EQ(GlobalHandle(tile2), static_cast<DWORD>(MAKELONG(block, tile2)));

    // Locked here, so nobody frees it; unlocked, the peer finds it gone.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(send(peer::touch_block, block, 0), -1);
}

TEST_F(SharedData, BlocksOfAProgramThatEndsAreFreed)
{
    auto block = static_cast<HGLOBAL>(send(peer::new_block, 0, 0));
    auto* text = static_cast<const char*>(GlobalLock(block));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "peer block");
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
    kill_peer();
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_STREQ(text, "peer block"); // the mapping held here stays readable
}

// TOOLHELP names each block's owner, so that a program handed a shareable
// block can see whose it is before it frees it.
TEST_F(SharedData, GlobalEntryHandleNamesTheProgramThatOwnsABlock)
{
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
    auto peers = static_cast<HGLOBAL>(send(peer::new_block, 0, 0));
    HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
    ASSERT_TRUE(desktop::give_block_to_desktop(kept));
    const struct {
        HGLOBAL block;
        HTASK owner;
    } cases[] = {{own, GetCurrentTask()}, {shared, GetCurrentTask()}, {peers, GetWindowTask(m_server)}, {kept, 0}};
    for (const auto& c : cases) {
        GLOBALENTRY entry{};
        entry.dwSize = sizeof entry;
        ASSERT_TRUE(GlobalEntryHandle(&entry, c.block)) << c.block;
        EXPECT_EQ(entry.hOwner, c.owner) << c.block;
        EXPECT_EQ(entry.hBlock, c.block);
        EXPECT_EQ(entry.dwBlockSize, GlobalSize(c.block));
    }
    EXPECT_NE(GetWindowTask(m_server), GetCurrentTask());
    GLOBALENTRY entry{};
    entry.dwSize = sizeof entry;
    GlobalFree(own);
    EXPECT_FALSE(GlobalEntryHandle(&entry, own)) << "a freed block";
    entry.dwSize = 4;
    EXPECT_FALSE(GlobalEntryHandle(&entry, shared)) << "an entry of another size";
    GlobalFree(shared);
    GlobalFree(kept);
}

TEST_F(SharedData, GlobalAtomsAreSharedAndGoWithTheirProgram)
{
    ATOM topic = GlobalAddAtom("Sheet1");
    ASSERT_GE(topic, 0xC000);
    auto reply = static_cast<ATOM>(send(peer::atom_reply, topic, 0));
    char name[64];
    ASSERT_GT(GlobalGetAtomName(reply, name, sizeof name), 0u);
    EXPECT_STREQ(name, "Sheet1 reply");
    EXPECT_EQ(GlobalFindAtom("SHEET1 REPLY"), reply);
    // The peer deleted the atom this program added: it is gone.
    EXPECT_EQ(GlobalFindAtom("Sheet1"), 0);
    kill_peer();
    EXPECT_EQ(GlobalFindAtom("Sheet1 reply"), 0);
    EXPECT_EQ(GlobalGetAtomName(reply, name, sizeof name), 0u);
}

TEST_F(SharedData, ClipboardIsOneForAllPrograms)
{
    ASSERT_EQ(send(peer::set_clipboard, 0, 0), 1);
    EXPECT_EQ(desktop::clipboard_owner(), m_server);
    HGLOBAL data = desktop::clipboard_data(1);
    auto* text = static_cast<const char*>(GlobalLock(data));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "from peer");
    GlobalUnlock(data);
    EXPECT_EQ(desktop::clipboard_next_format(0), 1u);
    EXPECT_EQ(desktop::clipboard_next_format(1), 0u);

    // Held open by the peer, the clipboard opens here only once the peer is
    // gone; the data, given to the desktop, outlives its program.
    ASSERT_EQ(send(peer::hold_clipboard, 0, 0), 1);
    EXPECT_FALSE(desktop::clipboard_open(0));
    kill_peer();
    ASSERT_TRUE(desktop::clipboard_open(0));
    EXPECT_EQ(desktop::clipboard_owner(), 0);
    EXPECT_EQ(desktop::clipboard_data(1), data);
    EXPECT_TRUE(desktop::clipboard_empty());
    EXPECT_EQ(desktop::clipboard_data(1), 0);
    EXPECT_EQ(GlobalSize(data), 0u);
    EXPECT_TRUE(desktop::clipboard_close());
}

// Clipboard data outlives its program, so the format it is filed under
// must keep its number and name: a registered name is never given up.
TEST_F(SharedData, ARegisteredFormatOutlivesTheProgramThatRegisteredIt)
{
    ATOM name = GlobalAddAtom("Link");
    auto link = static_cast<UINT>(send(peer::register_format, name, 0));
    ASSERT_GE(link, 0xC000u);
    GlobalDeleteAtom(name);
    kill_peer();
    EXPECT_NE(RegisterClipboardFormat("Csv"), link) << "its number is not given to another name";
    EXPECT_EQ(RegisterClipboardFormat("LINK"), link);
    char text[16] = "";
    EXPECT_EQ(GetClipboardFormatName(link, text, sizeof text), 4);
    EXPECT_STREQ(text, "Link");
    // A DDE partner adds and deletes atoms of such names as items: the
    // name stays registered.
    EXPECT_EQ(GlobalAddAtom("link"), link);
    EXPECT_EQ(GlobalDeleteAtom(link), 0);
    EXPECT_EQ(GlobalDeleteAtom(link), 0);
    EXPECT_EQ(GlobalFindAtom("Link"), link);
}

TEST_F(SharedData, SecondInstanceReadsTheFirstsInstanceData)
{
    EXPECT_EQ(PeerProcess({"second", "0xBEEF"}, false).wait_exit(), 0);
    // Not the same program: no previous instance for the test itself.
    EXPECT_EQ(desktop::previous_instance(), 0);
    uint32_t mine = 0;
    EXPECT_EQ(desktop::copy_instance_data(GetModuleHandle(nullptr), &mine, sizeof mine), 0);
}
