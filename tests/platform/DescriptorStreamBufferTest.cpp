#include "platform/CDescriptorStreamBuffer.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

// A write that fails (here a pipe that takes nothing more, written without
// waiting) stops a buffer made to stop, as a file's writer wants: its error
// stays and nothing more is written. A buffer made to go on (standard
// error, which a terminal may fail for a while) loses that text alone, and
// writes the next once the descriptor takes it again.
TEST(CDescriptorStreamBuffer, AfterAFailedWriteItStopsOrGoesOnAsMade)
{
    using EAfterFailure = CDescriptorStreamBuffer::EAfterFailure;
    for (const EAfterFailure afterFailure : {EAfterFailure::Stop, EAfterFailure::GoOn}) {
        SCOPED_TRACE(afterFailure == EAfterFailure::Stop ? "stops" : "goes on");
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
        ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        CDescriptorStreamBuffer buffer(ends[1], afterFailure);
        std::ostream out(&buffer);
        out << std::string(64 * 1024, 'x') << std::flush;
        EXPECT_TRUE(out.bad());
        EXPECT_EQ(buffer.Error(), EAGAIN);
        char drained[65536];
        while (::read(ends[0], drained, sizeof(drained)) > 0) {
        }
        out.clear();
        out << "next line\n" << std::flush;
        const ssize_t got = ::read(ends[0], drained, sizeof(drained));
        EXPECT_EQ(got > 0 ? std::string(drained, static_cast<std::size_t>(got)) : std::string(),
                  afterFailure == EAfterFailure::Stop ? "" : "next line\n");
        EXPECT_EQ(out.good(), afterFailure == EAfterFailure::GoOn);
        ::close(ends[0]);
        ::close(ends[1]);
    }
}

}  // namespace
