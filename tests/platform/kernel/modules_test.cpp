/*
 * Loads, looks up, counts and frees modules through the Windows calls, with a small test library,
 * ktestdll.so, and the test program itself as subjects. The tests and the library talk through the
 * KTestDll section of the profile: the library notes its freeing under "exit" and turns a load
 * down when "refuse" is set. Those keys and the loaded image can outlast a test, so a test clears
 * what it sets and frees what it loads. The rest cuts the library file short to see it refused,
 * and turns procedures into 32-bit values and back.
 */
#include <windows.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Add = int (*)(int, int);
using Get = int (*)();

// The default is the empty string, so a key that is not there and a key with an empty value read
// the same. The buffer holds 31 characters and the end mark.
std::string profile(const char* key)
{
    char buffer[32];
    GetProfileString("KTestDll", key, "", buffer, sizeof buffer);
    return buffer;
}

// The test program describes exports of its own, as the programs do.
int ProgramExport() { return 7; }
const ModuleExport s_program_exports[] = {ZENDREL_EXPORT(1, ProgramExport)};
// TheProgramIsAModuleToo needs this name to differ from the program file's: a lookup of OTHERNAME
// must give 0 there.
ZENDREL_MODULE("OTHERNAME", s_program_exports, nullptr, nullptr);

// Where the last byte that the loader maps from an ELF image ends.
size_t loaded_end(const std::string& image)
{
    // A file that could not be read arrives as an empty string. Giving 0 keeps the copy below
    // inside the string and makes the caller's size assertion fail.
    if (image.size() < sizeof(Elf64_Ehdr))
        return 0;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    size_t end = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        // Copied out because nothing aligns a header inside the string's bytes.
        std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Only PT_LOAD segments are mapped, and what follows them in the file can be missing
        // without harm to the mapping. The size in the file counts, not the one in memory, which
        // may add zeroed bytes the file does not hold: offset 0x2000 with 0x300 bytes ends at
        // 0x2300.
        if (segment.p_type == PT_LOAD)
            end = std::max<size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

} // namespace

