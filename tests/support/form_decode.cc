/*
 * Turns an application/x-www-form-urlencoded body into a map: decodeFormBody splits it on '&' and
 * each pair at its first '=', and decodePart makes '+' a space and "%hh" the byte hh.
 */
#include "support/form_decode.h"

#include <cstdlib>

namespace qmtest {

namespace {

// A '%' without two characters after it, as at the end of "a%2", is copied unchanged.
std::string decodePart(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::map<std::string, std::string> decodeFormBody(const std::string& body) {
  std::map<std::string, std::string> fields;
  size_t start = 0;
  // An empty body gives an empty map; a pair with no '=' becomes a field with an empty value.
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    if (equals == std::string::npos)
      fields[decodePart(pair)] = "";
    else
      fields[decodePart(pair.substr(0, equals))] = decodePart(pair.substr(equals + 1));
    start = end + 1;
  }
  return fields;
}

}  // namespace qmtest
