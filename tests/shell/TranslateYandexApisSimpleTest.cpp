/*
 * Exercises the translation client in three stages: building the query, cutting the text out of an
 * answer, and whole calls over loopback HTTP. The pure steps are checked on fixed strings. Whole
 * calls run against a local service, or against small one-route servers that answer badly or late.
 * While those failures are provoked, the default logger writes into a string, so both the returned
 * text and the log can be searched for the key.
 */
#include "shell/TranslateYandexApisSimple.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>

#include "LocalService.h"

using namespace forgeon::shell;

namespace {

constexpr const char* kSecretKey = "trnsl.1.1.SECRETKEY0042";

// Everything logged while it lives, to check that the key never reaches a log line.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out_);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
        // The level is set after the swap because a logger built by hand starts at info and would
        // drop debug and trace lines.
        spdlog::set_level(spdlog::level::trace);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::string text() const { return out_.str(); }

private:
    std::ostringstream out_;
    std::shared_ptr<spdlog::logger> previous_;
};

// A one-route loopback server for answers the maker's service never gives.
class OddServer {
public:
    explicit OddServer(httplib::Server::Handler handler) {
        server_.Get("/api/v1.5/tr/translate", std::move(handler));
        // Binding happens on the constructing thread, so baseUrl() has the real port before the
        // server thread runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~OddServer() {
        // stop() makes listen_after_bind() return; without the join, destroying a running
        // std::thread would end the process.
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST(TranslateYandexApisSimpleQuery, KeepsTheServiceOrderAndFormEncoding) {
  // The space becomes +, so a real + must become %2B; ä is sent as its two UTF-8 bytes, C3 A4.
  EXPECT_EQ(TranslateYandexApisSimple::buildQuery("k&y", "Name At 5 ä+?", "en", "fr"),
            "key=k%26y&text=Name+At+5+%C3%A4%2B%3F&lang=en-fr&format=plain&options=");
}

TEST(TranslateYandexApisSimpleAnswer, TakesTheFirstTextElement) {
  struct Case {
    const char* answer;
    bool found;
    const char* text;
  } cases[] = {
      {"<Translation><text>Bonjour</text></Translation>", true, "Bonjour"},
      {"<text>one</text><text>two</text>", true, "one"},
      {"<text></text>", true, ""},
      {"<text>a &lt;b&gt; &amp; &quot;c&quot;</text>", true, "a <b> & \"c\""},
      {"<text>unclosed", false, ""},
      {"</text>reversed<text>", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected flag, so a call that leaves it untouched fails.
    bool found = !c.found;
    EXPECT_EQ(TranslateYandexApisSimple::extractText(c.answer, found), c.text) << c.answer;
    EXPECT_EQ(found, c.found) << c.answer;
  }
}

TEST(TranslateYandexApisSimpleService, TranslatesThroughTheLocalService) {
  testsupport::LocalService service;
  forgeon::net::Settings::shared().set("translation.key", kSecretKey);
  EXPECT_EQ(TranslateYandexApisSimple::translate("ERROR Name At The Least 5 Characters...", "en", "it"),
            "ERROR Name At The Least 5 Characters...");
  // The & and < must survive both the form encoding and the reading of the answer.
  EXPECT_EQ(TranslateYandexApisSimple::translate("Fish & Chips <3", "en", "de"), "Fish & Chips <3");
}

TEST(TranslateYandexApisSimpleService, FailuresComeBackAsFailTextWithoutTheKeyInAnyLog) {
  testsupport::LocalService service;
  OddServer noMarkers([](const httplib::Request&, httplib::Response& res) { res.set_content("<p>hello</p>", "text/html"); });
  OddServer stalled([](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    res.set_content("<text>late</text>", "text/xml");
  });
  struct Case {
    const char* label;
    std::string base;
    long timeout;
  } cases[] = {
      {"refused connection", "http://127.0.0.1:" + std::to_string(testsupport::refusedPort()), 30},
      {"error status", service.baseUrl() + "/no-such-folder", 30},
      {"answer without markers", noMarkers.baseUrl(), 30},
      {"stalled server", stalled.baseUrl(), 1},
  };
  LogCapture log;
  for (const auto& c : cases) {
    TranslateYandexApisSimple::Endpoint endpoint{c.base, kSecretKey, c.timeout};
    const auto started = std::chrono::steady_clock::now();
    const std::string result = TranslateYandexApisSimple::translate("hello", "en", "fr", endpoint);
    EXPECT_EQ(result.rfind("FAIL : ", 0), 0u) << c.label << ": " << result;
    EXPECT_GT(result.size(), std::string("FAIL : ").size()) << c.label;
    EXPECT_EQ(result.find(kSecretKey), std::string::npos) << c.label;
    // The stalled handler sleeps 2 seconds, so finishing within 1.9 proves that the client gave up
    // by itself.
    if (c.timeout == 1) {
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900)) << c.label;
    }
  }
  // An empty log would make the two searches below pass without proving anything.
  EXPECT_FALSE(log.text().empty());
  EXPECT_EQ(log.text().find(kSecretKey), std::string::npos) << log.text();
  // Searches for a piece of the key too, so a shortened key is also caught.
  EXPECT_EQ(log.text().find("SECRETKEY"), std::string::npos);
}

}  // namespace
