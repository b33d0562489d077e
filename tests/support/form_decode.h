// Decoding a form-encoded request body the way a web server does, so tests
// check the fields that arrive rather than the bytes of one encoding.
#pragma once

#include <map>
#include <string>

namespace qmtest {

/// "a=1&b=x+y%21" -> {a: "1", b: "x y!"}; a later duplicate wins.
std::map<std::string, std::string> decodeFormBody(const std::string& body);

}  // namespace qmtest
