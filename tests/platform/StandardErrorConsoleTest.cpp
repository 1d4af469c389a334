#include "platform/CStandardErrorConsole.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Threads = 4;
constexpr int LinesEach = 200;

// A child whose standard error is writeEnd: threads write their lines to
// std::cerr and to the C library's stderr (as libraries do) while standard
// error takes nothing; the child writes to returned once they all have.
[[noreturn]] void WriteLinesInChild(int writeEnd, int returned)
{
    ::dup2(writeEnd, STDERR_FILENO);
    {
        const CStandardErrorConsole standardError;
        std::vector<std::thread> writers;
        for (int t = 0; t < Threads; ++t)
            writers.emplace_back([t] {
                for (int i = 0; i < LinesEach; ++i) {
                    if (i % 2 == 0)
                        std::cerr << "thread " << t << ", line " << i << std::endl;
                    else
                        std::fprintf(stderr, "thread %d, %s %d\n", t, "line", i);
                }
            });
        for (std::thread& writer : writers)
            writer.join();
        (void)!::write(returned, "r", 1);
    }
    ::_exit(0);
}

// Standard error that takes nothing (a pipe full, which nobody reads):
// lines written to std::cerr, and to stderr, by several threads at once wait
// among the console's lines, and no thread waits on standard error; once it
// is read, every line comes whole, each thread's in their order.
TEST(CStandardErrorConsole, NoThreadButTheConsolesWaitsOnStandardError)
{
    int errors[2];
    int returned[2];
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(returned, O_CLOEXEC), 0);
    ::fcntl(errors[1], F_SETPIPE_SZ, 4096);
    ::fcntl(errors[1], F_SETFL, O_NONBLOCK);
    while (::write(errors[1], "x", 1) == 1) {
    }
    ::fcntl(errors[1], F_SETFL, 0);
    const pid_t child = ::fork();
    if (child == 0)
        WriteLinesInChild(errors[1], returned[1]);
    ::close(errors[1]);
    ::close(returned[1]);
    pollfd wait{returned[0], POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 60000), 1);
    std::string read;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(errors[0], buffer, sizeof(buffer))) > 0;)
        read.append(buffer, static_cast<std::size_t>(got));
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(errors[0]);
    ::close(returned[0]);
    const std::string lines = read.substr(read.find_first_not_of('x'));
    std::map<int, int> next;
    int count = 0;
    for (std::size_t begin = 0, end = 0; (end = lines.find('\n', begin)) != std::string::npos; begin = end + 1) {
        int thread = -1;
        int line = -1;
        ASSERT_EQ(std::sscanf(lines.c_str() + begin, "thread %d, line %d\n", &thread, &line), 2)
            << lines.substr(begin, end - begin);
        EXPECT_EQ(line, next[thread]++) << thread;
        ++count;
    }
    EXPECT_EQ(count, Threads * LinesEach);
}

}  // namespace
