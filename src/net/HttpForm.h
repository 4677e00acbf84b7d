#pragma once
// A web form: text fields and at most one file part, kept in the order they were added.

#include <string>
#include <vector>

namespace forgeon::net {

class HttpForm {
public:
    struct Part {
        std::string name;
        std::string value;     // the text, or the file's bytes
        std::string fileName;  // set only for the file part
        bool isFile = false;
    };

    HttpForm& add(std::string name, std::string value);
    // The file is announced as "application/octet-stream" under `fileName`.
    HttpForm& addFile(std::string name, std::string fileName, std::string bytes);

    const std::vector<Part>& parts() const { return parts_; }
    bool hasFile() const;
    // Value of the first field called `name`, "" when absent.
    std::string value(const std::string& name) const;

private:
    std::vector<Part> parts_;
};

}  // namespace forgeon::net
