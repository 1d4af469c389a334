// Linked into every program of the sanitizer build (scripts/sanitize.sh):
// sends the reports of the undefined-behaviour sanitizer where the log_path
// of UBSAN_OPTIONS says, as those of the address and leak sanitizers go.
//
// GCC's two runtimes are two libraries, libasan and libubsan, each with a
// report file of its own and each exporting the function that sets it. The
// one libubsan calls as it reads UBSAN_OPTIONS binds to libasan's, which
// comes first, so that its own file stays standard error, whatever
// log_path says. A report written there waits for as long as a full pipe
// is not read. This calls libubsan's own function, looked up in that
// library, with the path its options give.
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// The value of the last log_path in options, as the sanitizers' parser
// takes it (options separated by ':', ',', space, tab or newline); "" where
// none is given.
std::string LogPath(const char* options)
{
    const char* separators = ":, \t\n";
    std::string path;
    for (const char* at = options; at != nullptr && *at != '\0';) {
        const std::size_t length = std::strcspn(at, separators);
        if (length > 9 && std::strncmp(at, "log_path=", 9) == 0)
            path.assign(at + 9, length - 9);
        at += length;
        at += std::strspn(at, separators);
    }
    return path;
}

// Before any constructor of the program's own, which may meet undefined
// behaviour too.
__attribute__((constructor(101))) void SendUndefinedBehaviourReports()
{
    const std::string path = LogPath(std::getenv("UBSAN_OPTIONS"));
    void* library = path.empty() ? nullptr : dlopen("libubsan.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr)
        return;
    using FSetPath = void (*)(const char*);
    if (auto setPath = reinterpret_cast<FSetPath>(dlsym(library, "__sanitizer_set_report_path")))
        setPath(path.c_str());
    dlclose(library);
}

}  // namespace
