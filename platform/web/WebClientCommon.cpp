// What both builds' web clients share: the two kinds of request and the hand-over of finished
// transfers to their requests.
#include "platform/base/Log.h"
#include "platform/web/WebOutcome.h"

namespace sd::web {

WebRequestPtr WebClient::getText(std::string url, const RequestOptions& options) {
    return submit(std::move(url), WebRequest::Kind::Text, options);
}
WebRequestPtr WebClient::getTexture(std::string url, const RequestOptions& options) {
    return submit(std::move(url), WebRequest::Kind::Image, options);
}

void WebClient::complete(std::vector<std::unique_ptr<Outcome>>& done) {
    for (auto& o : done) {
        WebRequest& r = *o->request;
        r.code_ = o->code;
        r.error_ = std::move(o->error);
        r.text_ = std::move(o->text);
        r.texture_ = std::move(o->texture);
        r.result_ = o->result;
        if (!r.succeeded()) logWarning("web: GET " + r.url() + " failed: " + r.error());
    }
}

}  // namespace sd::web
