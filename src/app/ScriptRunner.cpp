/*
 * Steps through a parsed script with `next_` as the position and `loops_` as the stack of open
 * repeat blocks. `load` resets the run, then the host alternates `beforeFrame` and `afterFrame`.
 * `beforeFrame` runs commands until one leaves a callback in `waiting_`, and `afterFrame` calls it
 * each frame until it reports the command done. Any failure stores the error with its script line
 * and ends the run, until another `load`.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <exception>

namespace forgeon::app {

void ScriptRunner::addCommand(CommandSyntax syntax, Handler handler) {
    // Copied before the move: an assignment evaluates its right side first, so `syntax.name` would
    // already be moved from when used as the key.
    std::string name = syntax.name;
    table_[name] = Entry{std::move(syntax), std::move(handler)};
}

const CommandSyntax* ScriptRunner::syntax(std::string_view name) const {
    auto it = table_.find(name);
    // The pointer leads into the map's own entry, which stays in place while other commands are
    // added.
    return it == table_.end() ? nullptr : &it->second.syntax;
}

bool ScriptRunner::load(std::string_view scriptText) {
    ParsedScript parsed = AutomationScript::parse(scriptText, [this](std::string_view n) { return syntax(n); });
    commands_ = std::move(parsed.commands);
    next_ = 0;
    loops_.clear();
    waiting_ = nullptr;
    error_ = std::move(parsed.error);
    state_ = error_ ? State::Failed : State::Running;
    return !error_;
}

ScriptRunner::State ScriptRunner::beforeFrame() {
    // While a command waits, this reports Running and starts nothing; only `afterFrame` can move
    // past it.
    if (state_ != State::Running || waiting_) return state_;
    while (next_ < commands_.size()) {
        const ScriptCommand& cmd = commands_[next_];
        if (cmd.name == kRepeatCommand || cmd.name == kEndCommand) {
            // Block lines set `next_` themselves, so the increment at the end of the loop is
            // skipped. A repeat whose commands need no frames runs all its passes within this one
            // call.
            if (!runBlockLine(cmd)) return state_;
            continue;
        }
        auto it = table_.find(cmd.name);
        CommandStep step;
        try {
            step = it->second.handler(cmd);
        } catch (const std::exception& e) {
            // A handler that throws is a failed command, never a crashed run.
            step = CommandStep::fail(e.what());
        }
        if (step.kind == CommandStep::Kind::Failed) {
            error_ = ScriptError{cmd.line, step.message, cmd.source};
            state_ = State::Failed;
            return state_;
        }
        if (step.kind == CommandStep::Kind::Frames) {
            // `next_` stays on the waiting command, so error messages still name its line.
            // `afterFrame` advances it when the wait is over.
            waiting_ = std::move(step.afterFrame);
            return state_;
        }
        ++next_;
    }
    state_ = State::Succeeded;
    return state_;
}

std::optional<std::string> ScriptRunner::checkCondition(const ScriptCommand& condition) {
    auto it = table_.find(condition.name);
    if (it == table_.end()) return "unknown check '" + condition.name + "'";
    CommandStep step;
    try {
        step = it->second.handler(condition);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    if (step.kind == CommandStep::Kind::Failed) return step.message;
    // Conditions are tested in the middle of a block line, where no frame can pass, so a handler
    // that asks for frames counts as a failed check.
    if (step.kind == CommandStep::Kind::Frames) return std::string("a condition cannot wait for frames");
    return std::nullopt;
}

bool ScriptRunner::runBlockLine(const ScriptCommand& cmd) {
    auto failAt = [&](const ScriptCommand& where, std::string message) {
        error_ = ScriptError{where.line, std::move(message), where.source};
        state_ = State::Failed;
        return false;
    };
    if (cmd.name == kRepeatCommand) {
        const std::int64_t passes = std::get<std::int64_t>(cmd.args.at(0));
        if (passes == 0) {
            // No pass runs; a condition must hold already.
            if (!cmd.condition.empty())
                if (auto why = checkCondition(cmd.condition.front()))
                    return failAt(cmd, "the condition does not hold and no pass may run: " + *why);
            // `partner` is the index of the matching end line, so this skips the whole block.
            next_ = cmd.partner + 1;
            return true;
        }
        // Holds the passes left after the one now starting. `repeat 3` stores 2; the first two end
        // lines lower it to 1 and 0 and jump back, and the third finds 0 and leaves.
        loops_.push_back(Loop{next_, passes - 1});
        ++next_;
        return true;
    }
    // The end of a pass.
    const ScriptCommand& repeat = commands_.at(cmd.partner);
    // Blocks nest, so an end line always belongs to the loop pushed last.
    Loop& loop = loops_.back();
    if (!repeat.condition.empty()) {
        // Tested only at the end of a pass, so the body runs at least once before the condition
        // can stop it. When it still fails after the last pass, the error names the repeat line,
        // not the end line.
        auto why = checkCondition(repeat.condition.front());
        if (!why) {
            loops_.pop_back();
            ++next_;
            return true;
        }
        if (loop.passesLeft == 0) {
            const std::int64_t passes = std::get<std::int64_t>(repeat.args.at(0));
            loops_.pop_back();
            return failAt(repeat, "the condition never held in " + std::to_string(passes) + " passes: " + *why);
        }
    } else if (loop.passesLeft == 0) {
        loops_.pop_back();
        ++next_;
        return true;
    }
    --loop.passesLeft;
    // Goes to the line after the repeat; running the repeat line again would push a second loop.
    next_ = loop.repeat + 1;
    return true;
}

void ScriptRunner::afterFrame(double frameSeconds) {
    if (state_ != State::Running || !waiting_) return;
    bool finished = false;
    try {
        finished = waiting_(frameSeconds);
    } catch (const std::exception& e) {
        error_ = ScriptError{currentLine(), e.what(), currentSource()};
        state_ = State::Failed;
        waiting_ = nullptr;
        return;
    }
    if (finished) {
        waiting_ = nullptr;
        ++next_;
    }
}

void ScriptRunner::abort(std::string message) {
    // A run that has already succeeded or failed keeps its result and its first error.
    if (state_ != State::Running) return;
    error_ = ScriptError{currentLine(), std::move(message), currentSource()};
    state_ = State::Failed;
    waiting_ = nullptr;
}

std::string ScriptRunner::currentSource() const {
    if (commands_.empty()) return {};
    // After the last command `next_` equals the size, so it is clamped: with 5 commands, position
    // 5 reads index 4.
    return commands_[std::min(next_, commands_.size() - 1)].source;
}

int ScriptRunner::currentLine() const {
    if (commands_.empty()) return 0;
    return commands_[std::min(next_, commands_.size() - 1)].line;
}

}  // namespace forgeon::app
