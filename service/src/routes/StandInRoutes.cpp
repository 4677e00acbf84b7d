// The service's routes: stand-ins for the public lookup and translation services.
#include "routes/ForgeonService.h"

#include "routes/RouteForms.h"

#include "builds/BuildPages.h"

namespace forgeon::service {

using namespace routes;

// The answer ignores the request: every caller gets the one country from the settings.
void ForgeonService::handleGeolocation(const ServiceRequest&, httplib::Response& res) {
    res.set_content("{\"country\": \"" + settings_.country + "\"}", "application/json");
}

// The address comes from remote_addr and is escaped because it lands inside HTML.
void ForgeonService::handleIpEcho(const ServiceRequest& req, httplib::Response& res) {
    res.set_content("<html><head><title>Current IP Check</title></head><body>Current IP Address: " +
                        BuildPages::htmlEscaped(req.remote_addr) + "</body></html>",
                    "text/html; charset=utf-8");
}

// Both request values are escaped before they enter the XML, one as an attribute and one as
// element text, so markup characters in them cannot break the answer's structure.
void ForgeonService::handleTranslate(const ServiceRequest& req, httplib::Response& res) {
    const char* xmlType = "text/xml; charset=utf-8";
    // Only an absent text is an error; one sent empty passes and comes back as an empty text
    // element.
    if (!req.has_param("text")) {
        res.status = 400;
        res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Error code=\"400\" message=\"missing text\"/>",
                        xmlType);
        return;
    }
    // An absent lang gets a default, so the lang attribute is there in each successful answer.
    const std::string lang = req.has_param("lang") ? req.get_param_value("lang") : std::string("en-en");
    // A stand-in translator: the text comes back unchanged in the service's answer shape.
    res.set_content("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Translation code=\"200\" lang=\"" +
                        BuildPages::htmlEscaped(lang) + "\"><text>" + BuildPages::htmlEscaped(req.get_param_value("text")) +
                        "</text></Translation>",
                    xmlType);
}

}  // namespace forgeon::service
