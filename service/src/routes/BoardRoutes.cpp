// The service's routes: the message board.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include <spdlog/spdlog.h>

namespace forgeon::service {

using namespace routes;

void ForgeonService::handleForum(const ServiceRequest& req, httplib::Response& res) {
    const auto action = field(req, "action");
    if (!action) {
        answer(res, 400, "refused: the field action is missing");
        return;
    }
    if (*action == "insert") {
        if (!boardPosts_.allow(req.remote_addr)) {
            answer(res, 429, "refused: too many messages from this address; wait a minute");
            return;
        }
        const ForumMessageRecord message{boardField(fieldOrEmpty(req, "name")),     boardField(fieldOrEmpty(req, "country")),
                                         boardField(fieldOrEmpty(req, "email")),    boardField(fieldOrEmpty(req, "avatar")),
                                         boardField(fieldOrEmpty(req, "platform")), boardField(fieldOrEmpty(req, "emoticon")),
                                         boardField(fieldOrEmpty(req, "message"))};
        if (message.name.empty() || message.message.empty()) {
            answer(res, 400, "refused: a message needs a name and a text");
            return;
        }
        // Every post is in every list answer: a long one would make each of them long.
        if (message.message.size() > boardMessageBytes || message.name.size() > boardFieldBytes ||
            message.country.size() > boardFieldBytes || message.email.size() > boardFieldBytes ||
            message.avatar.size() > boardFieldBytes || message.platform.size() > boardFieldBytes ||
            message.emoticon.size() > boardFieldBytes) {
            answer(res, 413, "refused: a message may hold " + std::to_string(boardMessageBytes) + " bytes and each other field " +
                                 std::to_string(boardFieldBytes));
            return;
        }
        if (auto stored = database_.insertForumMessage(message); !stored) {
            spdlog::error("board: {}", stored.error());
            answer(res, 500, "error: the message could not be stored");
            return;
        }
        answer(res, 200, "*OK* message stored");
        return;
    }
    if (*action == "getData") {
        const auto messages = database_.latestForumMessages(settings_.boardMessages);
        if (!messages) {
            spdlog::error("board: {}", messages.error());
            answer(res, 500, "error: the board is unavailable");
            return;
        }
        std::string lines;
        // Posters' addresses stay private: the list carries "none", what the application itself sends.
        for (const auto& m : messages.value())
            lines += m.name + "#" + m.country + "#none#" + m.avatar + "#" + m.platform + "#" + m.emoticon + "#" +
                     m.message + "\n";
        answer(res, 200, lines);
        return;
    }
    answer(res, 400, "refused: unknown action");
}

}  // namespace forgeon::service
