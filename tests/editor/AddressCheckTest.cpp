// The general settings' address checks: usable addresses pass, each kind of mistake is named.
#include <gtest/gtest.h>

#include "editor/AddressCheck.h"

using forgeon::editor::mailAddressProblem;
using forgeon::editor::webAddressProblem;

// Blanks and line ends around the address and an upper-case scheme are tolerated, while a blank
// inside is refused. A site name needs a dot with text on both sides, so localhost and
// example..com fail. The literal with the umlaut is split because a hex escape would otherwise
// swallow the following c as another digit.
TEST(AddressCheck, WebAddresses) {
    const struct {
        const char* text;
        const char* problem;  // a part of the message, or empty for a usable address
    } cases[] = {
        {"https://example.com", ""},
        {"http://games.example.org/zombies?x=1", ""},
        {"  HTTPS://Example.com/path\n", ""},
        {"https://b\xC3\xBC" "cher.de", ""},
        {"example.com", "must start with https://"},
        {"ftp://example.com", "must start with https://"},
        {"https://", "is no site name"},
        {"https://localhost", "is no site name"},
        {"https://exa mple.com", "blanks"},
        {"https://example..com", "is no site name"},
        {"javascript:alert(1)", "must start with https://"},
    };
    for (const auto& c : cases) {
        const std::string problem = webAddressProblem(c.text);
        // Usable addresses need their own branch: searching for an empty text succeeds in any
        // string, so the other check would pass even when a problem was reported.
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.text;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
    }
}

// As with web addresses, surrounding blanks are ignored and inner ones refused. The rows cover no
// @ and two of them, nothing before it, and a domain without a dot or with nothing in front of it.
TEST(AddressCheck, MailAddresses) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"support@example.com", ""},
        {" a.b+c@mail.example.org\n", ""},
        {"support", "needs one @"},
        {"a@b@example.com", "needs one @"},
        {"@example.com", "a name before the @"},
        {"my support@example.com", "no blanks"},
        {"support@example", "is no domain"},
        {"support@.com", "is no domain"},
    };
    for (const auto& c : cases) {
        const std::string problem = mailAddressProblem(c.text);
        if (*c.problem == '\0')
            EXPECT_EQ(problem, "") << c.text;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << " gave: " << problem;
    }
}
