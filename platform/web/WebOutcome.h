#pragma once
// A finished transfer as the client hands it to its request in the frame's input phase; made
// by the transfer code of either build (WebClient.cpp on libcurl, the browser's fetch).
#include <string>

#include "platform/web/WebClient.h"

namespace sd::web {

struct WebClient::Outcome {
    WebRequestPtr request;
    WebResult result = WebResult::ConnectionError;
    long code = 0;
    std::string error;
    std::string text;
    TexturePtr texture;
};

}  // namespace sd::web
