// The PDF printer as the default printer of WIN.INI, its jobs written to a
// temporary directory of the test's own, and each job read back as text.
#pragma once

#include "platform/gdi/pdf_tools.h"
#include "support/temp_dir.h"

#include "win/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class PdfPrinterJobs {
public:
    void make_default_printer() const
    {
        WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
        WriteProfileString("PDF Printer", "Directory", m_jobs.path().c_str());
    }
    // The text of the one job printed since the last call as pdftotext
    // -layout reads it, once pdfinfo has read its pages; "" for no job,
    // "(several jobs)" for more. The job's file is removed.
    std::string take_text() const
    {
        std::vector<std::string> jobs = pdf_files(m_jobs.path());
        if (jobs.size() != 1)
            return jobs.empty() ? "" : "(several jobs)";
        EXPECT_GE(pdf_page_count(jobs[0]), 1) << "pdfinfo reads " << jobs[0];
        std::string text = output_of("pdftotext -layout '" + jobs[0] + "' -");
        std::filesystem::remove(jobs[0]);
        return text;
    }

private:
    TempDir m_jobs;
};

} // namespace testing_support