TEST(Modules, LoadByNameCallByNameAndOrdinalFreeByCount)
{
    WriteProfileString("KTestDll", "exit", nullptr);  // what a free before this test noted
    HINSTANCE dll = LoadLibrary("ktestdll.dll");
    // Results below 32 are error codes, so a handle is 32 or more.
    ASSERT_GE(dll, 32) << "error " << dll;
    EXPECT_EQ(GetModuleUsage(dll), 1);
    EXPECT_EQ(GetModuleHandle("KTESTDLL"), dll);
    // The directory is not compared: C:\ANY need not exist for the loaded module to be found by
    // its file name.
    EXPECT_EQ(GetModuleHandle("C:\\ANY\\KTestDll.DLL"), dll);

    auto add = proc_cast<Add>(GetProcAddress(dll, "TestAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(2, 3), 5);
    // MAKEINTRESOURCE puts the ordinal where the name pointer goes. Ordinal 1 and the name TestAdd
    // must lead to the same function.
    EXPECT_EQ(proc_cast<Add>(GetProcAddress(dll, MAKEINTRESOURCE(1))), add);
    EXPECT_EQ(proc_cast<Add>(GetProcAddress(dll, "testadd")), add) << "export names ignore case";
    auto instance = proc_cast<Get>(GetProcAddress(dll, MAKEINTRESOURCE(5)));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance(), dll) << "the init hook got the module's handle";
    auto unlisted = proc_cast<Get>(GetProcAddress(dll, "TestUnlisted"));
    ASSERT_NE(unlisted, nullptr);
    EXPECT_EQ(unlisted(), 99);
    EXPECT_EQ(GetProcAddress(dll, MAKEINTRESOURCE(3)), nullptr);
    // A plain dlsym on the library's handle would also search the libraries it depends on, so such
    // a name has to be kept out on purpose.
    EXPECT_EQ(GetProcAddress(dll, "GetProcAddress"), nullptr) << "the layer's functions are not its exports";

    char text[32];
    // The length leaves out the end mark: "from the DLL" has 12 characters. String 1 exists in
    // both modules with different texts, so the text tells whose resources were read.
    EXPECT_EQ(LoadString(dll, 1, text, sizeof text), 12);
    EXPECT_STREQ(text, "from the DLL") << "the DLL's own resources";
    LoadString(GetModuleHandle(nullptr), 1, text, sizeof text);
    EXPECT_STREQ(text, "Hello, world") << "the program's";

    char path[DOS_MAX_PATH];
    ASSERT_GT(GetModuleFileName(dll, path, sizeof path), 0);
    EXPECT_TRUE(std::string(path).ends_with("\\KTESTDLL.DLL")) << path;

    // The count goes on from the loads of the tests before this one when
    // the loader kept the image between them (see the test below).
    auto init_count = proc_cast<Get>(GetProcAddress(dll, MAKEINTRESOURCE(2)));
    int first_load_count = init_count();
    EXPECT_GE(first_load_count, 1);
    EXPECT_EQ(LoadLibrary("KTESTDLL"), dll);
    EXPECT_EQ(GetModuleUsage(dll), 2);
    EXPECT_EQ(init_count(), first_load_count) << "a second load runs no init hook";
    // Two loads need two frees. This one takes the count from 2 to 1, and "exit" must still be
    // empty; the next one takes it to 0 and lets the library write its note.
    FreeLibrary(dll);
    EXPECT_EQ(GetModuleUsage(dll), 1);
    EXPECT_EQ(profile("exit"), "");
    FreeLibrary(dll);
    EXPECT_EQ(GetModuleUsage(dll), 0);
    EXPECT_EQ(GetModuleHandle("KTESTDLL"), 0);
    EXPECT_EQ(profile("exit"), "free");
    // The handle is stale from here on: lookups with it must fail quietly, and the function
    // pointers fetched above must not be called any more.
    EXPECT_EQ(GetProcAddress(dll, "TestAdd"), nullptr);
    EXPECT_EQ(LoadString(dll, 1, text, sizeof text), 0);
}

TEST(Modules, AnImageThatStaysLoadedIsLoadedAgainWhole)
{
    // The dynamic loader keeps an image that something else holds (here a
    // handle of the test's own; unique symbols in it do the same): its static
    // initialisers do not run on the next load.
    HINSTANCE first = LoadLibrary("KTESTDLL.DLL");
    ASSERT_GE(first, 32);
    // dlopen wants a host path. The library lies beside the test program, whose real place
    // /proc/self/exe gives.
    std::string host = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ktestdll.so").string();
    // RTLD_NOLOAD gives a handle only for an image that is already loaded, so a result also proves
    // that this path names the image LoadLibrary mapped.
    void* pin = dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(pin, nullptr) << dlerror();
    // The module is gone for the Windows calls, but the pin keeps the image mapped, so the next
    // load meets it with its static data as it was left.
    FreeLibrary(first);
    HINSTANCE again = LoadLibrary("KTESTDLL.DLL");
    ASSERT_GE(again, 32);
    auto instance = proc_cast<Get>(GetProcAddress(again, MAKEINTRESOURCE(5)));
    ASSERT_NE(instance, nullptr) << "its exports by ordinal";
    EXPECT_EQ(instance(), again) << "its init hook ran again";
    char text[32] = {};
    EXPECT_EQ(LoadString(again, 1, text, sizeof text), 12);
    EXPECT_STREQ(text, "from the DLL") << "its resources";
    FreeLibrary(again);
    dlclose(pin);
}

TEST(Modules, LoadFailuresGiveErrorCodesBelow32)
{
    // 2 says that the file is missing, 3 that a directory on the way to it is.
    EXPECT_EQ(LoadLibrary("NOSUCH.DLL"), 2);
    EXPECT_EQ(LoadLibrary("C:\\NO\\SUCH\\DIR\\KTESTDLL.DLL"), 3);
    WriteProfileString("KTestDll", "refuse", "1");
    // The library is found and mapped but its own start fails. A load refused this late must leave
    // no module behind, which the next line checks.
    EXPECT_EQ(LoadLibrary("KTESTDLL.DLL"), 20);
    EXPECT_EQ(GetModuleHandle("KTESTDLL"), 0);
    WriteProfileString("KTestDll", "refuse", nullptr);  // the tests after this one load it
}

// A library file cut short (a copy that did not end) or no library at all
// is refused with error 11; the loader must not map what the file lacks,
// which ends the program with a bus error.
TEST(Modules, ADamagedLibraryFileIsRefusedWithError11)
{
    std::ifstream whole(std::filesystem::path(ZENDREL_BINARY_DIR) / "bin" / "ktestdll.so", std::ios::binary);
    const std::string image{std::istreambuf_iterator<char>(whole), {}};
    // Guards the cases below: with a smaller loaded part, the cut at 3000 bytes might take nothing
    // away that the loader needs.
    ASSERT_GT(loaded_end(image), 8192u);
    // An Elf64_Ehdr has 64 bytes, so 32 is half of it and 64 is all of it with nothing after. The
    // last four cases begin with the right ELF mark, so looking at the mark alone would not refuse
    // them.
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"text", "not a library\n"},
        {"half an ELF header", image.substr(0, 32)},
        {"the header without its program headers", image.substr(0, 64)},
        {"cut inside the first segment", image.substr(0, 3000)},
        {"one byte short of its loaded part", image.substr(0, loaded_end(image) - 1)},
    };
    testing_support::TempDir dir;
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the load. DAMAGED.DLL is looked for on the host as damaged.so.
        std::ofstream(dir.file("damaged.so"), std::ios::binary | std::ios::trunc) << file.bytes;
        EXPECT_EQ(LoadLibrary(dir.dos_file("DAMAGED.DLL").c_str()), 11);
        EXPECT_EQ(GetModuleHandle("DAMAGED"), 0);
    }
}

