/*
 * Replaces spdlog's default logger with one that writes warnings and worse to standard error, and
 * restores the one saved before when the scope ends.
 */
#include "app/ToolLog.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace forgeon::app {

ToolLogScope::ToolLogScope() : previous_(spdlog::default_logger()) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("forgeon-tool", sink);
    logger->set_level(spdlog::level::warn);
    spdlog::set_default_logger(logger);
}

ToolLogScope::~ToolLogScope() { spdlog::set_default_logger(previous_); }

}  // namespace forgeon::app
