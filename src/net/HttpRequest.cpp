/*
 * Drives one libcurl easy handle, either in small steps through a multi handle or in one blocking
 * call. The constructor sets the options common to both methods, get and post add the method and
 * body, and poll or perform then runs the transfer. During it libcurl calls back into Impl, which
 * fills answer_ or the sink and counts bytes; at the end finish turns the result code and HTTP
 * status into error_. A handle that could not be created is tolerated until the exchange begins,
 * which then ends at once with an error.
 */
#include "net/HttpRequest.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

namespace forgeon::net {

namespace {

// The static's initialiser runs once per process, so every request can call this before it creates
// its handle.
void globalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

struct HttpRequest::Impl {
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_mime* mime = nullptr;
    std::FILE* sink = nullptr;
    std::string* answer = nullptr;
    long long received = 0;
    long long uploaded = 0;
    long long uploadTotal = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The order matters to libcurl: the easy handle leaves the multi handle before either is
    // cleaned up, and the mime tree is freed only after the easy handle that refers to it. Each
    // pointer may still be null when creation failed or the request was never stepped.
    ~Impl() {
        if (multi != nullptr && easy != nullptr) curl_multi_remove_handle(multi, easy);
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (mime != nullptr) curl_mime_free(mime);
        if (multi != nullptr) curl_multi_cleanup(multi);
    }

    // libcurl takes any return value other than the byte count it offered as a write failure. The
    // sink is served before the size check, so kMaxAnswerBytes bounds only answers kept in memory:
    // exactly 67108864 bytes pass, one more stops the transfer.
    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const std::size_t n = size * count;
        self->received += static_cast<long long>(n);
        if (self->sink != nullptr) return std::fwrite(data, 1, n, self->sink);
        if (self->received > HttpRequest::kMaxAnswerBytes) {
            self->tooLarge = true;
            return 0;  // makes the transport stop with a write error
        }
        self->answer->append(data, n);
        return n;
    }

    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
        auto* self = static_cast<Impl*>(user);
        self->uploaded = static_cast<long long>(ulnow);
        self->uploadTotal = static_cast<long long>(ultotal);
        return 0;  // never aborts: only the caller's time limit ends an exchange early
    }
};

HttpRequest::HttpRequest(std::string url) : impl_(std::make_unique<Impl>()), url_(std::move(url)) {
    globalInit();
    impl_->easy = curl_easy_init();
    CURL* c = impl_->easy;
    if (c == nullptr) return;
    curl_easy_setopt(c, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is an answer like any other non-2xx one: following it could lead to another
    // host or another scheme, so it is never followed and the exchange fails.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kDefaultTransportTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, impl_->errorBuffer);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    // answer_ belongs to the request, which is neither copied nor moved, so this pointer stays
    // valid as long as the handle.
    impl_->answer = &answer_;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Impl::write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, impl_.get());
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Impl::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, impl_.get());
    // libcurl calls the progress function only when NOPROGRESS is off; without this line
    // uploadProgress would stay at zero.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
}

HttpRequest::~HttpRequest() { leaveFlight(); }

// The flag makes a second call harmless: finish and the destructor both come here, yet the shared
// count drops once.
void HttpRequest::leaveFlight() {
    if (inFlightCounted_) --inFlight_;
    inFlightCounted_ = false;
}

std::unique_ptr<HttpRequest> HttpRequest::get(std::string url) {
    std::unique_ptr<HttpRequest> r(new HttpRequest(std::move(url)));
    if (r->impl_->easy != nullptr) curl_easy_setopt(r->impl_->easy, CURLOPT_HTTPGET, 1L);
    return r;
}

