/*
 * Collects the parts of a web form in call order, for HttpRequest::post to send as URL-encoded
 * text or, with a file, as multipart.
 */
#include "net/HttpForm.h"

#include <algorithm>

namespace forgeon::net {

HttpForm& HttpForm::add(std::string name, std::string value) {
    parts_.push_back(Part{std::move(name), std::move(value), {}, false});
    return *this;
}

HttpForm& HttpForm::addFile(std::string name, std::string fileName, std::string bytes) {
    parts_.push_back(Part{std::move(name), std::move(bytes), std::move(fileName), true});
    return *this;
}

bool HttpForm::hasFile() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.isFile; });
}

// Does not look at isFile, so a file part's name gives its bytes.
std::string HttpForm::value(const std::string& name) const {
    for (const auto& p : parts_) {
        if (p.name == name) return p.value;
    }
    return {};
}

}  // namespace forgeon::net
