/*
 * Replaces spdlog's default logger with one on standard error, carrying over the level set on the
 * old one.
 */
#include "app/ProgramLog.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace forgeon::app {

void sendLogsToStandardError() {
    auto logger = std::make_shared<spdlog::logger>("forgeon", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_level(spdlog::default_logger()->level());
    spdlog::set_default_logger(std::move(logger));
}

}  // namespace forgeon::app
