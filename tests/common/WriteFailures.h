#pragma once
// Failed writes made on purpose, for tests of what a failed save leaves behind.

#include "platform/WholeFileWriter.h"

#include <sys/resource.h>
#include <csignal>

// While alive, writes past `bytes` in a file fail (as on a full disk), whoever runs the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    void (*m_handler)(int);
    rlimit m_previous{};
    bool m_set = false;
};

// While alive, creating a temporary file beside the target fails as in a read-only folder, so
// writeWholeFile rewrites files in place.
struct NoTemporaryFiles {
    NoTemporaryFiles() { refuseTemporaryFilesForTesting(true); }
    ~NoTemporaryFiles() { refuseTemporaryFilesForTesting(false); }
    NoTemporaryFiles(const NoTemporaryFiles &) = delete;
    NoTemporaryFiles &operator=(const NoTemporaryFiles &) = delete;
};