TEST(Modules, TheProgramIsAModuleToo)
{
    HMODULE self = GetModuleHandle(nullptr);
    ASSERT_GE(self, 32);
    EXPECT_EQ(GetModuleUsage(self), 1);
    char path[DOS_MAX_PATH];
    ASSERT_GT(GetModuleFileName(self, path, sizeof path), 0);
    EXPECT_TRUE(std::string(path).ends_with("\\PLATFORM_KERNEL_TESTS.EXE")) << path;
    EXPECT_EQ(GetModuleHandle("platform_kernel_tests.exe"), self) << "the name it was started under stays";
    EXPECT_EQ(GetModuleHandle("OTHERNAME"), 0);
    auto exported = proc_cast<Get>(GetProcAddress(self, "ProgramExport"));
    ASSERT_NE(exported, nullptr) << "its exports by name";
    EXPECT_EQ(exported(), 7);
    // Handle 0 does not stand for the program here, though a null name does in GetModuleHandle.
    EXPECT_EQ(GetModuleFileName(0, path, sizeof path), 0);
    FARPROC proc = to_farproc(&GetModuleUsage);
    // No thunk is made: the procedure comes back unchanged.
    EXPECT_EQ(MakeProcInstance(proc, self), proc);
}

TEST(Modules, ProceduresInRecordsTravelAs32BitValues)
{
    // A function's address takes 64 bits here, too many for a DWORD field of a record, so a value
    // stands for it and is turned back by lookup.
    FARPROC first = to_farproc(&GetModuleUsage);
    FARPROC second = to_farproc(&GetModuleHandle);
    DWORD a = far_proc_value(first);
    DWORD b = far_proc_value(second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(far_proc_value(first), a) << "the same value each time";
    EXPECT_EQ(proc_of_far_value(a), first);
    EXPECT_EQ(proc_of_far_value(b), second);
    EXPECT_EQ(far_proc_value(nullptr), 0u);

    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, 16);
    // With a shared selector, a pointer to data could be taken for a procedure.
    EXPECT_NE(SELECTOROF(a), data) << "no data block shares the selector";
    // No procedure, the neighbour of a valid value, a pointer to the data block, and selector
    // 0xFFFF with offset 0: a value that was not given out must yield null, never the nearest
    // procedure.
    for (DWORD none : {DWORD(0), a + 1, MAKEFARPTR(data, 0), DWORD(0xFFFF0000)}) {
        SCOPED_TRACE(none);
        EXPECT_EQ(proc_of_far_value(none), nullptr);
    }
    GlobalFree(data);
}
