// Reading a 10 MB text file line by line through the script file table,
// reported as lines per second and as a ratio to std::getline over the same
// file in the same run (counter x_getline; 0.5: half as many lines a second).
#include "script/script_files.h"

#include "win/kernel_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Writes a text file of known line lengths, reads it through the script file table and then as
// often with std::getline, and compares the two rates. The size is a lower bound: writing stops at
// the first line that reaches 10,485,760 bytes.
constexpr size_t file_bytes = 10u << 20;

// A relative TMPDIR is passed over because dos_name merely puts C: in front, which gives a full
// DOS path only for an absolute host path.
std::string host_temp_dir()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp == '/' ? tmp : "/tmp";
}

// Lines of 10 to 89 characters ending in CR LF.
std::string write_text_file()
{
    std::string path = host_temp_dir() + "/script_lines_bench.txt";
    // The stream closes when the function returns, so the whole file is written out before a
    // reader opens it.
    std::ofstream out(path, std::ios::binary);
    size_t written = 0;
    for (unsigned i = 0; written < file_bytes; ++i) {
        // The remainder is taken before the 10 is added: i = 1 gives 47 letters b, i = 3 gives 10
        // + 111 % 80 = 41 letters d.
        std::string line(10 + i * 37 % 80, static_cast<char>('a' + i % 26));
        line += "\r\n";
        out << line;
        written += line.size();
    }
    return path;
}

// /tmp/a.txt becomes C:\tmp\a.txt.
std::string dos_name(const std::string& host_path)
{
    std::string name = "C:" + host_path;
    for (char& c : name)
        c = c == '/' ? '\\' : c;
    return name;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Opening and closing are part of the measured pass; closing gives the file number back before the
// next pass.
long script_lines(const std::string& name)
{
    int number = open_script_file(0, name.c_str(), OF_READ);
    char text[script_text_size];
    long lines = 0;
    while (read_script_line(number, text) > 0)
        ++lines;
    close_script_file(number);
    return lines;
}

// Splits at LF and leaves the CR in the line, which does not alter the count.
long getline_lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    long lines = 0;
    while (std::getline(in, line))
        ++lines;
    return lines;
}

void BM_ReadScriptLines10MB(benchmark::State& state)
{
    std::string path = write_text_file();
    std::string name = dos_name(path);
    reset_script_file_table();
    long lines = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(lines = script_lines(name));
    double seconds = seconds_since(start);
    long baseline_lines = 0;
    start = std::chrono::steady_clock::now();
    // After the loop above, iterations() is the number of passes it made, so both readers do equal
    // work.
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(baseline_lines = getline_lines(path));
    double baseline = seconds_since(start);
    close_all_script_files();
    std::remove(path.c_str());
    // lines holds the count of the last pass, hence the product. With equal counts, 0.2 s against
    // 0.1 s for getline gives x_getline 0.5.
    double total = static_cast<double>(lines) * static_cast<double>(state.iterations());
    double lines_per_second = seconds > 0 ? total / seconds : 0;
    double getline_per_second = baseline > 0 ? static_cast<double>(baseline_lines) * state.iterations() / baseline : 0;
    state.counters["lines_per_second"] = lines_per_second;
    state.counters["x_getline"] = getline_per_second > 0 ? lines_per_second / getline_per_second : 0;
    if (lines != baseline_lines)
        state.SkipWithError("the two readers counted different lines");
}
BENCHMARK(BM_ReadScriptLines10MB)->Unit(benchmark::kMillisecond);

} // namespace