std::unique_ptr<HttpRequest> HttpRequest::post(std::string url, const HttpForm& form) {
    std::unique_ptr<HttpRequest> r(new HttpRequest(std::move(url)));
    CURL* c = r->impl_->easy;
    // The request is returned even without a handle, so the caller learns of it through error()
    // after start or perform.
    if (c == nullptr) return r;
    if (!form.hasFile()) {
        const std::string body = urlEncode(form);
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once. The
        // copy is needed because body ends with this block.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, body.c_str());
        return r;
    }
    curl_mime* mime = curl_mime_init(c);
    r->impl_->mime = mime;
    for (const auto& part : form.parts()) {
        curl_mimepart* p = curl_mime_addpart(mime);
        curl_mime_name(p, part.name.c_str());
        // The explicit length lets file bytes contain zeros, and libcurl copies them, so the form
        // may go away after this call.
        curl_mime_data(p, part.value.data(), part.value.size());
        if (part.isFile) {
            curl_mime_filename(p, part.fileName.c_str());
            curl_mime_type(p, "application/octet-stream");
        }
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
    return r;
}

void HttpRequest::setTransportTimeout(long seconds) {
    if (impl_->easy != nullptr) curl_easy_setopt(impl_->easy, CURLOPT_TIMEOUT, seconds);
}

HttpRequest::UploadProgress HttpRequest::uploadProgress() const { return {impl_->uploaded, impl_->uploadTotal}; }

void HttpRequest::setAnswerSink(std::FILE* file) { impl_->sink = file; }

void HttpRequest::setCaFile(const std::string& path) {
    if (impl_->easy != nullptr && !path.empty()) curl_easy_setopt(impl_->easy, CURLOPT_CAINFO, path.c_str());
}

void HttpRequest::start() {
    if (started_) return;
    started_ = true;
    if (impl_->easy == nullptr) {
        error_ = "transport unavailable";
        finished_ = true;
        return;
    }
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr || curl_multi_add_handle(impl_->multi, impl_->easy) != CURLM_OK) {
        error_ = "transport unavailable";
        finished_ = true;
        return;
    }
    // Counted only once the handle has joined the multi handle; the failed starts above never
    // raise the count.
    inFlightCounted_ = true;
    ++inFlight_;
}

bool HttpRequest::poll() {
    if (!started_) start();
    if (finished_) return true;
    int running = 0;
    const CURLMcode mc = curl_multi_perform(impl_->multi, &running);
    if (mc != CURLM_OK) {
        error_ = curl_multi_strerror(mc);
        finished_ = true;
        leaveFlight();
        spdlog::warn("web request {} failed: {}", redact(url_), error_);
        return true;
    }
    int queued = 0;
    // The transfer's own result arrives as a message, separate from the multi handle's code above.
    // finish sets finished_, which is what the return below reports.
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == impl_->easy) finish(msg->data.result);
    }
    return finished_;
}

void HttpRequest::perform() {
    // An exchange already begun belongs to the multi handle, so it is finished through poll,
    // waiting up to 100 ms for activity between steps. One not yet begun takes the plain blocking
    // call below and never enters the in-flight count.
    if (started_) {
        while (!poll()) curl_multi_wait(impl_->multi, nullptr, 0, 100, nullptr);
        return;
    }
    started_ = true;
    if (impl_->easy == nullptr) {
        error_ = "transport unavailable";
        finished_ = true;
        return;
    }
    finish(curl_easy_perform(impl_->easy));
}

void HttpRequest::finish(int curlCode) {
    finished_ = true;
    leaveFlight();
    const auto rc = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &status_);
    // Tested first because the refused write also ends in a curl error, whose general message
    // would hide the real cause.
    if (impl_->tooLarge) {
        error_ = "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        // The error buffer names hosts and ports, never the query string.
        error_ = impl_->errorBuffer[0] != '\0' ? std::string(impl_->errorBuffer) : curl_easy_strerror(rc);
    } else if (status_ >= 300 && status_ < 400) {
        error_ = "HTTP status " + std::to_string(status_) + ": redirects are not followed";
    } else if (status_ < 200 || status_ >= 300) {
        error_ = "HTTP error " + std::to_string(status_);
    }
    if (!error_.empty()) spdlog::warn("web request {} failed: {}", redact(url_), error_);
}

}  // namespace forgeon::net
