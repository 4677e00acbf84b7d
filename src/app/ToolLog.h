#pragma once
// While a tool command runs, log lines go to standard error and only warnings and worse show:
// the tool's standard output is what its callers read (fault lines, the bundle's name).

#include <memory>

namespace spdlog {
class logger;
}

namespace forgeon::app {

class ToolLogScope {
public:
    ToolLogScope();
    ~ToolLogScope();
    ToolLogScope(const ToolLogScope&) = delete;
    ToolLogScope& operator=(const ToolLogScope&) = delete;

private:
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace forgeon::app
