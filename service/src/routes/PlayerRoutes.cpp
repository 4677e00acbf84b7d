// The service's routes: registration.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include <openssl/crypto.h>
#include <spdlog/spdlog.h>

namespace forgeon::service {

using namespace routes;

bool ForgeonService::registrationPasswordMatches(const std::string& offered) const {
    // Comparing digests keeps the time independent of where the texts differ and of their lengths.
    const auto expected = sha256(settings_.registrationPassword);
    const auto given = sha256(offered);
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

void ForgeonService::handleRegistration(const ServiceRequest& req, httplib::Response& res) {
    const auto password = field(req, "password");
    if (!password || !registrationPasswordMatches(*password)) {
        answer(res, 403, "refused: wrong registration password");
        return;
    }
    const std::string name = fieldOrEmpty(req, "name");
    if (name.empty()) {
        answer(res, 400, "refused: the field name is missing or empty");
        return;
    }
    if (!registrationsFromAddress_.allow(req.remote_addr)) {
        answer(res, 429, "refused: too many registrations from this address; wait a minute");
        return;
    }
    const PlayerRecord player{name,
                              fieldOrEmpty(req, "country"),
                              fieldOrEmpty(req, "uniqueid"),
                              fieldOrEmpty(req, "email"),
                              fieldOrEmpty(req, "avatar"),
                              fieldOrEmpty(req, "coins"),
                              fieldOrEmpty(req, "platform")};
    const auto inserted = database_.insertPlayer(player);
    if (!inserted) {
        spdlog::error("player register: {}", inserted.error());
        answer(res, 500, "error: the player register is unavailable");
        return;
    }
    // The client treats any answer holding "false" as a refusal, so the success text must never hold it
    // (which is also why the name is not echoed back).
    if (inserted.value() == PlayerInsert::NameTaken) answer(res, 200, "false : the name is already taken");
    else answer(res, 200, "***OK*** player registered");
}

}  // namespace forgeon::service
