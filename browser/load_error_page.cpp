/*
 * Builds the error page as one string, passing the URL and the error text through the escaper
 * between pieces of fixed markup.
 */
#include "load_error_page.h"

namespace {

void AppendEscapedHtmlText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // UTF-8 bytes of non-ASCII characters are 0x80 or above, match no case and pass through
      // whole.
      default:
        out += c;
    }
  }
}

}  // namespace

std::string LoadErrorPage(std::string_view failedUrl, std::string_view errorText, int errorCode) {
  std::string page = "<html><body bgcolor=\"white\"><h2>Failed to load URL ";
  AppendEscapedHtmlText(page, failedUrl);
  page += " with error ";
  AppendEscapedHtmlText(page, errorText);
  page += " (";
  page += std::to_string(errorCode);
  page += ").</h2></body></html>";
  return page;
}
