#pragma once
// The service's log sink: writes each line to a descriptor (standard error) only when it can take the
// line without waiting, and otherwise drops and counts it, so a log that nobody reads (a full pipe)
// never stops serving. The count is written with the next line that fits.

#include <spdlog/sinks/base_sink.h>

#include <cstdint>
#include <mutex>

namespace forgeon::service {

class DroppingLogSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit DroppingLogSink(int fd) : fd_(fd) {}

    // Lines dropped so far.
    std::uint64_t dropped() const;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override;
    void flush_() override {}

private:
    // Writes the whole line now, or nothing; false when the descriptor has no room for it.
    bool writeNow(const char* data, std::size_t size);

    int fd_;
    std::uint64_t dropped_ = 0;
    std::uint64_t reported_ = 0;
};

}  // namespace forgeon::service
